#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The files through which a second start hands its command line to the
// running program ("sendTo.dat", "launchCVImport.dat", "Import.Brinmoor" ...).
namespace cv {

// The program's arguments as one line, as the hand-off files keep it: joined
// by single blanks, an argument that is empty or holds a blank or a tab put
// in double quotes, so that a reader can split the line again at the blanks
// outside quotes.
QString JoinCommandLine(const QStringList& arguments);

// A hand-off file is taken only from the user: a regular file, not a link,
// owned by the user running this program. Anyone else's file is ignored.
bool IsOwnHandOffFile(const QString& path);

// The text of a hand-off file that passes IsOwnHandOffFile (checked on the
// file actually read); nullopt when it is missing, foreign or unreadable.
std::optional<QString> ReadHandOffFile(const QString& path);

} // namespace cv
