#pragma once

#include "DesktopEntry.h"

#include <QList>
#include <QString>

#include <optional>

// The applications of the desktop and the file types they open, found the
// way the desktop finds them: the .desktop files of the XDG data folders'
// "applications" folders and the mimeapps.list files of the XDG config and
// data folders. Everything is read afresh on each call, so a test can put a
// .desktop file into a temporary XDG folder.
namespace cv {

// Every installed application, each id once (the first folder wins); deleted
// (Hidden) entries and entries whose TryExec program is missing are left out.
QList<DesktopEntry> InstalledApplications();
std::optional<DesktopEntry> FindApplication(const QString& desktopId);

// The file type of a name by its extension alone; "" when the extension is
// unknown.
QString MimeTypeForFileName(const QString& fileName);
// The file type of an existing file, by its name and else its content; ""
// when it is not known.
QString MimeTypeForFile(const QString& path);

// The application that opens the type by default, looking at the type's
// parent types when the type has none of its own.
std::optional<DesktopEntry> DefaultApplicationForType(const QString& mimeType);
// Every application that says it opens the type or one of its parents, the
// default first.
QList<DesktopEntry> ApplicationsForType(const QString& mimeType);

} // namespace cv
