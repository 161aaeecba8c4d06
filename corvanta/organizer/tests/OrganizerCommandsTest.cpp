/*
 * Checks the rules that decide which organizer commands are enabled, shown and captioned. Each
 * rule is a function from a plain input struct to a plain state struct, so no window, project or
 * fake peer is set up. The first tests cover the folder and list buttons, the middle ones the item
 * and folder popup menus together with the task groups that mirror them, and the last one the task
 * definitions. The task ids tie these together, because the menu state's special and standard
 * flags are indexed by id.
 */
#include "OrganizerCommands.h"
#include "OrganizerTasks.h"

#include <gtest/gtest.h>

using namespace OrganizerCommands;

// In these cases up is off for the first sibling and down for the last; left needs a parent, and
// right goes together with up.
TEST(OrganizerCommandsTest, FolderEnablesFollowTheTreeShape)
{
    // The rows are filled by position. Judging by the case names, the input is folder count,
    // selected, first, last, has a parent. Swapping two bool fields in the struct would still
    // compile but change what the rows mean.
    struct Case {
        const char* name;
        FolderInput in;
        FolderState want;
    };
    // want: tree, delete, rename, up, down, left, right
    const Case cases[] = {
        {"empty project", {0, false, false, false, false}, {false, false, false, false, false, false, false}},
        {"nodes, none selected", {3, false, false, false, false}, {true, false, false, false, false, false, false}},
        {"only top-level folder", {1, true, true, true, false}, {true, true, true, false, false, false, false}},
        {"first child of a parent", {3, true, true, false, true}, {true, true, true, false, true, true, false}},
        {"last top-level folder", {3, true, false, true, false}, {true, true, true, true, false, false, true}},
        {"middle child", {4, true, false, false, true}, {true, true, true, true, true, true, true}},
    };
    // The whole state is compared at once, and the case name in the message tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(CheckFolderEnables(c.in), c.want) << c.name;
}

