#pragma once

#include <QString>
#include <QStringList>

// Deleting a project of the listed projects folder for good.
namespace mdlProjects {

enum class DeleteOutcome {
    NotAsked, // the user answered No
    InUse, // another program holds the project's lock: nothing deleted
    Deleted,
    Partial, // some files could not be deleted (the user was told which)
};

// Asks "Delete entire project '...' forever?", then deletes project n of the
// listed folder with everything in it, read-only files too. This program's
// own lock on the project is given up only for the deletion and taken back
// when another program holds the project. A link inside the folder is
// removed as a link; nothing outside the folder is touched. When the current
// project was deleted there is no current project afterwards.
DeleteOutcome DeleteProject(const QString& listedFolder, qint32 number, const QString& title);

// The files (and empty folders) left below the folder, relative to it, in
// listing order; at most `limit` of them.
QStringList RemainingEntries(const QString& folder, int limit);

} // namespace mdlProjects
