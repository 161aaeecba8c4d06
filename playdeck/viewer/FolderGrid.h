#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One row of the viewer's folder grid: a folder or an item. The four columns
// are "main" (the title, the only one shown), "data" ("FOLDER" for a folder,
// else the item's whole record body), "parentFolder" (a folder's own
// directory name, an item's folder) and "filename" (an item's file name).
struct FolderGridRow {
    QString key; // "FOLDER_" + directory name, or folder + "\" + file name
    QString main;
    QString data;
    QString parentFolder;
    QString filename;
    int indent = 0; // pixels: 20 a level; -5 marks a row that is never shown
    QString expander; // "plus", "minus" or "blank"
    QString icon; // a key of the folder icon list
    int heightPx = 0; // 28 for a folder row; 0 the grid's default
    bool visible = true;

    bool IsFolder() const { return data == QLatin1String("FOLDER"); }
};

// The viewer's model of the project's contents: every look-up of a folder or
// an item goes through its rows, their keys and columns. Rows are numbered
// from 1 and only ever appended; a folder's sub-tree is the run of rows after
// it whose indent is greater than its own.
class FolderGrid final {
public:
    static constexpr int kHiddenIndent = -5;
    static constexpr int kLevelIndent = 20;
    static constexpr int kFolderRowHeight = 28;
    // A press this far right of a row's indent is on its plus or minus sign.
    static constexpr int kExpanderWidth = 24;

    int RowCount() const { return int(m_rows.size()); }
    // Rows 1..RowCount; any other number is refused with an empty row.
    const FolderGridRow& Row(int row) const;
    bool IsRow(int row) const { return row >= 1 && row <= RowCount(); }
    // Appends the row; 0 when its key is taken already (nothing added).
    int AddRow(FolderGridRow row);
    // Room for this many rows in all, when a loading knows it beforehand.
    void Reserve(int rows);
    void Clear();

    // The row with this key (exact), -1 when there is none.
    int ParentIndex(const QString& key) const;

    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = IsRow(row) ? row : 0; }

    // A folder is open exactly when its icon is "folderOpen".
    bool IsOpenFolder(int row) const;
    void ShowFolderExpanded(int row, bool expanded);
    // Makes the rows below the folder agree with its open state; returns
    // the last row of its sub-tree (the row itself when it has none).
    int ExpandFolder(int row);
    // Every row shown unless its indent is -5, then each folder's state
    // applied to the rows below it.
    void FixAllVisibleStuff();

    // The user's ways of opening and closing a folder. Each answers whether
    // the folder changed; a folder that changed has had ExpandFolder.
    // A press opens a closed folder anywhere on its row, and closes an open
    // one only on its minus sign (indent < x < indent + 24).
    bool PressRow(int row, int x);
    bool DoubleClickRow(int row);
    // Right arrow opens a closed folder, Left arrow closes an open one.
    bool ArrowKey(int row, bool right);

    // The rows shown, in order.
    QList<int> VisibleRows() const;
    // Grows on every change of a row's visibility or look, for views.
    quint64 Revision() const { return m_revision; }

    // The icon key of a file's class.
    static QString FileTypeImageKey(const QString& fileName);
    // The same for a class already known (an mdlKNVL::FileClass).
    static QString ImageKeyOfClass(int fileClass);

private:
    FolderGridRow& At(int row) { return m_rows[row - 1]; }
    int WalkFolder(int row);
    void SetVisible(int row, bool visible);

    QList<FolderGridRow> m_rows;
    QHash<QString, int> m_keys;
    int m_currentRow = 0;
    quint64 m_revision = 0;
};
