/*
 * Supplies the fixed contents of the organizer's task panels as tables of id, caption, icon
 * position and explanation. The ids of the special and standard tables are the same ones
 * OrganizerCommands uses as keys for visibility, so the two must change together. Icon positions
 * count from 1 into the list that IconKeys returns. The tables are built anew on each call, while
 * the icon list is built once and shared.
 */
#include "OrganizerTasks.h"

#include "OrganizerCommands.h"

namespace OrganizerTasks {

// Only the title and the sound format vary the text; a format of 0 makes task 3 say "(OGG)". The
// captions of tasks 5 and 8 are starting values, since MenuState carries its own for both. Tasks 9
// and 10 are separate rows here but share one visibility flag, that of rotate.
std::vector<TaskDef> SpecialOptions(const QString& appTitle, int audioRecordingFormat)
{
    return {
        {1, QStringLiteral("Edit with ImageDesigner"), 11,
            QStringLiteral("This image has been created with ") + appTitle
                + QStringLiteral("'s Image Designer.  To edit, click here.")},
        {2, QStringLiteral("Edit Document"), 18,
            QStringLiteral("This document can be edited right from ") + appTitle + QStringLiteral(".")},
        {3, OrganizerCommands::ConvertSoundCaption(audioRecordingFormat), 19,
            QStringLiteral("Because of MP3 royalty issues, MP3 files need to be converted to be playable in your "
                           "presentations.")},
        {4, QStringLiteral("Set as Menu Button Function"), 20,
            QStringLiteral("Click here to make this item open when the selected menu button is clicked.")},
        {5, QStringLiteral("Add Picture to Presentation Menu"), 11,
            QStringLiteral("The menu/image designer is open.  Click here to add the selected picture.")},
        {6, QStringLiteral("Add Item to Slideshow"), 21,
            QStringLiteral("A slideshow is open.  Click to add this item to your slideshow.")},
        {7, QStringLiteral("Set as Thumbnail of Open Item"), 22,
            QStringLiteral("Details of an item are open.  To set this picture as that item's thumbnail (viewable in "
                           "your presentation), click here.")},
        {8, QStringLiteral("Apply Maximum Size"), 23,
            QStringLiteral("To shrink this image to the dimensions you define in preferences, click here.")},
        {9, QStringLiteral("Rotate Right 90\u00B0"), 24,
            QStringLiteral("Click to rotate this image 90 degrees to the right.  (Rotating too many times may lose "
                           "image quality.)")},
        {10, QStringLiteral("Rotate Left 90\u00B0"), 25,
            QStringLiteral("Click to rotate this image 90 degrees to the left.  (Rotating too many times may lose "
                           "image quality.)")},
    };
}

// The order of the rows is not the order of the ids: 21 comes second and 17 precedes 16. Rows are
// told apart by id, so one can be moved freely but not renumbered without changing
// OrganizerCommands as well. Task 25 has no explanation here because MenuState supplies its
// tooltip, the original file name; it can also supply a caption for task 17.
std::vector<TaskDef> StandardOptions()
{
    return {
        {14, QStringLiteral("Add Item(s)"), 33, QStringLiteral("Click to see options for adding items to your project.")},
        {21, QStringLiteral("Edit Item Details"), 26, QString()},
        // The desktop's word for the program a file type opens with.
        {17, QStringLiteral("Open with Default Software"), 16, QString()},
        {16, QStringLiteral("Open with..."), 16, QStringLiteral("Choose the program to open this with from a list.")},
        {18, QStringLiteral("Copy"), 27, QString()},
        {19, QStringLiteral("Paste"), 28, QString()},
        {20, QStringLiteral("Delete"), 3, QStringLiteral("Remove this item from the project entirely.")},
        {22, QStringLiteral("Rename (Title)"), 26, QStringLiteral("Click to rename the item title.")},
        {23, QStringLiteral("Sort Items in this Folder"), 29, QStringLiteral("A one-time alphabetical sort on the item titles.")},
        {24, QStringLiteral("Select All"), 30, QStringLiteral("Select all the items in this folder.")},
        {25, QStringLiteral("Update from Original File"), 31, QString()},
    };
}

// These ids are a numbering of their own. They overlap 1 to 3 of the special tasks, so a folder
// task must not be looked up in the item visibility maps.
std::vector<TaskDef> FolderTasks()
{
    return {
        {1, QStringLiteral("Add Folder"), 32, QStringLiteral("Add a new folder to your project")},
        {2, QStringLiteral("Rename"), 26, QStringLiteral("Click to change the folder title.")},
        {3, QStringLiteral("Delete"), 3,
            QStringLiteral("Click to delete this folder and its items, along with any subfolders underneath it.")},
    };
}

// The list itself counts from 0, so position n is entry n - 1: the 33 of "Add Item(s)" is entry
// 32, "itemNew". Inserting or removing a key would shift the icon of every later position, which
// is why 12 holds an empty string instead of being left out. The returned reference stays valid
// because the list is static.
const QStringList& IconKeys()
{
    // Positions the panels use have fixed keys; the others name the main
    // window's remaining pictures, and position 12 has none.
    static const QStringList keys = {
        QStringLiteral("new"), // 1
        QStringLiteral("open"), // 2
        QStringLiteral("delete"), // 3
        QStringLiteral("details"), // 4
        QStringLiteral("build"), // 5
        QStringLiteral("menu"), // 6
        QStringLiteral("publish"), // 7
        QStringLiteral("search"), // 8
        QStringLiteral("settings"), // 9
        QStringLiteral("help"), // 10
        QStringLiteral("brush"), // 11
        QString(), // 12
        QStringLiteral("import"), // 13
        QStringLiteral("web"), // 14
        QStringLiteral("disc"), // 15
        QStringLiteral("folderOpen"), // 16
        QStringLiteral("update"), // 17
        QStringLiteral("document"), // 18
        QStringLiteral("speaker"), // 19
        QStringLiteral("buttonFunction"), // 20
        QStringLiteral("slideshow"), // 21
        QStringLiteral("camera"), // 22
        QStringLiteral("maxSize"), // 23
        QStringLiteral("right"), // 24
        QStringLiteral("left"), // 25
        QStringLiteral("edit"), // 26
        QStringLiteral("copy"), // 27
        QStringLiteral("paste"), // 28
        QStringLiteral("sort"), // 29
        QStringLiteral("selectAll"), // 30
        QStringLiteral("down"), // 31
        QStringLiteral("folderNew"), // 32
        QStringLiteral("itemNew"), // 33
        QStringLiteral("label"), // 34
        QStringLiteral("tree"), // 35
        QStringLiteral("email"), // 36
        QStringLiteral("exit"), // 37
    };
    return keys;
}

} // namespace OrganizerTasks
