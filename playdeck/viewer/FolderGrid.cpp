/*
 * Keeps the viewer's folder list as flat rows, numbered from 1, whose indents alone say what lies
 * below what. A press, double click or arrow key first changes a folder's icons and then walks the
 * rows below it to work out again which are shown. The revision number goes up with each change
 * made here to the rows, their icons or their visibility, so a user of the grid can tell that its
 * copy is out of date.
 */
#include "FolderGrid.h"

#include "mdlKNVL.h"

#include <vector>

// A number outside the grid gives a shared empty row instead of failing. A reference to a real row
// is no longer valid once rows are added or cleared.
const FolderGridRow& FolderGrid::Row(int row) const
{
    static const FolderGridRow empty;
    return IsRow(row) ? m_rows[row - 1] : empty;
}

// Returns the new row's number, or 0 when its key is already taken; the grid is then unchanged.
// Rows without a key are always added and can't be found by ParentIndex.
int FolderGrid::AddRow(FolderGridRow row)
{
    const int number = RowCount() + 1;
    if (!row.key.isEmpty()) {
        // One look-up: a new key gets 0, which no row has.
        int& slot = m_keys[row.key];
        if (slot != 0)
            return 0;
        slot = number;
    }
    m_rows.append(std::move(row));
    ++m_revision;
    return number;
}

void FolderGrid::Reserve(int rows)
{
    if (rows <= RowCount())
        return;
    m_rows.reserve(rows);
    m_keys.reserve(rows);
}

void FolderGrid::Clear()
{
    m_rows.clear();
    m_keys.clear();
    m_currentRow = 0;
    // The revision goes on counting instead of starting over, so an emptied and refilled grid
    // can't show an earlier number again.
    ++m_revision;
}

int FolderGrid::ParentIndex(const QString& key) const
{
    // An unknown key gives -1, unlike the 0 with which AddRow refuses a row.
    return m_keys.value(key, -1);
}

bool FolderGrid::IsOpenFolder(int row) const
{
    return IsRow(row) && Row(row).IsFolder() && Row(row).icon == QLatin1String("folderOpen");
}

// Changes only the folder's own icons. The rows below keep their visibility until ExpandFolder is
// called, so callers do both in this order.
void FolderGrid::ShowFolderExpanded(int row, bool expanded)
{
    if (!IsRow(row))
        return;
    FolderGridRow& r = At(row);
    r.icon = expanded ? QStringLiteral("folderOpen") : QStringLiteral("folderClosed");
    r.expander = expanded ? QStringLiteral("minus") : QStringLiteral("plus");
    ++m_revision;
}

void FolderGrid::SetVisible(int row, bool visible)
{
    FolderGridRow& r = At(row);
    if (r.visible != visible) {
        r.visible = visible;
        ++m_revision;
    }
}

// The walk below a folder row, without recursion (a deep folder list must not
// exhaust the stack): each open folder on the way pushes its own state. A
// folder's rows are shown only while it is open and its own row is shown.
int FolderGrid::WalkFolder(int row)
{
    struct Level {
        bool open;
        int childIndent;
    };
    std::vector<Level> levels;
    levels.push_back({IsOpenFolder(row) && Row(row).visible, Row(row).indent + kLevelIndent});
    int at = row + 1;
    const int count = RowCount();
    while (!levels.empty()) {
        const Level level = levels.back();
        // Past the last row the remaining levels are closed one after the other, which ends the
        // loop.
        if (at > count) {
            levels.pop_back();
            continue;
        }
        const FolderGridRow& r = Row(at);
        // The row lies outside this folder. It isn't used up here but compared again with the
        // level above, so a row two levels further out closes two levels first.
        if (r.indent != kHiddenIndent && r.indent < level.childIndent) {
            levels.pop_back();
            continue;
        }
        if (r.indent == kHiddenIndent)
            SetVisible(at, false);
        else if (r.indent == level.childIndent)
            SetVisible(at, level.open);
        // The folder's own visibility was settled just above. An open folder inside a closed one
        // is hidden, so its level counts as closed and its rows are hidden too.
        if (Row(at).IsFolder())
            levels.push_back({IsOpenFolder(at) && Row(at).visible, Row(at).indent + kLevelIndent});
        ++at;
    }
    return at;
}

int FolderGrid::ExpandFolder(int row)
{
    if (!IsRow(row))
        return row;
    // The walk returns the first row after the folder's contents, so this is the last row inside:
    // a folder at row 4 with rows 5 to 7 gives 7, an empty one gives 4.
    return WalkFolder(row) - 1;
}

void FolderGrid::FixAllVisibleStuff()
{
    int at = 1;
    while (at <= RowCount()) {
        // The walk reads the folder's own visible flag, so it must be set first. WalkFolder then
        // returns a row past the whole folder, and only outermost rows get here.
        SetVisible(at, Row(at).indent != kHiddenIndent);
        if (Row(at).IsFolder())
            at = WalkFolder(at);
        else
            ++at;
    }
}

bool FolderGrid::PressRow(int row, int x)
{
    if (!IsRow(row) || !Row(row).IsFolder())
        return false;
    // A closed folder opens wherever its row is pressed. An open one closes only when the press
    // falls strictly between the edges of its expander.
    if (!IsOpenFolder(row)) {
        ShowFolderExpanded(row, true);
    } else {
        const int indent = Row(row).indent;
        if (Row(row).expander != QLatin1String("minus") || !(x > indent && x < indent + kExpanderWidth))
            return false;
        ShowFolderExpanded(row, false);
    }
    ExpandFolder(row);
    return true;
}

bool FolderGrid::DoubleClickRow(int row)
{
    if (!IsRow(row) || !Row(row).IsFolder())
        return false;
    ShowFolderExpanded(row, !IsOpenFolder(row));
    ExpandFolder(row);
    return true;
}

bool FolderGrid::ArrowKey(int row, bool right)
{
    // Right opens and left closes; a folder already in that state reports false, so the caller
    // knows nothing was changed.
    if (!IsRow(row) || !Row(row).IsFolder() || IsOpenFolder(row) == right)
        return false;
    ShowFolderExpanded(row, right);
    ExpandFolder(row);
    return true;
}

QList<int> FolderGrid::VisibleRows() const
{
    QList<int> rows;
    for (int i = 1; i <= RowCount(); ++i)
        if (m_rows[i - 1].visible)
            rows.append(i);
    return rows;
}

QString FolderGrid::FileTypeImageKey(const QString& fileName)
{
    return ImageKeyOfClass(int(mdlKNVL::GetFileClass(fileName)));
}

QString FolderGrid::ImageKeyOfClass(int fileClass)
{
    // A number that matches no class listed here gets the plain "file" picture.
    switch (mdlKNVL::FileClass(fileClass)) {
    case mdlKNVL::FileClass::Picture:
        return QStringLiteral("picture");
    case mdlKNVL::FileClass::Document:
    case mdlKNVL::FileClass::TextDocument:
        return QStringLiteral("document");
    case mdlKNVL::FileClass::OtherSound:
    case mdlKNVL::FileClass::NativeSound:
        return QStringLiteral("sound");
    case mdlKNVL::FileClass::Video:
        return QStringLiteral("video");
    case mdlKNVL::FileClass::GenealogyFile:
        return QStringLiteral("genealogy");
    case mdlKNVL::FileClass::Slideshow:
        return QStringLiteral("slideshow");
    default:
        return QStringLiteral("file");
    }
}
