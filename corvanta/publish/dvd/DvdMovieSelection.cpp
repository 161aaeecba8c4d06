/*
 * Builds the rows of the DVD movie selection by scanning the disk in two passes, then derives the
 * instruction text and the first current row from them. The first pass of List gathers the
 * slideshow and video items of each FILES folder; the second looks in that folder's
 * SlideShowMovies folder for a disc movie and fills in kind, time and title through the hooks.
 * InstructionText and ChosenRow read only the finished rows, so they need List to have run. Each
 * hook may be left unset.
 */
#include "DvdMovieSelection.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

namespace DvdMovieSelection {

QString KindOfMovie(const QString& movieFileName)
{
    const QString name = movieFileName.toLower();
    if (name.contains(QLatin1String(".svcd.mpg")))
        return QStringLiteral("Super Video CD");
    if (name.contains(QLatin1String(".vcd.mpg")))
        return QStringLiteral("Video CD");
    if (name.contains(QLatin1String(".dvd.mpg")))
        return QStringLiteral("DVD");
    return QStringLiteral("(none)");
}

QList<Row> List(const QString& filesFolder, const Hooks& hooks)
{
    QString files = filesFolder;
    if (!files.endsWith(QLatin1Char('/')))
        files += QLatin1Char('/');
    const auto stop = [&] { return hooks.cancelled && hooks.cancelled(); };
    QStringList folders;
    const cv::fs::Listing top = cv::fs::List(files, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    for (const cv::fs::Entry& e : top.entries) {
        if (e.name.size() == 13 && e.name.startsWith(QLatin1String("FILES"), Qt::CaseInsensitive))
            folders << e.name;
        if (stop())
            return {};
    }
    QList<Row> rows;
    for (const QString& folder : folders) {
        if (stop())
            return {};
        const cv::fs::Listing items = cv::fs::List(files + folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : items.entries) {
            const mdlKNVL::FileClass c = mdlKNVL::GetFileClass(e.name);
            if (c != mdlKNVL::FileClass::Slideshow && c != mdlKNVL::FileClass::Video)
                continue;
            Row row;
            row.title = e.name;
            row.itemPath = files + folder + QLatin1Char('/') + e.name;
            row.movieKey = folder + QLatin1Char('\\') + e.name;
            rows.append(row);
            if (stop())
                return {};
        }
    }
    for (Row& row : rows) {
        // The key is always 13 characters of folder name, one backslash and the file name, because
        // the first pass accepts only 13-character folders; a change to that length must be made
        // here too.
        const QString folder = row.movieKey.left(13);
        const QString fileName = row.movieKey.mid(14);
        const QString movies = files + folder + QStringLiteral("/SlideShowMovies/");
        // The first "<file name>.<anything>.mpg" in listing order; the name is
        // compared as text, so wildcard characters in it match only themselves.
        QString first;
        const QString head = fileName + QLatin1Char('.');
        for (const cv::fs::Entry& e : cv::fs::List(movies, QStringLiteral("*"), cv::fs::ListFlag::Files).entries) {
            // The 4 is the length of ".mpg", so something must stand between the two dots: for
            // "Summer.cslid" the head has 13 characters, "Summer.cslid.DVD.mpg" (20) is taken and
            // "Summer.cslid..mpg" (17) is not.
            if (e.name.size() > head.size() + 4 && e.name.startsWith(head, Qt::CaseInsensitive)
                && e.name.endsWith(QLatin1String(".mpg"), Qt::CaseInsensitive)) {
                first = e.name;
                break;
            }
        }
        row.kind = first.isEmpty() ? QStringLiteral("(none)") : KindOfMovie(first);
        if (!first.isEmpty() && hooks.duration)
            row.time = hooks.duration(movies + first);
        // An empty title keeps the file name that the first pass put in the row.
        const QString title = hooks.title ? hooks.title(folder, fileName) : QString();
        if (!title.isEmpty())
            row.title = title;
    }
    return rows;
}

QString InstructionText(const QList<Row>& rows)
{
    if (rows.isEmpty())
        return kNoSlideshowsText;
    for (const Row& r : rows)
        if (r.IsDvd())
            return kDefaultText;
    return kNoDvdMoviesText;
}

int ChosenRow(const QList<Row>& rows, const QString& fileChosen)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].movieKey == fileChosen)
            return i;
    return -1;
}

} // namespace DvdMovieSelection
