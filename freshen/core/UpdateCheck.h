#pragma once

#include "InstalledVersion.h"
#include "UpdateList.h"
#include "UpdateSource.h"

#include <QString>

// The steps of one check that need no window: the command line, the
// folders, the update base address, the e-mail question's condition and
// the query with its answer file.
namespace freshen {

enum class RunMode { Manual, Silent, Developer };
// The whole command line, compared unchanged.
RunMode ModeOf(const QString& commandLine);

// The roaming and local data folders and the program folder.
UpdateFolders DefaultFolders();

// The e-mail window is shown once when no address is kept and the user did
// not decline for good.
bool ShouldAskForEmail(const InstalledVersion& version);
QString KeptEmail();

struct QueryResult {
    bool answered = false; // the answer file arrived
    QString answerText;
    QString error;
};

// Sends the query and keeps the answer as "UpdateFile.knvl" in the
// application-data folder (the old one is deleted first).
QueryResult RunUpdateQuery(const QString& queryUrl, const UpdateFolders& folders);

} // namespace freshen
