#pragma once

#include "ParsedRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// Finding things in the current project and among the projects: a file in
// the FILES folders, an item's or a folder's record, the project list, the
// history of projects folders, and a copy that offers a retry.
namespace mdlRaredo {

// The first FILES folder (in listing order) of the current project's Files
// folder that holds fileName with that length in bytes (-5: any length), as
// "FILES00000003/photo.jpg" relative to the Files folder; "" when none does
// or fileName is not a bare file name.
QString FindFileInProject(const QString& fileName, qint32 size);
constexpr qint32 kAnySize = -5;

// The item record of fileName (compared without regard to case) in the
// "Items.knvl" of a FILES folder of the current project (absolute False) or
// of the folder path given (absolute True); an empty record when none.
ParsedRecord GetFilesObject(const QString& folderName, const QString& fileName, bool absolute);
// The folder record named folderName (any case) in the current project's
// "folders.knvl"; an empty record when none.
ParsedRecord GetFolderObject(const QString& folderName);

// A list that the project procedures fill: a combo box or list box of a
// window. The windows library has adapters for its list controls.
class ListControl {
public:
    virtual ~ListControl() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& text) = 0;
    // The index of the entry added last.
    virtual int NewIndex() const = 0;
    virtual void SetItemData(int index, qint32 value) = 0;
    virtual qint32 ItemData(int index) const = 0;
    virtual int ListCount() const = 0;
    virtual QString ItemText(int index) const = 0;
    virtual void SetListIndex(int index) = 0;
};

// Fills the list with the titles of the projects in ProjectState's projects
// folder ("KVP" and five digits, with a "project.knvl"), each with its number
// as item data, and selects the first.
void FillProjectCombo(ListControl& list);

// "folderHistory.txt" in the per-user data folder.
QString ProjectFolderHistoryPath();
// Adds the folders of the history to the combo box, in file order.
void LoadProjectFolderHistory(ListControl& combo);
// Stores the combo box's entries, in list order, as the history.
void SaveProjectFolderHistory(ListControl& combo);

// Copies with ShellCopy, with the busy pointer. When another program holds
// the file, asks Retry or Cancel. True when the copy succeeded.
bool CopyFileWithRetry(const QString& source, const QString& destination);

// A ListControl in memory, for tests and for callers without a window.
class MemoryListControl final : public ListControl {
public:
    void Clear() override;
    void AddItem(const QString& text) override;
    int NewIndex() const override { return m_newIndex; }
    void SetItemData(int index, qint32 value) override;
    qint32 ItemData(int index) const override;
    int ListCount() const override { return static_cast<int>(texts.size()); }
    QString ItemText(int index) const override { return texts.value(index); }
    void SetListIndex(int index) override { listIndex = index; }

    QStringList texts;
    QList<qint32> data;
    int listIndex = -1;

private:
    int m_newIndex = -1;
};

} // namespace mdlRaredo
