/*
 * Reads the sound library straight from its folder tree and works out where a newly added sound
 * belongs. Categories lists the sub-folders, SoundsIn the sounds of one of them, and TargetFor
 * joins a checked category and description into a path. Nothing is kept between calls, and no
 * function here creates or copies a file.
 */
#include "SoundLibrary.h"

#include "FileSystem.h"
#include "Module3.h"
#include "mdlKNVL.h"

#include <QDir>

namespace SoundLibrary {

QString LibraryFolder()
{
    // Joined without a separator, so the data folder has to end with "/" itself.
    return Module3::GetDataFolder(2) + QStringLiteral("Sounds/");
}

QStringList Categories(const QString& libraryFolder)
{
    QStringList names;
    const cv::fs::Listing listing = cv::fs::List(libraryFolder, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::Folder)
            names << e.name;
    }
    return names;
}

QList<Sound> SoundsIn(const QString& categoryFolder)
{
    QList<Sound> sounds;
    QString folder = categoryFolder;
    // The paths below are made by plain joining, so the folder is accepted with or without its
    // final "/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind != cv::fs::Kind::File || mdlKNVL::GetFileClass(e.name) != mdlKNVL::FileClass::NativeSound)
            continue;
        // Files that differ only in their extension give entries with the same description; the
        // path tells them apart.
        sounds.append({mdlKNVL::StripExtension(e.name), folder + e.name});
    }
    return sounds;
}

bool IsAcceptableName(const QString& text)
{
    if (text.isEmpty() || text.compare(QStringLiteral("(untitled)"), Qt::CaseInsensitive) == 0)
        return false;
    if (!cv::fs::IsBareName(text) || cv::fs::IsHiddenName(text))
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral(":*?\"<>|\\/").contains(c))
            return false;
    }
    // The comparison with the trimmed text also refuses leading blanks, such as " Rain".
    return !text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char(' ')) && text.trimmed() == text;
}

QString TargetFor(const QString& libraryFolder, const QString& category, const QString& description,
    const QString& soundFile)
{
    if (!IsAcceptableName(category) || !IsAcceptableName(description))
        return QString();
    QString folder = libraryFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // For "Nature", "Rain" and an added "take1.wav" the name becomes "Rain.wav" in the folder
    // "Nature". Without an extension the description stands alone, with no dot after it.
    const QString extension = mdlKNVL::GetExtension(mdlKNVL::GetFileNamePart(soundFile));
    const QString name = extension.isEmpty() ? description : description + QLatin1Char('.') + extension;
    // The extension comes from the added file and has not been through IsAcceptableName, so the
    // joined name is checked again.
    if (!cv::fs::IsBareName(name))
        return QString();
    const QString target = folder + category + QLatin1Char('/') + name;
    // The clean form must still be the category folder's own entry.
    if (QDir::cleanPath(target) != QDir::cleanPath(folder) + QLatin1Char('/') + category + QLatin1Char('/') + name)
        return QString();
    return target;
}

} // namespace SoundLibrary
