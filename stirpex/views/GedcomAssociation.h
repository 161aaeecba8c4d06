#pragma once

#include <QString>

// The desktop association that makes the viewer open GEDCOM files on a
// double-click, for this user only: a desktop entry in
// $XDG_DATA_HOME/applications, the default application for the GEDCOM type
// in $XDG_CONFIG_HOME/mimeapps.list and, when the desktop's MIME database
// does not know ".ged", a type of our own in $XDG_DATA_HOME/mime.
namespace sx {

QString ViewerDesktopFileName(); // "stirpexlite.desktop"
// The type the MIME database gives "*.ged", else our own "text/x-gedcom".
QString GedcomMimeType();
// The user's default application for that type is the viewer.
bool IsDefaultGedcomViewer();
// The Exec value for a program path: quoted and escaped as desktop entries
// want it, followed by " %f"; empty for a path that cannot be written so.
QString DesktopExecLine(const QString& programPath);
// Writes the association; false (and nothing half-written over the user's
// files) when the program path is empty or a file cannot be written.
bool RegisterGedcomViewer(const QString& programPath, QString* error = nullptr);

} // namespace sx
