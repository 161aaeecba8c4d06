/*
 * Turns the viewer's picture rows into slideshow text in two steps. BuildCustomSlideshowLists
 * walks the grid once and collects the same picture objects into up to three lists with their
 * counts; CustomSlideshowText then wraps the chosen list in a settings block and a pictures block.
 * Both reset the nesting depth that mdlFileFormat keeps between calls, so neither depends on what
 * was written before.
 */
#include "CustomSlideshow.h"

#include "FolderGrid.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

namespace {

// The picture is named by its folder and file name with a backslash between them, whatever the
// platform. The other fields are the same for each picture.
QString PictureObject(const FolderGridRow& row)
{
    using namespace mdlFileFormat;
    QString text = BeginObject(QStringLiteral("Picture"));
    text += FieldLine(QStringLiteral("folderFilename"), row.parentFolder + QLatin1Char('\\') + row.filename);
    text += FieldLine(QStringLiteral("duration"), QStringLiteral("0"));
    text += FieldLine(QStringLiteral("transition"), QStringLiteral("-1"));
    text += FieldLine(QStringLiteral("transitionTime"), QStringLiteral("1500"));
    text += FieldLine(QStringLiteral("transitionRate"), QStringLiteral("0"));
    text += FieldLine(QStringLiteral("backgroundcolor"), QStringLiteral("-1"));
    text += FieldLine(QStringLiteral("facelabels"), QStringLiteral("0"));
    text += EndObject(QStringLiteral("Picture"));
    return text;
}

QString YesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

CustomSlideshowLists BuildCustomSlideshowLists(
    const FolderGrid& grid, const QString& currentFolder, const std::function<void(int, int)>& progress)
{
    CustomSlideshowLists lists;
    mdlFileFormat::ResetDepth();
    bool inSubtree = false;
    int subtreeIndent = 0;
    const int count = grid.RowCount();
    for (int i = 1; i <= count; ++i) {
        // Called before a row is looked at, so skipped rows count too and the last call is (count,
        // count). An empty function must not be called, as std::function would throw.
        if (progress)
            progress(i, count);
        const FolderGridRow& row = grid.Row(i);
        // The folder is matched by its whole name, not as a piece of a path.
        const bool inCurrent = !currentFolder.isEmpty() && row.parentFolder == currentFolder;
        // The subtree starts at the current folder's row and holds the deeper rows after it. From
        // a start at indent 20, rows at 40 and 60 belong to it, and the next row at 20 or less
        // ends it.
        if (row.IsFolder() && inCurrent) {
            inSubtree = true;
            subtreeIndent = row.indent;
        } else if (inSubtree && row.indent <= subtreeIndent) {
            inSubtree = false;
        }
        // This comes after the subtree check because folder rows, though never listed themselves,
        // start and end the subtree.
        if (row.IsFolder() || row.indent == FolderGrid::kHiddenIndent
            || mdlKNVL::GetFileClass(row.filename) != mdlKNVL::FileClass::Picture)
            continue;
        const QString picture = PictureObject(row);
        lists.all += picture;
        ++lists.allCount;
        if (inCurrent) {
            lists.current += picture;
            ++lists.currentCount;
        }
        if (inSubtree) {
            lists.subtree += picture;
            ++lists.subtreeCount;
        }
    }
    return lists;
}

QString CustomOptionCaption(const QString& caption, qint32 count)
{
    return caption + QStringLiteral(" - ") + QString::number(count) + QStringLiteral(" picture")
        + (count != 1 ? QStringLiteral("s") : QString());
}

int CustomSecondsForScroll(int value)
{
    // The scale runs backwards: value 99 gives 1 second and value 0 gives 100. The value isn't
    // limited here.
    return 99 - value + 1;
}

QString CustomSlideshowText(int seconds, bool autoRepeat, bool random, bool displayTitles, const QString& pictures)
{
    using namespace mdlFileFormat;
    ResetDepth();
    QString text = BeginObject(QStringLiteral("Settings"));
    text += FieldLine(QStringLiteral("defaultSlideDuration"), QString::number(seconds));
    text += FieldLine(QStringLiteral("autorepeat"), YesNo(autoRepeat));
    text += FieldLine(QStringLiteral("random"), YesNo(random));
    text += FieldLine(QStringLiteral("displayTitles"), YesNo(displayTitles));
    text += EndObject(QStringLiteral("Settings"));
    text += BeginObject(QStringLiteral("Pictures"));
    // The list goes in as it was built, already made of complete picture objects; an empty one
    // leaves an empty block.
    text += pictures;
    text += EndObject(QStringLiteral("Pictures"));
    return text;
}
