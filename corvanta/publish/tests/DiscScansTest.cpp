/*
 * Builds small folder trees in temporary folders and checks what the DiscScans functions report
 * about them. The slideshow scan yields rows that RowCanBurn and SlideshowMessage then judge, so
 * one tree tests both the listing and the decisions taken from it. The picture scan returns totals
 * and can be watched and stopped through callbacks.
 */
#include "DiscScans.h"
#include "PublishTestFiles.h"
#include "mdlRaredoDurations.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using publishtest::Put;

namespace {

const QString kMovie = QStringLiteral(CV_MOVIE_DATA_DIR "/movie.mpg");

TEST(DiscScans, ListsSlideshowsAndVideosWithTheirDiscMovies)
{
    const QString files = cv::testing::MakeTempDir("movies") + "/";
    const QString f1 = files + "FILES00000001/";
    // Only X.cslid gets a title here, so its row shows "Summer 1960" while Y.kslid falls back to
    // its file name.
    Put(f1 + "Items.knvl", "!~{File\r\n\tfilename &{X.cslid}&\r\n\ttitle &{Summer 1960}&\r\nFile}~!\r\n");
    Put(f1 + "X.cslid");
    Put(f1 + "Y.kslid");
    Put(f1 + "clip.avi");
    Put(f1 + "notes.txt");
    QDir().mkpath(f1 + "SlideShowMovies");
    // A movie is tied to its slideshow by name: X.cslid plus .svcd.mpg. It has to be a real one,
    // since a running time is read from it below.
    ASSERT_TRUE(QFile::copy(kMovie, f1 + "SlideShowMovies/X.cslid.svcd.mpg"));
    Put(f1 + "SlideShowMovies/clip.avi.custom.mpg");
    Put(files + "FILES00000002/Z.cslid");
    Put(files + "files00000003/lower.cslid"); // not a FILES folder in capitals
    // Seven digits after FILES instead of eight, so this folder is passed over.
    Put(files + "FILES0000004/short.cslid");

    const QList<DiscScans::MovieRow> rows = DiscScans::ScanSlideshows(files, mdlRaredo::GetMovieDurationText);
    // Three rows come from the first folder and one from the second; notes.txt gives none.
    // clip.avi stands ahead of X.cslid, which a plain byte order would put first.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].slideshow, "clip.avi");
    EXPECT_EQ(rows[0].movie, "(none)");
    EXPECT_TRUE(rows[0].grey);
    EXPECT_FALSE(DiscScans::RowCanBurn(rows[0])); // a custom movie is not offered
    EXPECT_EQ(rows[1].slideshow, "Summer 1960");
    EXPECT_EQ(rows[1].movie, "Super Video CD");
    EXPECT_FALSE(rows[1].grey);
    EXPECT_EQ(rows[1].movieFilename, f1 + "SlideShowMovies/X.cslid.svcd.mpg");
    EXPECT_TRUE(QRegularExpression("^[0-9]+:[0-5][0-9]$").match(rows[1].time).hasMatch()) << rows[1].time.toStdString();
    EXPECT_TRUE(DiscScans::RowCanBurn(rows[1]));
    EXPECT_EQ(rows[2].slideshow, "Y.kslid");
    EXPECT_EQ(rows[2].movie, "(none)");
    EXPECT_TRUE(rows[2].time.isEmpty());
    EXPECT_FALSE(DiscScans::RowCanBurn(rows[2]));
    EXPECT_EQ(rows[3].itemPath, files + "FILES00000002/Z.cslid");
    EXPECT_EQ(DiscScans::SlideshowMessage(rows), "Select your slideshow movie below and click \"Next\".");

    struct Kind {
        QString name;
        QString kind;
    };
    for (const Kind& k : {Kind {"a.SVCD.mpg", "Super Video CD"}, Kind {"a.vcd.MPG", "Video CD"},
             Kind {"a.dvd.mpg", "DVD"}, Kind {"a.custom.mpg", "(none)"}})
        EXPECT_EQ(DiscScans::MovieKind(k.name), k.kind) << k.name.toStdString();

    EXPECT_TRUE(DiscScans::SlideshowMessage({}).startsWith("No slideshows were found in your project."));
    // This lone row has no movie that can be burned, which calls for other advice than an empty
    // list.
    EXPECT_TRUE(DiscScans::SlideshowMessage({rows[0]}).startsWith("You must first generate a movie"));
}

TEST(DiscScans, CountsTheJpegPicturesButNotTheThumbnails)
{
    const QString files = cv::testing::MakeTempDir("jpegs") + "/";
    Put(files + "FILES00000001/a.jpg", "12345");
    Put(files + "FILES00000001/B.JPEG", "123");
    Put(files + "FILES00000001/c.Jpeg", "1");
    Put(files + "FILES00000001/.jpg", "hidden");
    Put(files + "FILES00000001/d.png", "no");
    Put(files + "FILES00000001/THUMBS/a.jpg.KNVL_SmallThumb.jpg", "thumb");
    Put(files + "FILES00000002/e.jpg", "12");
    int calls = 0;
    const DiscScans::JpegScan scan = DiscScans::ScanJpegs(files, [&](const DiscScans::JpegScan&) { ++calls; });
    EXPECT_EQ(scan.files,
        (QStringList {files + "FILES00000001/a.jpg", files + "FILES00000001/B.JPEG", files + "FILES00000001/c.Jpeg",
            files + "FILES00000002/e.jpg"}));
    EXPECT_EQ(scan.count, 4);
    // 5 + 3 + 1 + 2 bytes from a.jpg, B.JPEG, c.Jpeg and e.jpg; the bare .jpg, the PNG and the
    // thumbnail add nothing.
    EXPECT_EQ(scan.bytes, 11);
    EXPECT_EQ(calls, 4);

    // Stopped by a closing window after the second picture.
    int seen = 0;
    // The second callback is asked whether to go on: with seen at 1 it says yes, at 2 no, so two
    // of the four pictures are counted.
    const DiscScans::JpegScan stopped
        = DiscScans::ScanJpegs(files, [&](const DiscScans::JpegScan&) { ++seen; }, [&] { return seen < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.count, 2);
}

TEST(DiscScans, PicturesOverTwoGigabytesCountRight)
{
    const QString files = cv::testing::MakeTempDir("big") + "/";
    QDir().mkpath(files + "FILES00000001");
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QFile f(files + "FILES00000001/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file is 1,610,612,736 bytes, which fits a signed 32-bit number, but the sum of
        // 3,221,225,472 does not, so a narrower total would go wrong only at the second file.
        ASSERT_TRUE(f.resize(qint64(1536) * 1024 * 1024)); // sparse
    }
    const DiscScans::JpegScan scan = DiscScans::ScanJpegs(files);
    EXPECT_EQ(scan.bytes, qint64(3) * 1024 * 1024 * 1024);
}

} // namespace
