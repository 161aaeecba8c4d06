/*
 * Tests how thumbnails are sized, made, kept and remade with real picture files in a temporary
 * folder. CreateThumbnail compares the item's time with those of its two thumbnails and makes the
 * ones that are missing or older, the large one to fit 180 x 135 and the small one to fit 90 x 67.
 * Messages to the wait panel and error reports are recorded, so a test can check what was shown
 * and reported as well as what was written.
 */
#include "ErrorReport.h"
#include "ImageControl.h"
#include "TestEnvironment.h"
#include "mdlRaredoThumbnails.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace mdlRaredo;

namespace {

struct Size {
    int w, h;
};

struct FitCase {
    Size picture, large, small;
};

class ThumbnailFit : public ::testing::TestWithParam<FitCase> { };

// The small size is taken from the rounded large size and not from the picture, and the two can
// differ. 1280 x 720 gives 180 x 101, and half of 101 is 50.5, which rounds to the even 50;
// straight from the picture it would be 50.6 and so 51.
TEST_P(ThumbnailFit, LargeFromFileSmallFromLarge)
{
    const FitCase c = GetParam();
    const QSize large = FitThumbnailSize(c.picture.w, c.picture.h, 180, 135);
    EXPECT_EQ(large, QSize(c.large.w, c.large.h));
    EXPECT_EQ(FitThumbnailSize(large.width(), large.height(), 90, 67), QSize(c.small.w, c.small.h));
}

// 800 x 600 gives 180 x 135, and 90 wide would be 68 high, one more than the 67 allowed, so the
// width goes down to 89. A picture that already fits is not enlarged: 100 x 50 stays as it is for
// the large size.
INSTANTIATE_TEST_SUITE_P(Sizes, ThumbnailFit,
    ::testing::Values(
        // 67.5 rounds to the even 68, which is fitted again.
        FitCase {{800, 600}, {180, 135}, {89, 67}},
        // From the file's size the small one would be 90 x 51.
        FitCase {{1280, 720}, {180, 101}, {90, 50}}, FitCase {{600, 800}, {101, 135}, {50, 67}},
        FitCase {{3000, 2000}, {180, 120}, {90, 60}}, FitCase {{100, 50}, {100, 50}, {90, 45}},
        FitCase {{90, 67}, {90, 67}, {90, 67}},
        // A side that would round to 0 keeps 1 pixel.
        FitCase {{10000, 10}, {180, 1}, {90, 1}}, FitCase {{10, 10000}, {1, 135}, {1, 67}}));

// A real picture file of the given size.
QString MakePicture(const QString& dir, const QString& name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    const QString path = dir + QLatin1Char('/') + name;
    // Not an ASSERT, because gtest allows those only in functions that return nothing.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A file that is missing or can't be read gives a null image of size 0 x 0, so the callers' size
// checks fail without a check of their own.
QImage LoadJpeg(const QString& path)
{
    QImage image;
    image.load(path, "JPEG");
    return image;
}

// Writes each call down as one line of text, so a test can compare messages, numbers and their
// order at once.
struct Recorder final : ThumbnailWait {
    QStringList events;
    void ShowWait(const QString& message, int value, int maximum) override
    {
        events << QStringLiteral("show %1 %2 %3").arg(message).arg(value).arg(maximum);
    }
    void HideWait() override { events << QStringLiteral("hide"); }
};

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = cv::testing::MakeTempDir();
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports.push_back(r); });
    }
    // The reporter holds a pointer to this fixture, so it has to be taken out before the fixture
    // is destroyed.
    void TearDown() override { cv::SetErrorReporter({}); }
    void SetTime(const QString& path, const QDateTime& t)
    {
        // Opened for reading and writing because the time can be set only on an open file, and
        // opening for writing alone would empty it. A failed ASSERT leaves this helper but not the
        // test that called it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    QDateTime Time(const QString& path) { return QFileInfo(path).lastModified(); }

    QString dir;
    std::vector<cv::ErrorReport> reports;
    Recorder wait;
};

