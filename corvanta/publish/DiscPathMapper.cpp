/*
 * Turns a source folder into its place on the disc by comparing it with four root folders. The
 * constructor brings those roots into canonical form once; Map and IsLeftOut do the same for the
 * folder they are given and hand it to MapCanonical and IsLeftOutCanonical, which only compare
 * text. A caller with many files in one folder can therefore call Canonical once and use those two
 * directly.
 */
#include "DiscPathMapper.h"

#include "FileSystem.h"

#include <QDir>

namespace {

// Names that start the player from the disc root.
bool IsRootStartFile(const QString& fileName)
{
    const QString upper = fileName.toUpper();
    return upper == QLatin1String("AUTORUN.INF") || upper == QLatin1String("AUTORUN.SH")
        || upper == QLatin1String("ELEVATE.VBS") || upper == QLatin1String("ELEVATE.CMD");
}

} // namespace

DiscPathMapper::DiscPathMapper(const QString& projectFolder, const QString& localDataFolder)
    : m_project(Canonical(projectFolder))
    , m_player(Canonical(Canonical(localDataFolder) + QStringLiteral("prjFiles")))
    , m_readers(Canonical(Canonical(localDataFolder) + QStringLiteral("Readers")))
    , m_start(Canonical(Canonical(localDataFolder) + QStringLiteral("DiscStart")))
{
}

QString DiscPathMapper::Canonical(const QString& folder)
{
    QString native = cv::fs::ToNative(folder);
    if (native.isEmpty())
        return QString();
    native = QDir::cleanPath(QDir(native).absolutePath());
    const QString resolved = cv::fs::ResolvePath(native);
    // When nothing comes back from resolving, the cleaned absolute path serves instead.
    QString result = resolved.isEmpty() ? native : QDir::cleanPath(resolved);
    // IsBelow is a plain prefix test, so the final "/" is what keeps "/data/Show2/" from counting
    // as below "/data/Show/".
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

bool DiscPathMapper::IsBelow(const QString& folder, const QString& base)
{
    if (folder.isEmpty() || base.isEmpty())
        return false;
    return folder.startsWith(base, Qt::CaseInsensitive);
}

DiscPathMapper::Target DiscPathMapper::Map(const QString& sourceFolder, const QString& fileName) const
{
    return MapCanonical(Canonical(sourceFolder), fileName);
}

DiscPathMapper::Target DiscPathMapper::MapCanonical(const QString& source, const QString& fileName) const
{
    Target target;
    // The per-user folders first: they are the more specific roots.
    if (source.compare(m_start, Qt::CaseInsensitive) == 0) {
        target.ok = true;
    } else if (IsBelow(source, m_player)) {
        const QString rest = source.mid(m_player.size());
        target.ok = true;
        // "autorun.inf" directly in the player's folder gets "", while "skins/" below it becomes
        // "PrjFiles/skins/" for each name, start file or not.
        target.folder = rest.isEmpty() && IsRootStartFile(fileName) ? QString() : QStringLiteral("PrjFiles/") + rest;
    } else if (IsBelow(source, m_readers)) {
        target.ok = true;
        target.folder = QStringLiteral("Readers/") + source.mid(m_readers.size());
    } else if (IsBelow(source, m_project)) {
        target.ok = true;
        target.folder = source.mid(m_project.size());
    }
    return target;
}

bool DiscPathMapper::MapsByName(const QString& canonicalFolder) const
{
    // MapCanonical tests the start folder first and ignores the name there, so that folder must
    // answer False here even if it is also the player's folder.
    return canonicalFolder.compare(m_start, Qt::CaseInsensitive) != 0
        && canonicalFolder.compare(m_player, Qt::CaseInsensitive) == 0;
}

bool DiscPathMapper::IsLeftOut(const QString& sourceFolder, const QString& fileName) const
{
    return IsLeftOutCanonical(Canonical(sourceFolder), fileName);
}

bool DiscPathMapper::IsLeftOutCanonical(const QString& canonicalFolder, const QString& fileName) const
{
    // Only files directly in the project folder are left out; a "size.dat" in a subfolder is still
    // carried.
    if (canonicalFolder.compare(m_project, Qt::CaseInsensitive) != 0)
        return false;
    static const char* const kInternal[]
        = {"lock.dat", "whoHasLock.dat", "size.dat", "open.dat", "Autorun.inf", "autorun.sh", "Playdeck.bat"};
    for (const char* name : kInternal) {
        if (fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DiscPathMapper::IsInsideSources(const QString& folder) const
{
    const QString f = Canonical(folder);
    return IsBelow(f, m_project) || IsBelow(f, m_player) || IsBelow(f, m_readers) || IsBelow(f, m_start);
}
