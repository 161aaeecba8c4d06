#pragma once

#include <QString>

// The current project and its record "project.knvl": making a new project,
// making a project current, and editing a project's details.
namespace mdlRaredo {

// Asks for the details of a new project, takes the next free number (after
// the setting "KVP"), makes its folders and record and makes it current.
// True when the new project is current; False when the user cancelled or a
// step failed, and then the previous project is still current (number,
// texts, the main window and "LastOpenProject").
bool NewProject(bool showImportNote);

// Makes project n current: the lock test (skipped for the current project),
// the old-format question, the record (brought up to date once), the size,
// the main window, "LastOpenProject", the old-format conversion, the lock.
// True when n is now current. On a refusal or an error everything stays on
// the previous project, which keeps its lock.
bool SetProject(qint32 projectNumber);

// Lets the user change the details buffer of ProjectState (DetailsTitle,
// DetailsNotes, DetailsAuthor) and rewrites DetailsFile with them. False
// when cancelled (nothing changed). An error to write the record is raised
// as cv::RaisedError for the calling command to report; the buffer then
// holds the new texts already.
bool EditProjectDetails();

// "2.3.87": the running program's version as the record stores it.
QString ProgramVersionText();
// The record's version field: the application title and " version".
QString VersionFieldName();
// The record text: title, author, notes and the version, at depth 0.
QString ProjectRecordText(const QString& title, const QString& author, const QString& notes);
// Replaces the record file with exactly that text (read-only cleared
// first). Raises cv::RaisedError when it cannot be written; the old file
// stays whole then.
void WriteProjectRecord(const QString& path, const QString& title, const QString& author, const QString& notes);
// What the user is told once when a project's record was damaged (keptPath:
// where its bytes were kept, "" when they could not be).
QString DamagedRecordMessage(qint32 projectNumber, const QString& recordPath, const QString& keptPath);
// An empty version, or one from 1.x or 2.0.x other than the running
// program's own: written by an older program.
bool IsOutdatedRecordVersion(const QString& version);

} // namespace mdlRaredo
