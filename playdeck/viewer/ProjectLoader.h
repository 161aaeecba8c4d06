#pragma once

#include "PackedItemRows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

class FolderGrid;

// What one loading of the project found, for the window to arrange itself.
struct ProjectLoadOutcome {
    bool foldersFileFound = false;
    // The folder list was not whole record text; the folders that could be
    // read loaded all the same.
    bool folderListDamaged = false;
    // A folder row or an item that is not a picture was added: the folder
    // list stays open.
    bool needFolderList = false;
    bool hasItems = false;
    bool hasPictures = false;
    bool itemsHaveFaceLabels = false;
    // Indexed by file class: a counted item of that class was loaded.
    std::array<bool, 21> fileClassesPresent {};
    // Folder item lists that were not whole record text; what could be read
    // of them loaded all the same.
    QStringList damagedItemLists;
    // Item lists whose rows came ready from the pack instead of being parsed.
    int packedRowLists = 0;
    // The step that failed (-1 none) and why.
    int failedStep = -1;
    QString error;
};

// Reads the project's folder list and the folders' item lists (from the
// quick-load pack when the player runs from its disc) into the folder grid.
// Nothing outside the project is read: a folder name that is not "FILES"
// and eight digits, an item file name that is not a bare name, and a pack
// entry named otherwise count as missing.
class ProjectLoader final {
public:
    // projectPath ends with "/"; commandLine is the player's own.
    ProjectLoader(FolderGrid& grid, QString projectPath, QString commandLine);

    // Reads "Files/masteritems.cvx" once, when the player started without a
    // command line (or with the developer word). Entries before a fault in
    // the pack stay; the other folders read their own lists. The rows that
    // publishing adds as the pack's last entry spare parsing the lists they
    // fit.
    void PopulateQuickLoad();
    // The folder's item list text: the pack's entry (name in any case), else
    // the folder's "Items.knvl", else "".
    QString GetItemsFile(const QString& folderName) const;
    // One row per item of the folder, at the indent; dontCount keeps the
    // items out of the file classes present.
    void AddItemsToFolder(const QString& folderName, int indent, bool dontCount);

    // Steps 0-9 of a loading: folderToOpen is "(root)" or a folder's name.
    // progress gets (i, count) for each entry of the folder list.
    ProjectLoadOutcome Load(const QString& folderToOpen, const std::function<void(int, int)>& progress = {});

    const QHash<QString, QString>& QuickLoadItems() const { return m_quickLoadItems; }

    // The row whose key is the record's "folderFilename"; -1 for none.
    static int FindIndexInGrid(const FolderGrid& grid, const QString& recordText);

private:
    QString FilesPath() const;
    // The packed rows of the folder's list; null when the list is parsed.
    const PackedItemList* PackedRows(const QString& folderName) const;
    void AddItemRow(const QString& folderName, const QString& fileName, QString title, QString body, bool faceLabel,
        int indent, bool dontCount);
    // mdlKNVL::GetFileClass, asked once per extension a loading meets.
    int FileClassOf(const QString& fileName);

    FolderGrid& m_grid;
    QString m_projectPath;
    QString m_commandLine;
    QHash<QString, QString> m_quickLoadItems; // upper-cased entry name -> text
    QHash<QString, PackedItemList> m_quickLoadRows; // the same keys, lists that fit their rows
    bool m_quickLoadRead = false;
    QList<std::pair<QString, int>> m_fileClasses; // extension as written -> class
    qsizetype m_packedItemCount = 0;
    ProjectLoadOutcome m_outcome;
};
