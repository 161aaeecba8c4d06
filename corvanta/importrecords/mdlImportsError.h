#pragma once

#include <QString>

// The procedures every importer program carries: the next numbered project
// folder with its folder record, text cleaning for item records, and the
// importer's own error reporter.
namespace mdlImportsError {

// Makes the next project folder "FILES" + eight digits under the project's
// Files folder and appends its "Folder" record to the folder list. The
// counter is only a starting point: an existing entry of that name is
// skipped, so a folder is never made twice. The record always says
// "default opened" True (opened is not used). Returns the directory name,
// or "" when the failure came before a name was chosen; a failure shows
// "Error creating new folder '<title>': <error>".
QString CreateNewFolder(const QString& projectFolder, const QString& parentName, const QString& title, bool opened);

// The record text CreateNewFolder appends: the object at depth 0, its four
// fields one tab deep, and an empty line after it.
QString FolderRecordText(const QString& name, const QString& title, const QString& parentName);

// Characters 0 to 13 other than TAB, LF and CR become " - "; then the
// blanks at both ends go.
QString StripControlChars(const QString& text);

// "An error occurred in <procedure>." ... as logged and shown.
QString ErrorMessage(int number, const QString& description, const QString& procName, const QString& extraText);

// The per-user "<program file name>.errors.txt".
QString ErrorLogPath();

// Appends the date and time, the message and three empty lines to the error
// log (file errors are ignored) and, unless silent, shows the message with
// the exclamation icon under the program's title.
void LogError(int number, const QString& description, const QString& procName, const QString& extraText, bool silent);

// Makes LogError the reporter of every shared procedure of this process.
void InstallErrorReporter();

} // namespace mdlImportsError
