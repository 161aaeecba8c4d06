#pragma once

#include <QString>
#include <QStringList>

// An item's satellite files, all named after the main file's whole name
// (extension included) inside the item's folder directory. The name is
// taken literally: "a*.jpg" finds only "a*.jpg"'s own narration, never a
// file of another item that a wildcard would match.
namespace ItemFiles {

// folder ends with "/".
QString SmallThumb(const QString& folder, const QString& file);
QString LargeThumb(const QString& folder, const QString& file);
QString ImageDesigner(const QString& folder, const QString& file);
// The first narration "Sounds/<file>.<x>" (by name order), empty for none.
QString FindNarration(const QString& folder, const QString& file);
// The first prepared movie "SlideShowMovies/<file>.<anything>.<3 chars>",
// empty for none.
QString FindMovie(const QString& folder, const QString& file);

// The paths a new name takes in a destination for the satellites found in
// the source (the main file first); narration and movie only when found.
QStringList DestinationPaths(const QString& fromFolder, const QString& file, const QString& toFolder,
    const QString& newName);

// The name a copied or moved item gets in the destination: its own when
// free, else 1<file>, 2<file>, ... up to 32767, free for the main file and
// every satellite it takes along. Empty when none is free.
QString FreeName(const QString& fromFolder, const QString& file, const QString& toFolder);

} // namespace ItemFiles
