/*
 * Walks the item folders of a project twice over for different ends: once for slideshows and
 * videos with their prepared disc movies, once for JPEG pictures. Both scans take their folders
 * from ItemFolders and ask keepGoing between steps, so a stop hands back what was gathered so far.
 * SlideshowMessage and RowCanBurn then judge the finished rows by their movie and time fields.
 */
#include "DiscScans.h"

#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoLookup.h"

namespace DiscScans {

namespace {

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('/');
    return folder;
}

bool Going(const KeepGoing& keepGoing)
{
    // An empty function counts as "go on", which lets callers leave the argument out.
    return !keepGoing || keepGoing();
}

bool IsItemFolderName(const QString& name)
{
    // "FILES00000001" has 13 characters. The comparison heeds case, so "files00000001" is passed
    // over.
    if (name.size() != 13 || !name.startsWith(QLatin1String("FILES")))
        return false;
    return true;
}

} // namespace

QStringList ItemFolders(const QString& filesFolder, const KeepGoing& keepGoing)
{
    const QString files = WithSlash(filesFolder);
    const cv::fs::Listing listing = cv::fs::List(files, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    QStringList folders;
    for (const cv::fs::Entry& e : listing.entries) {
        if (IsItemFolderName(e.name) && !e.isLink)
            folders << listing.folder + QLatin1Char('/') + e.name + QLatin1Char('/');
        // Asked after the entry is handled, so a stop returns a list that may be partial but holds
        // whole paths.
        if (!Going(keepGoing))
            break;
    }
    return folders;
}

QString MovieKind(const QString& movieFileName)
{
    const QString lower = movieFileName.toLower();
    // The leading dot keeps the kinds apart: "trip.svcd.mpg" does not contain ".vcd.mpg".
    if (lower.contains(QLatin1String(".svcd.mpg")))
        return QStringLiteral("Super Video CD");
    if (lower.contains(QLatin1String(".vcd.mpg")))
        return QStringLiteral("Video CD");
    if (lower.contains(QLatin1String(".dvd.mpg")))
        return QStringLiteral("DVD");
    return kNone;
}

// Works in two passes: the first collects the items, the second looks up the movie of each.
// keepGoing is asked only in the first, and a stop there returns rows whose time is still empty,
// which RowCanBurn refuses.
QList<MovieRow> ScanSlideshows(const QString& filesFolder, const DurationText& duration, const KeepGoing& keepGoing)
{
    QList<MovieRow> rows;
    const QStringList folders = ItemFolders(filesFolder, keepGoing);
    for (const QString& folder : folders) {
        if (!Going(keepGoing))
            return rows;
        const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*.*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : listing.entries) {
            const mdlKNVL::FileClass kind = mdlKNVL::GetFileClass(e.name);
            if (kind == mdlKNVL::FileClass::Slideshow || kind == mdlKNVL::FileClass::Video) {
                MovieRow row;
                row.slideshow = e.name;
                row.itemPath = folder + e.name;
                rows << row;
            }
            if (!Going(keepGoing))
                return rows;
        }
    }
    for (MovieRow& row : rows) {
        const QString folder = mdlKNVL::GetFolderPart(row.itemPath);
        const QString name = mdlKNVL::GetFileNamePart(row.itemPath);
        // The movie's name is the item's full file name plus a kind, so an item "Trip.abc" is
        // matched by "Trip.abc.dvd.mpg" in the SlideShowMovies folder beside it.
        const cv::fs::Listing movies = cv::fs::List(
            folder + QStringLiteral("SlideShowMovies/"), name + QStringLiteral(".*.mpg"), cv::fs::ListFlag::Files);
        row.movie = kNone;
        row.grey = true;
        // Such a row keeps the file name as its title, an empty time and an empty movieFilename.
        if (!movies.ok || movies.entries.isEmpty())
            continue;
        // Only the first entry listed counts. If its name shows none of the three kinds, the row
        // stays grey with "(none)", yet its path, time and title are still filled in.
        const QString movieName = movies.entries.first().name;
        row.movie = MovieKind(movieName);
        row.grey = row.movie == kNone;
        row.movieFilename = movies.folder + QLatin1Char('/') + movieName;
        row.time = duration ? duration(row.movieFilename) : QString();
        row.slideshow = mdlFileFormat::GetField(
            mdlRaredo::GetFilesObject(folder, name, true), QStringLiteral("title"), name);
    }
    return rows;
}

QString SlideshowMessage(const QList<MovieRow>& rows)
{
    if (rows.isEmpty())
        return QStringLiteral(
            "No slideshows were found in your project.  To create a slideshow, go into the Project Builder from the "
            "main menu, add your pictures and sound into your project, and then click the \"Slideshow\" icon at the "
            "top of the window.");
    // One row with a movie is enough for the "Select" text; the last message needs every row to be
    // "(none)".
    for (const MovieRow& row : rows)
        if (row.movie != kNone)
            return QStringLiteral("Select your slideshow movie below and click \"Next\".");
    return QStringLiteral("You must first generate a movie from your slideshow.  Go into your slideshow and click the "
                          "\"Movie\" tab in the lower right corner.");
}

bool RowCanBurn(const MovieRow& row)
{
    // A "(none)" row never hands a movie over, whatever its length.
    return !row.time.isEmpty() && row.movie != kNone;
}

JpegScan ScanJpegs(const QString& filesFolder, const std::function<void(const JpegScan&)>& found, const KeepGoing& keepGoing)
{
    JpegScan scan;
    const QStringList folders = ItemFolders(filesFolder, keepGoing);
    for (const QString& folder : folders) {
        if (!Going(keepGoing)) {
            scan.cancelled = true;
            return scan;
        }
        const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : listing.entries) {
            const QString upper = e.name.toUpper();
            // The size tests demand a name before the extension, so a file called just ".jpg" is
            // not taken.
            const bool jpeg = (upper.endsWith(QLatin1String(".JPG")) && upper.size() > 4)
                || (upper.endsWith(QLatin1String(".JPEG")) && upper.size() > 5);
            if (!jpeg || e.kind != cv::fs::Kind::File)
                continue;
            scan.files << folder + e.name;
            ++scan.count;
            scan.bytes += e.size;
            // The callback gets the running totals with this picture already counted, not the
            // picture alone.
            if (found)
                found(scan);
            // A stop here keeps the picture just added, so files, count and bytes still agree in
            // the cancelled result.
            if (!Going(keepGoing)) {
                scan.cancelled = true;
                return scan;
            }
        }
    }
    return scan;
}

} // namespace DiscScans
