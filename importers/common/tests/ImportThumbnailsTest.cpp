/*
 * Runs Createthumbnail on real picture files in a temporary folder and judges the result by its
 * return value and by the pixel sizes of the files in THUMBS. The cases cover fitting, replacing a
 * left-over thumbnail and input that cannot be read as a picture.
 */
#include "ImportThumbnails.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using cv::testing::MakeTempDir;
using cv::testing::WriteBytes;

namespace {

QSize SizeOf(const QString& path)
{
    // Asks the reader for the dimensions without decoding the pixels; an absent or unreadable file
    // gives an invalid size, which fails the comparison.
    return QImageReader(path).size();
}

TEST(ImportThumbnails, FitTheLargeAndTheSmallSize)
{
    struct Case {
        QSize picture, large, small;
    };
    // In the last case the height is the limit: 300 * 135 / 400 = 101.25 gives 101, and from there
    // 101 * 67 / 135 = 50.1 gives 50.
    const Case cases[] = {
        {{400, 300}, {180, 135}, {89, 67}}, // 67.5 rounds to 68, so the width is fitted again
        {{100, 50}, {100, 50}, {90, 45}}, // a small picture keeps its size
        {{300, 400}, {101, 135}, {50, 67}},
    };
    const QString dir = MakeTempDir();
    for (const Case& c : cases) {
        // The size in the name keeps the cases apart, as they share one folder.
        const QString copy = dir + QStringLiteral("/p%1x%2.jpg").arg(c.picture.width()).arg(c.picture.height());
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(QColor(120, 90, 60));
        ASSERT_TRUE(image.save(copy, "JPG"));
        ASSERT_TRUE(cv::importers::Createthumbnail(copy));
        const QString name = QFileInfo(copy).fileName();
        EXPECT_EQ(SizeOf(dir + "/THUMBS/" + name + ".KNVL_LargeThumb.jpg"), c.large);
        EXPECT_EQ(SizeOf(dir + "/THUMBS/" + name + ".KNVL_SmallThumb.jpg"), c.small);
    }
}

TEST(ImportThumbnails, AnOlderThumbnailOfTheSameNameIsReplaced)
{
    // The copy keeps its source's old date, so a left-over thumbnail looks newer.
    const QString dir = MakeTempDir();
    const QString copy = dir + "/scan.png";
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(copy, "PNG"));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    f.close();
    // At 10 x 10 the left-over cannot be mistaken for a new thumbnail, which measures 180 x 135.
    QImage stale(10, 10, QImage::Format_RGB32);
    stale.fill(Qt::black);
    WriteBytes(dir + "/THUMBS/scan.png.KNVL_LargeThumb.jpg", ""); // makes the folder
    ASSERT_TRUE(stale.save(dir + "/THUMBS/scan.png.KNVL_LargeThumb.jpg", "JPG"));
    ASSERT_TRUE(cv::importers::Createthumbnail(copy));
    EXPECT_EQ(SizeOf(dir + "/THUMBS/scan.png.KNVL_LargeThumb.jpg"), QSize(180, 135));
}

TEST(ImportThumbnails, ANonPictureEndsSilently)
{
    const QString dir = MakeTempDir();
    // This one exists and has a picture's extension, so it gets past the file check and fails on
    // its content; missing.jpg already stops at the file check.
    WriteBytes(dir + "/notes.jpg", "not a picture");
    EXPECT_FALSE(cv::importers::Createthumbnail(dir + "/notes.jpg"));
    EXPECT_FALSE(cv::importers::Createthumbnail(dir + "/missing.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/THUMBS/notes.jpg.KNVL_LargeThumb.jpg"));
}

} // namespace
