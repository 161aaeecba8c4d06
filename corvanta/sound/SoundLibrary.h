#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sound library on disk: the folder "Sounds/" in the local data folder,
// one sub-folder per category, one sound file per entry named by its
// description. There is no index: the folder tree is the whole library.
namespace SoundLibrary {

// The library folder, ending with "/".
QString LibraryFolder();

// The category names: the library folder's sub-folders (hidden ones
// excepted) in listing order; none for a missing folder.
QStringList Categories(const QString& libraryFolder);

struct Sound {
    QString description; // the file name without its last extension
    QString path; // full path
};
// The sounds of a category folder: its files of the project's own sound
// formats, in listing order. Other files and sub-folders are not listed.
QList<Sound> SoundsIn(const QString& categoryFolder);

// A category or description the user typed: one bare name, without a
// separator, "." or "..", control characters or the characters a file name
// on the project's home systems cannot hold (:*?"<>|), and not ending in a
// dot or a blank. "(untitled)" and empty texts are no names.
bool IsAcceptableName(const QString& text);

// Where a sound added under category and description goes: the library
// folder, the category, "/", the description, "." and the added file's
// extension. Empty when either name is not acceptable or the result would not
// lie directly inside the category folder.
QString TargetFor(const QString& libraryFolder, const QString& category, const QString& description,
    const QString& soundFile);

} // namespace SoundLibrary
