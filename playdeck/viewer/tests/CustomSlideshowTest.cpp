/*
 * Checks how a slideshow is put together from the rows of a folder grid and handed to the player
 * as text. One small tree serves the tests: the lists of pictures are built from it, one of them
 * is wrapped with the settings, and the viewer's own loading reads the result back into row
 * numbers. The expected counts and rows follow from the order in which Tree adds its rows, so a
 * row added there changes them.
 */
#include "CustomSlideshow.h"

#include "FolderGrid.h"
#include "SlideshowLoading.h"

#include <gtest/gtest.h>

namespace {

// Root folder A (FILES00000001) with a picture, a letter and sub-folder A1
// (FILES00000002) with two pictures; folder B (FILES00000003) with a
// picture and a hidden row.
FolderGrid Tree()
{
    FolderGrid grid;
    // A folder's row names the folder itself as its parentFolder, the same value the items in it
    // carry.
    auto folder = [&](const char* dir, int indent) {
        FolderGridRow r;
        r.key = QStringLiteral("FOLDER_") + dir;
        r.main = dir;
        r.data = "FOLDER";
        r.parentFolder = dir;
        r.indent = indent;
        grid.AddRow(r);
    };
    auto item = [&](const char* dir, const char* name, int indent) {
        FolderGridRow r;
        // Folder and file name joined by a backslash, the form in which folderFilename names a
        // slide in the text.
        r.key = QStringLiteral("%1\\%2").arg(dir, name);
        r.main = name;
        r.data = "\ttitle &{x}&\r\n";
        r.parentFolder = dir;
        r.filename = name;
        r.indent = indent;
        grid.AddRow(r);
    };
    // Rows count from 1 in this order, so barn.JPG is row 5 and cows.png row 6.
    folder("FILES00000001", 0);
    item("FILES00000001", "porch.jpg", 20);
    item("FILES00000001", "letter.rtf", 20);
    folder("FILES00000002", 20);
    item("FILES00000002", "barn.JPG", 40);
    item("FILES00000002", "cows.png", 40);
    folder("FILES00000003", 0);
    item("FILES00000003", "mill.jpg", 20);
    item("FILES00000003", "hidden.jpg", FolderGrid::kHiddenIndent);
    return grid;
}

TEST(CustomSlideshow, OnePassGathersTheThreeListsInRowOrder)
{
    const FolderGrid grid = Tree();
    CustomSlideshowLists lists = BuildCustomSlideshowLists(grid, "FILES00000001");
    // The four are porch, barn, cows and mill: the letter is no picture and the hidden row is left
    // out.
    EXPECT_EQ(lists.allCount, 4);
    EXPECT_EQ(lists.currentCount, 1);
    // The folder's own porch.jpg and the two pictures of FILES00000002.
    EXPECT_EQ(lists.subtreeCount, 3);
    EXPECT_EQ(lists.current,
        "!~{Picture\r\n"
        "\tfolderFilename &{FILES00000001\\porch.jpg}&\r\n"
        "\tduration &{0}&\r\n"
        "\ttransition &{-1}&\r\n"
        "\ttransitionTime &{1500}&\r\n"
        "\ttransitionRate &{0}&\r\n"
        "\tbackgroundcolor &{-1}&\r\n"
        "\tfacelabels &{0}&\r\n"
        "Picture}~!\r\n");
    // The folder's own pictures come before its sub-folder's rows, so the shorter list is the
    // start of the longer one.
    EXPECT_TRUE(lists.subtree.startsWith(lists.current));
    EXPECT_TRUE(lists.subtree.contains("FILES00000002\\cows.png"));
    EXPECT_FALSE(lists.subtree.contains("mill.jpg"));

    lists = BuildCustomSlideshowLists(grid, "FILES00000003");
    EXPECT_EQ(lists.currentCount, 1);
    EXPECT_EQ(lists.subtreeCount, 1); // no sub-folder: the same pictures
    lists = BuildCustomSlideshowLists(grid, QString()); // before any item was shown
    EXPECT_EQ(lists.allCount, 4);
    EXPECT_EQ(lists.currentCount, 0);
    EXPECT_EQ(lists.subtreeCount, 0);
}

TEST(CustomSlideshow, CaptionsSecondsAndTheHandedText)
{
    EXPECT_EQ(CustomOptionCaption("Entire Collection", 1), "Entire Collection - 1 picture");
    EXPECT_EQ(CustomOptionCaption("Current folder only", 3), "Current folder only - 3 pictures");
    EXPECT_EQ(CustomOptionCaption("Current folder only", 0), "Current folder only - 0 pictures");
    // The scroll position runs against the seconds: 100 - 94 = 6, 100 - 99 = 1.
    EXPECT_EQ(CustomSecondsForScroll(94), 6);
    EXPECT_EQ(CustomSecondsForScroll(99), 1);
    EXPECT_EQ(CustomSecondsForScroll(1), 99);

    const FolderGrid grid = Tree();
    const CustomSlideshowLists lists = BuildCustomSlideshowLists(grid, "FILES00000002");
    const QString text = CustomSlideshowText(6, true, false, true, lists.current);
    EXPECT_TRUE(text.startsWith("!~{Settings\r\n"
                                "\tdefaultSlideDuration &{6}&\r\n"
                                "\tautorepeat &{Yes}&\r\n"
                                "\trandom &{No}&\r\n"
                                "\tdisplayTitles &{Yes}&\r\n"
                                "Settings}~!\r\n"
                                "!~{Pictures\r\n"
                                "!~{Picture\r\n"
                                "\tfolderFilename &{FILES00000002\\barn.JPG}&\r\n"))
        << text.toStdString();
    // The list from the grid goes in unchanged, between the opening and closing lines of Pictures.
    EXPECT_TRUE(text.endsWith("Picture}~!\r\nPictures}~!\r\n"));

    // The viewer's loading reads it back: two slides, in row order.
    SlideshowShow show;
    // The callback turns each folderFilename back into a row of the same grid the text was made
    // from.
    ASSERT_EQ(show.LaunchSlideshow(QString(), text, [&](const QString& b) { return FindSlideRow(grid, b); }),
        SlideshowShow::Launch::Started);
    EXPECT_EQ(show.SlideRows, QList<qint32>({5, 6}));
    EXPECT_FLOAT_EQ(show.PlaySettings.DefaultSlideSeconds, 6);
    EXPECT_TRUE(show.PlaySettings.AutoRepeat);
    EXPECT_TRUE(show.PlaySettings.DisplayTitles);
    EXPECT_TRUE(show.PlaySettings.AutoPlaySounds); // the player's default for the rest
}

} // namespace