// Selected end rows block moving even when the current row could move: with rows 1 and 5 of 5
// selected and row 5 current, up is off because row 1 is in the selection. A current row with
// column 0 counts as no item, so details go off and the preview is empty.
TEST(OrganizerCommandsTest, ListEnablesFollowCurrentCellAndSelection)
{
    struct Case {
        const char* name;
        ListInput in;
        ListState want;
    };
    // in: treeEnabled, treeHasSelection, curRow, curCol, rowCount, firstSel, lastSel
    // want: add, details, up, down, previewNone
    const Case cases[] = {
        {"empty project", {false, false, 0, 0, 0, false, false}, {false, false, false, false, true}},
        {"empty folder", {true, true, 0, 0, 0, false, false}, {true, false, false, false, true}},
        {"one selected row", {true, true, 1, 2, 1, true, true}, {true, true, false, false, false}},
        {"rows 1 and 5 of 5", {true, true, 5, 2, 5, true, true}, {true, true, false, false, false}},
        {"row 3 of 5", {true, true, 3, 2, 5, false, false}, {true, true, true, true, false}},
        {"row 1 of 5", {true, true, 1, 2, 5, true, false}, {true, true, false, true, false}},
        {"current row without column", {true, true, 2, 0, 5, false, false}, {true, false, false, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckListEnables(c.in), c.want) << c.name;
}

namespace {
// An input whose current item is row 1 of 3, with a limit of 800x800. It sets neither the
// picture's size nor isRtf, so a case that depends on those must set them itself.
MenuInput Row(Kind kind, const QString& file)
{
    MenuInput in;
    in.curRow = 1;
    in.rowCount = 3;
    in.fileName = file;
    in.kind = kind;
    in.maxWidth = 800;
    in.maxHeight = 800;
    in.detailsEnabled = in.removeEnabled = in.addItemEnabled = true;
    in.programName = QStringLiteral("Viewer");
    return in;
}
} // namespace

TEST(OrganizerCommandsTest, KindEntriesByFileClassAndSize)
{
    struct Case {
        const char* name;
        MenuInput in;
        bool maxSize, rotate, editDocument, convert, movie;
        QString open;
    };
    // The limit itself is still allowed: 800x800 needs no shrinking, while 801x600 does, since one
    // side over the limit is enough.
    MenuInput exact = Row(Kind::Picture, QStringLiteral("a.jpg"));
    exact.pictureWidth = exact.pictureHeight = 800;
    MenuInput wide = Row(Kind::Picture, QStringLiteral("a.jpg"));
    wide.pictureWidth = 801;
    wide.pictureHeight = 600;
    // The size stays at the input's defaults, as for a picture that could not be measured. The
    // maximum-size entry is then hidden, but rotating is still offered.
    MenuInput unreadable = Row(Kind::Picture, QStringLiteral("a.jpg"));
    MenuInput rtf = Row(Kind::Other, QStringLiteral("a.rtf"));
    rtf.isRtf = true;
    MenuInput noExt = Row(Kind::Other, QStringLiteral("README"));
    // Without a program name the caption still keeps its trailing space, "Open with ".
    noExt.programName.clear();
    const Case cases[] = {
        {"800x800 at 800", exact, false, true, false, false, false, QStringLiteral("Open with Viewer")},
        {"801x600 at 800", wide, true, true, false, false, false, QStringLiteral("Open with Viewer")},
        {"unreadable size", unreadable, false, true, false, false, false, QStringLiteral("Open with Viewer")},
        {".rtf", rtf, false, false, true, false, false, QStringLiteral("Open with Viewer")},
        {".txt", Row(Kind::Other, QStringLiteral("a.txt")), false, false, false, false, false,
            QStringLiteral("Open with Viewer")},
        {"mp3", Row(Kind::ConvertSound, QStringLiteral("a.mp3")), false, false, false, true, false,
            QStringLiteral("Open with Viewer")},
        {"video", Row(Kind::Video, QStringLiteral("a.avi")), false, false, false, false, true,
            QStringLiteral("Open with Viewer")},
        {"no extension", noExt, false, false, false, false, false, QStringLiteral("Open with ")},
    };
    for (const Case& c : cases) {
        const MenuState s = SetMenuVisibilities(c.in);
        EXPECT_EQ(s.maxSize.visible, c.maxSize) << c.name;
        EXPECT_EQ(s.rotate.visible, c.rotate) << c.name;
        EXPECT_EQ(s.editDocument.visible, c.editDocument) << c.name;
        EXPECT_EQ(s.convertSound.visible, c.convert) << c.name;
        EXPECT_EQ(s.movieOptions.visible, c.movie) << c.name;
        // The task group repeats the popup entries under its own ids: 8 is the maximum size and 3
        // the sound conversion. Both views must agree.
        EXPECT_EQ(s.special[8], c.maxSize) << c.name;
        EXPECT_EQ(s.special[3], c.convert) << c.name;
        // Expected in every row, even for sounds and videos: the caption is filled in whether or
        // not the entry is visible.
        EXPECT_EQ(s.maxSize.caption, QStringLiteral("Apply Maximum Size (800x800)")) << c.name;
        EXPECT_EQ(s.task8Caption, s.maxSize.caption) << c.name;
        // A caption that was not set becomes an empty string here and so fails the comparison.
        EXPECT_EQ(s.openItemCaption.value_or(QString()), c.open) << c.name;
        EXPECT_EQ(s.task17Caption, s.openItemCaption) << c.name;
        // Only a kind entry opens the Special Options group; video has none.
        EXPECT_EQ(s.specialGroupVisible, c.maxSize || c.rotate || c.editDocument || c.convert) << c.name;
        // Of these rows the .rtf, the mp3 and the video get this entry; the pictures, the .txt and
        // the file without extension do not.
        EXPECT_EQ(s.addToStuffBar.visible, c.editDocument || c.convert || c.movie) << c.name;
    }
}

TEST(OrganizerCommandsTest, EmptyProjectAndEmptyFolder)
{
    MenuInput none;
    none.noFolders = true;
    MenuState s = SetMenuVisibilities(none);
    EXPECT_FALSE(s.standardGroupVisible);
    EXPECT_FALSE(s.standard[14]);
    EXPECT_FALSE(s.standard[19]);
    EXPECT_FALSE(s.specialGroupVisible);
    EXPECT_FALSE(s.openItemCaption.has_value()); // keeps its earlier caption
    EXPECT_TRUE(s.selectedOriginalFilename.isEmpty());

    // A folder exists but there is no current row. Only the add flag is set, which is enough to
    // keep tasks 14 and 19 on.
    MenuInput empty;
    empty.addItemEnabled = true;
    s = SetMenuVisibilities(empty);
    EXPECT_TRUE(s.standardGroupVisible);
    EXPECT_TRUE(s.standard[14]);
    EXPECT_TRUE(s.standard[19]);
    // These are all the standard task ids except 14 and 19. A new standard task belongs in this
    // list too if it needs an item.
    for (int id : {16, 17, 18, 20, 21, 22, 23, 24, 25})
        EXPECT_FALSE(s.standard[id]) << id;
    EXPECT_TRUE(s.addItemParentEnabled);
    EXPECT_FALSE(s.detailsEnabled);
    EXPECT_FALSE(s.selectAllEnabled);
}

TEST(OrganizerCommandsTest, EditorsAndDesignerShapeEntriesAndCaptions)
{
    // The slideshow editor shows both add-to-slideshow entries with its title.
    MenuInput in = Row(Kind::Picture, QStringLiteral("a.jpg"));
    in.slideshowEditorOpen = true;
    in.slideshowTitle = QStringLiteral("Family Reunion");
    in.originalFilename = QStringLiteral("/home/a/pics/a.jpg");
    MenuState s = SetMenuVisibilities(in);
    EXPECT_TRUE(s.addSlide.visible);
    EXPECT_TRUE(s.addFolderSlide.visible);
    EXPECT_EQ(s.addSlide.caption, QStringLiteral("Add to Slideshow \"Family Reunion\""));
    EXPECT_TRUE(s.special[6]);
    EXPECT_FALSE(s.setThumbnail.visible); // no item editor
    EXPECT_TRUE(s.standard[25]);
    EXPECT_EQ(s.task25ToolTip, in.originalFilename);

    // The slideshow title is still set from the step above, so this also shows that the entry
    // follows the open flag and not the title.
    in.slideshowEditorOpen = false;
    in.itemEditorOpen = true;
    in.itemEditorTitle = QStringLiteral("Grandpa");
    s = SetMenuVisibilities(in);
    EXPECT_FALSE(s.addSlide.visible);
    EXPECT_TRUE(s.setThumbnail.visible);
    EXPECT_EQ(s.setThumbnail.caption, QStringLiteral("Set as Thumbnail of \"Grandpa\""));

    // DVD-menu mode: only a slideshow with its DVD movie sets a button function.
    MenuInput dvd = Row(Kind::Slideshow, QStringLiteral("s.kss"));
    dvd.frontPageLoaded = dvd.frontPageButtonSelected = true;
    dvd.designerMode = 2;
    s = SetMenuVisibilities(dvd);
    EXPECT_FALSE(s.itemButtonFunction.visible);
    // The only change since the check above, so the finished DVD movie alone decides that the
    // entry appears.
    dvd.dvdMovieExists = true;
    s = SetMenuVisibilities(dvd);
    EXPECT_TRUE(s.itemButtonFunction.visible);
    EXPECT_EQ(s.itemButtonFunction.caption, QStringLiteral("Set as DVD Menu Button Function"));
    // A folder cannot be a button's target in DVD-menu mode, though it can in the presentation
    // menu below with the same designer flags.
    EXPECT_FALSE(s.folderButtonFunction.visible);
    EXPECT_EQ(s.addPicFrontPage.caption, QStringLiteral("Add Picture to DVD Menu"));

    // Presentation menu with a button selected, no current item: both entries.
    MenuInput menu;
    menu.frontPageLoaded = menu.frontPageButtonSelected = true;
    s = SetMenuVisibilities(menu);
    EXPECT_TRUE(s.folderButtonFunction.visible);
    EXPECT_TRUE(s.itemButtonFunction.visible);
    // Here the Special Options group opens without any current item, because the button function
    // task (4) is enough.
    EXPECT_TRUE(s.special[4]);
    EXPECT_TRUE(s.specialGroupVisible);

    // Image designer open: the add-picture entry carries the product name.
    MenuInput image = Row(Kind::Picture, QStringLiteral("a.jpg"));
    // No button is selected in the designer; adding a picture only needs the designer to be
    // loaded.
    image.frontPageLoaded = true;
    image.designerMode = 1;
    s = SetMenuVisibilities(image);
    EXPECT_TRUE(s.addPicFrontPage.visible);
    EXPECT_EQ(s.task5Caption, QStringLiteral("Add Picture to Corvanta Image"));

    // In button-function selection mode the popup refresh leaves everything.
    MenuInput mode = Row(Kind::Picture, QStringLiteral("a.jpg"));
    mode.buttonFunctionMode = true;
    s = SetMenuVisibilities(mode);
    EXPECT_FALSE(s.popupRefreshed);
    // Off although Row passed it in as enabled: the popup part was never filled in. Its values
    // mean something only when popupRefreshed is true.
    EXPECT_FALSE(s.detailsEnabled);
}

TEST(OrganizerCommandsTest, FolderPopupRefresh)
{
    FolderMenuState s = FolderPopupRefresh({true, true, true, QStringLiteral("Family Reunion")});
    EXPECT_TRUE(s.freeFromIndexChecked);
    EXPECT_TRUE(s.exploreFolderEnabled);
    EXPECT_TRUE(s.copyToOtherProjectEnabled);
    EXPECT_EQ(s.addFolderSlideCaption.value_or(QString()), QStringLiteral("Add to Slideshow \"Family Reunion\""));
    s = FolderPopupRefresh({false, false, false, QString()});
    EXPECT_FALSE(s.freeFromIndexChecked);
    EXPECT_FALSE(s.exploreFolderEnabled);
    EXPECT_FALSE(s.renameEnabled);
    // No value, rather than an empty text, means that the entry's caption is to be left as it is.
    EXPECT_FALSE(s.addFolderSlideCaption.has_value());
}

TEST(OrganizerCommandsTest, TaskDefinitionsKeepIdsAndOrder)
{
    QList<int> special;
    for (const auto& t : OrganizerTasks::SpecialOptions(QStringLiteral("Corvanta"), 1))
        special << t.id;
    // The ids index the special flags of the menu state, so renumbering a task would switch the
    // wrong entry. Positions are one lower: [2] below is task 3.
    EXPECT_EQ(special, (QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(OrganizerTasks::SpecialOptions(QStringLiteral("Corvanta"), 1)[2].caption,
        QStringLiteral("Convert to Playable Sound (WAV)"));
    EXPECT_EQ(OrganizerTasks::SpecialOptions(QStringLiteral("Corvanta"), 0)[2].caption,
        QStringLiteral("Convert to Playable Sound (OGG)"));
    QList<int> standard;
    for (const auto& t : OrganizerTasks::StandardOptions())
        standard << t.id;
    // This is the order of the list, not of the numbers: task 21 comes second and 17 before 16.
    EXPECT_EQ(standard, (QList<int> {14, 21, 17, 16, 18, 19, 20, 22, 23, 24, 25}));
    EXPECT_EQ(OrganizerTasks::IconKeys().size(), 37);
    // Icons are found by position, so the blank slot has to stay. Dropping it would move "itemNew"
    // from 32 to 31.
    EXPECT_TRUE(OrganizerTasks::IconKeys()[11].isEmpty());
    EXPECT_EQ(OrganizerTasks::IconKeys()[32], QStringLiteral("itemNew"));
}
