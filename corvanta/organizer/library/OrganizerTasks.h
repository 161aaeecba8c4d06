#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The entries of the organizer's two task panels as they are built when the
// window opens: the ids are the contract with the command refreshes and the
// click dispatch, so they live here once.
namespace OrganizerTasks {

struct TaskDef {
    int id;
    QString caption;
    int icon; // 1-based position in the task icon list
    QString toolTip;
};

// Item panel group 1 "Special Options", in display order.
std::vector<TaskDef> SpecialOptions(const QString& appTitle, int audioRecordingFormat);
// Item panel group 2 "Standard Options", in display order.
std::vector<TaskDef> StandardOptions();
// Folder panel group 1 "Folders".
std::vector<TaskDef> FolderTasks();

// The keys of the task icon list, position 1 first (37 entries; an entry
// the panels do not use may have an empty key).
const QStringList& IconKeys();

} // namespace OrganizerTasks
