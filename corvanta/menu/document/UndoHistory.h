#pragma once

#include "MenuPage.h"
#include "PageHost.h"
#include "PageSectionReaders.h"
#include "mdlRaredoPageRecords.h"

#include <QString>
#include <QStringList>

#include <functional>

// The designer's undo history while its window is open: one snapshot a
// change (the working folder's listing, the object list's row and the page
// text), oldest first, and the undo store, a numbered level folder a
// snapshot inside the working folder, to which a change moves the working
// files it is about to overwrite or delete. One undo step moves those files
// back and makes the live page equal to the snapshot before the last change,
// object by object: what only moved is moved, what changed is rendered
// again, what is missing is made and what is new is deleted.
namespace cv::menu {

class UndoHistory final {
public:
    UndoHistory(MenuPage& page, PageHost& host);

    // The snapshots, oldest first, and their keys ("ID" and a number that
    // only ever rises).
    QStringList PaintUndo;
    QStringList PaintUndoKeys;
    qint64 undoID = 0;

    // The Options menu's "&Undo" item.
    QString MenuCaption = QStringLiteral("&Undo");
    bool MenuEnabled = false;

    // What the rebuild asks of the designer around it; unset ones are skipped.
    std::function<int()> objectListRow; // the object list's current row
    std::function<void(int)> setObjectListRow; // makes a row current (selecting its object)
    std::function<void()> setHighlight; // the selection frame follows the selection
    std::function<void()> loadSettingsPanel; // the property panel shows the selection
    std::function<void()> menuChanged; // MenuCaption or MenuEnabled changed

    // The undo store, inside the working folder (ends with "/").
    static QString UndoStore();

    // Takes a snapshot of the page as it stands (nothing while it loads).
    void SaveUndoPoint();
    // Moves a working file (a name in the working folder) into the level
    // folder of the current state before a change overwrites or deletes it.
    void SaveInUndoStep(const QString& theFilename);
    // One step back; nothing with fewer than two snapshots. A level file
    // that cannot be moved back is reported and the history stays as it was.
    void mnuUndo_Click();
    // Makes the live page equal to the snapshot.
    void UndoToThisState(const QString& s);
    // Moves the control to the position sub-section's place (pixels); true
    // when its size changed, so the object must be rendered again.
    bool UndoPositionIfNecessary(const QString& positionString, CanvasControl& control) const;
    // Renders the object again from its record and working files.
    void ReloadObject(FrontPageItemType kind, int index);
    // Removes the undo store with everything in it; the history stays.
    void DeleteUndoHistoryFiles();
    // Empties the history and the store (the designer window opens or closes).
    void Reset();

private:
    bool RestoreAnyDeletedFiles(qint64 theID);
    void ApplySection(
        const QString& name, const QString& body, const mdlRaredo::FileListing& snapshotFiles, QStringList& beforeList);
    void RebuildWholePage(const ParsedRecord& snapshot);
    void UpdateMenu();
    bool FileChanged(const mdlRaredo::FileListing& snapshotFiles, const QString& name) const;

    MenuPage& m_page;
    PageHost& m_host;
    PageSectionReaders m_readers;
    mdlRaredo::FileListing m_currentFileData;
};

} // namespace cv::menu
