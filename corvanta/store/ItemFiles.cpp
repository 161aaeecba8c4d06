#include "ItemFiles.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

namespace ItemFiles {

namespace {
// The first plain file of the folder whose name is the prefix followed by a
// rest that the test accepts, compared without regard to case.
template <typename Test>
QString FindFirst(const QString& folder, const QString& prefix, Test accept)
{
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.name.size() <= prefix.size() || !e.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (accept(e.name.mid(prefix.size())))
            return e.name;
    }
    return QString();
}

bool Exists(const QString& path) { return cv::fs::Stat(path).kind != cv::fs::Kind::Missing; }
} // namespace

QString SmallThumb(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("THUMBS/") + file + QStringLiteral(".KNVL_SmallThumb.jpg");
}

QString LargeThumb(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("THUMBS/") + file + QStringLiteral(".KNVL_LargeThumb.jpg");
}

QString ImageDesigner(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("ImageDesigner/") + file + QStringLiteral(".fim");
}

QString FindNarration(const QString& folder, const QString& file)
{
    const QString found = FindFirst(folder + QStringLiteral("Sounds"), file + QLatin1Char('.'), [](const QString&) { return true; });
    return found.isEmpty() ? QString() : folder + QStringLiteral("Sounds/") + found;
}

QString FindMovie(const QString& folder, const QString& file)
{
    // "<file>.*.???": any run, a dot and exactly three characters.
    const QString found = FindFirst(folder + QStringLiteral("SlideShowMovies"), file + QLatin1Char('.'),
        [](const QString& rest) { return rest.size() >= 4 && rest[rest.size() - 4] == QLatin1Char('.'); });
    return found.isEmpty() ? QString() : folder + QStringLiteral("SlideShowMovies/") + found;
}

QStringList DestinationPaths(const QString& fromFolder, const QString& file, const QString& toFolder,
    const QString& newName)
{
    QStringList out { toFolder + newName, SmallThumb(toFolder, newName), LargeThumb(toFolder, newName),
        ImageDesigner(toFolder, newName) };
    const QString narration = FindNarration(fromFolder, file);
    if (!narration.isEmpty())
        out << toFolder + QStringLiteral("Sounds/") + newName + QLatin1Char('.') + narration.mid(narration.lastIndexOf(QLatin1Char('.')) + 1);
    const QString movie = FindMovie(fromFolder, file);
    if (!movie.isEmpty())
        out << toFolder + QStringLiteral("SlideShowMovies/") + newName + QLatin1Char('.') + mdlKNVL::GetVideoKind(movie)
                + QLatin1Char('.') + movie.right(3);
    return out;
}

QString FreeName(const QString& fromFolder, const QString& file, const QString& toFolder)
{
    for (int n = 0; n <= 32767; ++n) {
        const QString name = n == 0 ? file : QString::number(n) + file;
        bool free = true;
        for (const QString& path : DestinationPaths(fromFolder, file, toFolder, name))
            if (Exists(path)) {
                free = false;
                break;
            }
        if (free)
            return name;
    }
    return QString();
}

} // namespace ItemFiles
