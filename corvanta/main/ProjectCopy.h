#pragma once

#include <QString>

#include <functional>

// Making a new project of the listed projects folder by copying a whole
// project folder: Duplicate (the copy's title marked "Copy of "), and Import
// from a published disc or from a project chosen in another folder. The copy
// takes the next free number of the counter "KVP"; the current project stays
// current and keeps its lock.
namespace mdlProjects {

struct CopyOptions {
    bool copyOfInTitle = false;
    // A disc's files are read-only; the copy gets its owner's write
    // permission on every folder and file, or nothing could be added to it.
    bool makeWritable = false;
};

struct CopyOutcome {
    bool ok = false; // False after an error (reported); True also after a cancel
    qint32 number = 0; // the new project's number, 0 when none was taken
    QString newFolder; // ends with "/"
};

// Copies fromFolder (a "/" is added when missing) into a new project of
// listedFolder. Cancelling the copy leaves what was copied so far.
CopyOutcome CopyProject(const QString& listedFolder, const QString& fromFolder, const CopyOptions& options);

// The record text with its top-level title marked "Copy of ": only a line
// "title &{" at the start of a line (depth 0) counts, the first one; the
// title of a sub-object and a "subtitle" stay as they are.
QString MarkCopyTitle(const QString& recordText);

// Duplicate: asks "Make a copy of ...?" and copies project n of the listed
// folder with its title marked.
bool DuplicateProject(const QString& listedFolder, qint32 number, const QString& title);

// The title of the project at a disc's root (ending with "/"): the record's
// title, else the TITLE line of the old information file. False when the
// disc holds no project, or its record has an empty title.
bool DiscProjectTitle(const QString& discRoot, QString& title);

// The import's trace texts "cmdImport 1" .. "cmdImport 13" go here; the
// windows install the debug message boxes.
std::function<void(const QString& text)>& ImportTraceHook();

// Import: offers each mounted disc that holds a project, in drive order;
// Yes copies it. When every offer was declined or none was made, the chooser
// runs (it answers a project folder, or "" for nothing) and its project is
// copied. True when a copy was made or begun.
bool ImportProject(const QString& listedFolder, const std::function<QString()>& chooser);

} // namespace mdlProjects
