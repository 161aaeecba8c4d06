#pragma once

#include <QString>
#include <QStringList>

// The update checker's own builds of two file helpers: both stay silent, as
// nothing in the update checker tests their outcome.
namespace freshen {

// Replaces the file with the text and CR LF (the old file stays whole until
// the new one is complete; a read-only file is replaced too). False when it
// could not be written; nothing is reported.
bool SaveFile(const QString& path, const QString& text);

// Lists the folder's plain files (hidden ones left out) into two parallel
// lists: the folder with "/" in folders, the name in files. The folder is
// used as given. With recurse, subfolders are walked too; with
// skipPrjFiles, a top-level subfolder whose path ends in "/PRJFILES" (any
// case) is skipped, deeper ones are not.
void BuildFileCollection(const QString& folder, QStringList& folders, QStringList& files, bool recurse,
    bool skipPrjFiles);

} // namespace freshen
