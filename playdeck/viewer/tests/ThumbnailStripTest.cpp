/*
 * Tests the thumbnail strip against real files in a temporary project: which thumbnails a folder
 * lists, where they are placed, when the strip scrolls, and how thumbnails are served from a pack.
 * The fixture writes the project and loads it into a folder grid, and each listed thumbnail names
 * the grid row of the picture it opens. Unpacked thumbnails go to a folder reached through
 * UnpackFolder::Instance(), which is shared by the tests of the process and therefore removed
 * after each test of the fixture.
 */
#include "ThumbnailStrip.h"
#include "FolderGrid.h"
#include "ProjectLoader.h"
#include "TestEnvironment.h"
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace ThumbnailStrip;

// A published folder of n pictures (and a letter), each with its small
// thumbnail in THUMBS unless listed as missing.
class Strip : public ::testing::Test {
protected:
    // Returns the folder's path with its trailing slash, once the project, the thumbnails and the
    // grid are ready. missing counts pictures from 1, so {3} leaves out the thumbnail of p3.jpg.
    // The grid is not cleared here; a test that calls this twice clears it in between.
    QString Make(int n, const QList<int>& missing = {})
    {
        project = cv::testing::MakeTempDir("published") + "/";
        ViewerFixture f;
        ViewerFixture::Folder folder {ViewerFixture::Key(1), "Album", "(root)", {}};
        for (int i = 1; i <= n; ++i)
            folder.items.append({QString("Picture %1").arg(i), QString("p%1.jpg").arg(i), {}});
        // The letter gets no thumbnail, so n pictures make a folder of n + 1 items.
        folder.items.append({"A letter", "letter.rtf", {}});
        f.folders = {folder};
        f.Write(project, false);
        const QString thumbs = project + "Files/" + ViewerFixture::Key(1) + "/THUMBS/";
        QDir().mkpath(thumbs);
        for (int i = 1; i <= n; ++i)
            if (!missing.contains(i))
                cv::testing::WriteBytes(thumbs + QString("p%1.jpg.KNVL_SmallThumb.jpg").arg(i), "thumb");
        ProjectLoader(grid, project, project).Load("(root)");
        return project + "Files/" + ViewerFixture::Key(1) + "/";
    }
    // Runs after a failed ASSERT too, so the next test does not find thumbnails unpacked by this
    // one.
    void TearDown() override { UnpackFolder::Instance().Remove(); }

    QString project;
    FolderGrid grid;
};

TEST_F(Strip, AtMost249PicturesGetThumbnails)
{
    // The folder holds 250 items here, 249 pictures and the letter, so the limit is on pictures.
    // Make runs as an argument and has filled the grid before the body of ThumbsForFolder starts.
    EXPECT_EQ(ThumbsForFolder(grid, ViewerFixture::Key(1), Make(249), false).size(), 249);
    grid.Clear();
    // One picture too many gives an empty list, not the first 249.
    EXPECT_TRUE(ThumbsForFolder(grid, ViewerFixture::Key(1), Make(250), false).isEmpty());
}

TEST_F(Strip, AMissingThumbnailLeavesNoGap)
{
    const QString folder = Make(5, {3});
    const QList<Thumb> thumbs = ThumbsForFolder(grid, ViewerFixture::Key(1), folder, false);
    ASSERT_EQ(thumbs.size(), 4);
    // The third thumbnail opens the fourth picture.
    EXPECT_EQ(grid.Row(thumbs[2].row).filename, "p4.jpg");
    EXPECT_EQ(thumbs[2].tooltip, " Picture 4 ");
    // Thumbnails stand 10 px apart with 10 px at both ends: 10, 10 + 60 + 10 = 80, and so on to
    // 220 + 60 + 10 = 290 for the panel. Each is centred in the height: (72 - 40) / 2 = 16, and
    // (72 - 45) / 2 = 13.5 comes out as 14.
    const Placement p = PlaceThumbs({QSize(60, 40), QSize(60, 45), QSize(60, 40), QSize(60, 40)}, 72);
    EXPECT_EQ(p.places, QList<QPoint>({{10, 16}, {80, 14}, {150, 16}, {220, 16}}));
    EXPECT_EQ(p.panelWidth, 290);
}

TEST_F(Strip, TheScrollBarShowsOnlyForAnOverflow)
{
    // A strip that fits is centred with whole-number halves: 176 - 145 = 31.
    Scrolling s = SetupThumbScrollbar(290, 353);
    EXPECT_FALSE(s.needed);
    EXPECT_EQ(s.panelLeft, 353 / 2 - 290 / 2);
    // The bar's range is the part that does not fit, 1000 - 353 = 647.
    s = SetupThumbScrollbar(1000, 353);
    EXPECT_TRUE(s.needed);
    EXPECT_EQ(s.maximum, 647);
    EXPECT_EQ(s.smallStep, 30);
    EXPECT_EQ(s.largeStep, 176);
}