TEST_F(Thumbnails, BothMadeAtTheirFittedSizes)
{
    for (const auto& [w, h, lw, lh, sw, sh] : {std::tuple {800, 600, 180, 135, 89, 67},
             std::tuple {1280, 720, 180, 101, 90, 50}, std::tuple {600, 800, 101, 135, 50, 67},
             std::tuple {100, 50, 100, 50, 90, 45}, std::tuple {10000, 10, 180, 1, 90, 1}}) {
        const QString item = MakePicture(dir, QStringLiteral("photo %1x%2.png").arg(w).arg(h), w, h);
        // The flag asks for the panel to be hidden when the work is done. The position 3 of 12 is
        // passed to the panel both in the message and as numbers.
        CreateThumbnail(&wait, item, QString(), true, 3, 12);
        // The description is read only when the check fails, and then reports has at least one
        // entry.
        ASSERT_TRUE(reports.empty()) << reports.front().description.toStdString();
        EXPECT_EQ(LoadJpeg(LargeThumbnailPath(item)).size(), QSize(lw, lh)) << w << "x" << h;
        EXPECT_EQ(LoadJpeg(SmallThumbnailPath(item)).size(), QSize(sw, sh)) << w << "x" << h;
    }
    EXPECT_EQ(wait.events.first(), QStringLiteral("show Creating thumbnail 3 of 12 3 12"));
    EXPECT_EQ(wait.events.last(), QStringLiteral("hide"));
    // Named after the item, extension included, in THUMBS beside it.
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/THUMBS/photo 800x600.png.KNVL_SmallThumb.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/THUMBS/photo 800x600.png.KNVL_LargeThumb.jpg")));
}

// The first call makes both files; the second must neither write nor show anything. The times are
// set an hour back because a rewritten file would get the present time and stand out.
TEST_F(Thumbnails, CurrentThumbnailsAreLeftAlone)
{
    const QString item = MakePicture(dir, QStringLiteral("a.png"), 400, 300);
    CreateThumbnail(&wait, item, QStringLiteral("Grandma"), false, -50, 3);
    ASSERT_TRUE(reports.empty());
    // At position -50 there is no count in the message, even with a maximum of 3, and both numbers
    // reach the panel as -100. The flag was false, so no "hide" follows.
    EXPECT_EQ(wait.events, QStringList {QStringLiteral("show Creating thumbnail for Grandma... -100 -100")});
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    SetTime(item, past);
    SetTime(LargeThumbnailPath(item), past); // equal date-times count as current
    SetTime(SmallThumbnailPath(item), past.addSecs(10));
    wait.events.clear();
    CreateThumbnail(&wait, item, QString(), true, 1, 1);
    EXPECT_TRUE(wait.events.isEmpty()); // no message, no hiding
    EXPECT_EQ(Time(LargeThumbnailPath(item)), past);
    EXPECT_EQ(Time(SmallThumbnailPath(item)), past.addSecs(10));
}

