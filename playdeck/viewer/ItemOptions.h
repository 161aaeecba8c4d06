#pragma once

#include <QString>

#include <functional>

class QWidget;

// The project viewer's "Open" and "Save As..." buttons: the item file (or a
// slideshow's prepared movie) opened in another program, or copied wherever
// the user chooses.
namespace ItemOptions {

// The file that Open and Save As act on: the slideshow's prepared movie when
// the item is a slideshow that has one, else the item file.
QString FileToActOn(const QString& itemPath, bool itemIsSlideshow, const QString& slideshowMovie);

// Sounds, movies and slideshows are opened with every sound of the player
// stopped first.
bool StopsSoundFirst(const QString& path);
// Open: stops all sound when StopsSoundFirst (stopAllSound calls what it is
// given once the sound has faded out), then the desktop's application, the
// readers and their offers (the shared item opening).
void ClickedOpen(const QString& path, const std::function<void(const std::function<void()>&)>& stopAllSound);

// The chooser's file types: "*.<ext>" for the source's own extension, then
// "All Files (*.*)".
QString SaveFilter(const QString& source);

// What became of a save.
enum class Outcome { Cancelled, Refused, Saved, Failed };

// Asks where to save (the save chooser, titled "Save As...", proposing the
// source's name; a name typed without an extension gets the source's),
// asks before replacing an existing file, and copies: the copy goes to a
// temporary file beside the target and takes its name only when complete,
// so a failed copy leaves the target as it was. The source itself is never
// a target. A failure shows "There was a problem saving this item." and the
// reason.
Outcome ClickedSaveAs(const QString& source, QWidget* owner);

} // namespace ItemOptions