TEST_F(Strip, OnADiscThePackServesAndWhatItLacksComesFromThumbs)
{
    const QString folder = Make(3);
    const QString thumbs = folder + "THUMBS/";
    // The pack holds thumbnails 1 and 2 only, with other bytes.
    QFile::rename(thumbs + "p1.jpg.KNVL_SmallThumb.jpg", thumbs + "keep1");
    cv::testing::WriteBytes(thumbs + "p1.jpg.KNVL_SmallThumb.jpg", "packed one");
    cv::testing::WriteBytes(thumbs + "p2.jpg.KNVL_SmallThumb.jpg", "packed two");
    // Each name in the list is ended by ~!~, the last one too.
    ASSERT_TRUE(
        mdlFileFormat::PackFiles(thumbs + "p1.jpg.KNVL_SmallThumb.jpg~!~" + thumbs + "p2.jpg.KNVL_SmallThumb.jpg~!~",
            thumbs + "masterthumbs.cvx", false));
    // From here the folder's own copy differs from the packed one, so the bytes read below tell
    // which of the two was served.
    cv::testing::WriteBytes(thumbs + "p1.jpg.KNVL_SmallThumb.jpg", "folder one");

    // A start from the command line unpacks nothing.
    EXPECT_FALSE(UsePackFor(folder, project));
    // Both an empty path and an empty folder pass. The path is tested first because a QDir of an
    // empty path means the current directory.
    EXPECT_TRUE(UnpackFolder::Instance().Path().isEmpty() || QDir(UnpackFolder::Instance().Path()).isEmpty());

    ASSERT_TRUE(UsePackFor(folder, QString()));
    const QString unpacked = UnpackFolder::Instance().Path();
    const QFile::Permissions mode = QFileInfo(unpacked).permissions();
    // Qt keeps the owner's bits apart at 0x7000. The mask drops them and leaves user, group and
    // others, so a right given to group or others fails the test.
    EXPECT_EQ(mode & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser); // 0700
    // Pictures 1 and 2 are in the pack and 3 is not, so one list mixes paths from two folders and
    // still keeps the pictures' order.
    const QList<Thumb> list = ThumbsForFolder(grid, ViewerFixture::Key(1), folder, true);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].path, unpacked + "p1.jpg.KNVL_SmallThumb.jpg");
    EXPECT_EQ(cv::testing::ReadBytes(list[0].path), "packed one");
    EXPECT_EQ(list[2].path, thumbs + "p3.jpg.KNVL_SmallThumb.jpg");

    // A link planted in the folder is removed, never written through.
    const QString outside = cv::testing::MakeTempDir("outside") + "/victim";
    cv::testing::WriteBytes(outside, "untouched");
    // The name has to be free first, since a link is not created over an existing file.
    QFile::remove(unpacked + "p2.jpg.KNVL_SmallThumb.jpg");
    ASSERT_TRUE(QFile::link(outside, unpacked + "p2.jpg.KNVL_SmallThumb.jpg"));
    ASSERT_TRUE(UsePackFor(folder, QString()));
    EXPECT_EQ(cv::testing::ReadBytes(outside), "untouched");
    EXPECT_FALSE(QFileInfo(unpacked + "p2.jpg.KNVL_SmallThumb.jpg").isSymLink());
    EXPECT_EQ(cv::testing::ReadBytes(unpacked + "p2.jpg.KNVL_SmallThumb.jpg"), "packed two");

    // A damaged pack: the folder's files serve.
    cv::testing::WriteBytes(thumbs + "masterthumbs.cvx", "~@~0000009999junk");
    EXPECT_FALSE(UsePackFor(folder, QString()));
    UnpackFolder::Instance().Remove();
    // The folder itself goes, not only its files. TearDown calls Remove once more after this, so a
    // second call has to be harmless.
    EXPECT_FALSE(QFileInfo::exists(unpacked));
}

// A plain TEST without the fixture, so no TearDown can remove the folder in place of the exit.
TEST(StripExit, AnInstantExitStillRemovesTheUnpackFolder)
{
    const QString marker = cv::testing::MakeTempDir("marker") + "/path";
    // The block runs in a child process, whose variables are lost to this one; the folder's path
    // comes back through the marker file. quick_exit runs no destructors and no atexit handlers,
    // only those registered with at_quick_exit, so cleanup left to a destructor would not happen.
    EXPECT_EXIT(
        {
            const QString folder = UnpackFolder::Instance().Path();
            cv::testing::WriteBytes(folder + "thumb.jpg", "x");
            cv::testing::WriteBytes(marker, folder.toUtf8());
            std::fflush(nullptr);
            std::quick_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const QString folder = QString::fromUtf8(cv::testing::ReadBytes(marker));
    // An empty path does not exist either, so without this check the last line could pass having
    // tested nothing.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
