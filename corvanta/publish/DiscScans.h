#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The two scans of the DVD-player discs: the slideshows and videos with the
// disc movie prepared for each, and the project's JPEG pictures.
namespace DiscScans {

// Answers False to stop the scan (the window is closing); the caller lets
// waiting messages through in it.
using KeepGoing = std::function<bool()>;
using DurationText = std::function<QString(const QString& moviePath)>;

struct MovieRow {
    QString slideshow; // the item's title (its file name until a movie is found)
    QString movie; // "Video CD", "Super Video CD", "DVD" or "(none)"
    QString time; // "m:ss" or ""
    QString movieFilename; // the movie's full path or ""
    QString itemPath; // the item file's full path
    bool grey = false; // no movie of the three kinds
};
inline const QString kNone = QStringLiteral("(none)");

// The FILES folders ("FILES" and eight digits, exactly in capitals) of the
// Files folder, each ending with "/".
QStringList ItemFolders(const QString& filesFolder, const KeepGoing& keepGoing = {});

// "Super Video CD", "Video CD", "DVD" or "(none)" for a movie file's name.
QString MovieKind(const QString& movieFileName);

// Every slideshow and video item with the first disc movie found for it.
QList<MovieRow> ScanSlideshows(
    const QString& filesFolder, const DurationText& duration, const KeepGoing& keepGoing = {});

// Label12 for the rows found.
QString SlideshowMessage(const QList<MovieRow>& rows);
// Next may hand the row over: it has a movie with a known length.
bool RowCanBurn(const MovieRow& row);

struct JpegScan {
    QStringList files; // full paths, in the order found
    qint64 count = 0;
    qint64 bytes = 0;
    bool cancelled = false;
};

// The pictures named "*.jpg" or "*.jpeg" (any case) directly in the FILES
// folders; the thumbnails in THUMBS are never taken. found is called after
// each picture.
JpegScan ScanJpegs(const QString& filesFolder, const std::function<void(const JpegScan&)>& found = {},
    const KeepGoing& keepGoing = {});

} // namespace DiscScans