TEST_F(Thumbnails, OnlyTheStaleOrMissingOneIsMade)
{
    const QString item = MakePicture(dir, QStringLiteral("b.png"), 800, 600);
    CreateThumbnail(nullptr, item, QString(), false, -50, -50);
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    // One minute older than the large thumbnail, which is therefore current; only the removed
    // small one has to be made.
    SetTime(item, past.addSecs(-60));
    SetTime(LargeThumbnailPath(item), past);
    QFile::remove(SmallThumbnailPath(item));
    CreateThumbnail(&wait, item, QString(), false, -50, -50);
    EXPECT_EQ(wait.events, QStringList {QStringLiteral("show Creating thumbnail... -100 -100")});
    EXPECT_EQ(Time(LargeThumbnailPath(item)), past);
    EXPECT_EQ(LoadJpeg(SmallThumbnailPath(item)).size(), QSize(89, 67));

    // The item changed after its thumbnails: both are made again.
    SetTime(SmallThumbnailPath(item), past);
    // Five seconds newer than both thumbnails. Files made now are about an hour past that, so the
    // checks below can tell new from old.
    SetTime(item, past.addSecs(5));
    CreateThumbnail(nullptr, item, QString(), false, -50, -50);
    EXPECT_GT(Time(LargeThumbnailPath(item)), past.addSecs(5));
    EXPECT_GT(Time(SmallThumbnailPath(item)), past.addSecs(5));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Thumbnails, StaleThumbnailSurvivesAFailedRemake)
{
    const QString item = MakePicture(dir, QStringLiteral("c.png"), 800, 600);
    CreateThumbnail(nullptr, item, QString(), false, -50, -50);
    const QByteArray oldSmall = cv::testing::ReadBytes(SmallThumbnailPath(item));
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    // Both are set back an hour, so the item written below is newer and a remake is due.
    SetTime(LargeThumbnailPath(item), past);
    SetTime(SmallThumbnailPath(item), past);
    // The item is now damaged and newer than its thumbnails.
    cv::testing::WriteBytes(item, QByteArray("\x89PNG\r\n\x1A\n broken", 16));
    wait.events.clear();
    CreateThumbnail(&wait, item, QString(), true, -50, -50);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, QStringLiteral("CreateThumbnail"));
    EXPECT_EQ(reports[0].extra, QStringLiteral("file: ") + item);
    EXPECT_FALSE(reports[0].silent);
    EXPECT_EQ(wait.events.size(), 1); // the wait panel stays as it was
    // The old small thumbnail must still be there byte for byte, so it may not be given up before
    // a new one is ready.
    EXPECT_EQ(cv::testing::ReadBytes(SmallThumbnailPath(item)), oldSmall);
}

// The two failures are told apart by number: a file that exists but is no picture is reported as
// damaged, a missing one as not found.
TEST_F(Thumbnails, NonPictureIsReportedAndWritesNothing)
{
    const QString item = dir + QStringLiteral("/notes.txt");
    cv::testing::WriteBytes(item, "Just some words, not a picture.\r\n");
    CreateThumbnail(nullptr, item, QString(), true, -50, -50);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, QStringLiteral("CreateThumbnail"));
    EXPECT_EQ(reports[0].extra, QStringLiteral("file: ") + item);
    EXPECT_EQ(reports[0].number, cv::ImgErrFileDamaged);
    EXPECT_FALSE(QFileInfo::exists(SmallThumbnailPath(item)));
    EXPECT_FALSE(QFileInfo::exists(LargeThumbnailPath(item)));

    // Otherwise the first report would be counted again.
    reports.clear();
    CreateThumbnail(nullptr, dir + QStringLiteral("/missing.jpg"), QString(), true, -50, -50);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, cv::ErrFileNotFound);
}

// A path with backslashes must lead to the same file, with the thumbnails beside it. 50 x 40 fits
// into both frames, so it keeps its size.
TEST_F(Thumbnails, StoredBackslashesAndAFileNamedThumbs)
{
    QDir(dir).mkdir(QStringLiteral("sub"));
    const QString item = MakePicture(dir + QStringLiteral("/sub"), QStringLiteral("d.png"), 50, 40);
    CreateThumbnail(nullptr, QString(item).replace(QLatin1Char('/'), QLatin1Char('\\')), QString(), false, -50, -50);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(LoadJpeg(SmallThumbnailPath(item)).size(), QSize(50, 40));

    // THUMBS taken by a file: the write fails and is reported.
    const QString other = MakePicture(cv::testing::MakeTempDir(), QStringLiteral("e.png"), 50, 40);
    // Puts a plain file where the thumbnail folder should be, so the folder can't be made.
    cv::testing::WriteBytes(ThumbnailFolder(other), "x");
    CreateThumbnail(nullptr, other, QString(), false, -50, -50);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
