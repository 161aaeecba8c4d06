/*
 * Builds the folder and file tree of a disc in memory and keeps bad or clashing names out of it.
 * Disc paths come in with "\", pass through NormalisePath and are stored with "/", the root being
 * an empty string. CreateDir and AddFile put entries in; AddFolder walks a source folder and feeds
 * both. A parent has to exist before anything is put in it, so folders come before their files.
 */
#include "DiscProject.h"

#include "DiscBurner.h"
#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace cv {

namespace {

// Judges a single component. A backslash passes here, so callers that take a bare name test for it
// themselves.
bool GoodComponent(const QString& c)
{
    return !c.isEmpty() && c != QLatin1String(".") && c != QLatin1String("..") && !c.contains(QLatin1Char('/'))
        && !c.contains(QChar(0));
}

QString Join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

} // namespace

void DiscProject::Reset(int type)
{
    m_type = type;
    m_folders.clear();
    m_files.clear();
    m_folderSet.clear();
    m_takenFolded.clear();
    m_lastDiscFolder.clear();
    m_lastFolder.clear();
}

bool DiscProject::NormalisePath(const QString& discPath, QString* out)
{
    QString p = discPath;
    if (!p.startsWith(QLatin1Char('\\')))
        return false;
    p = p.mid(1);
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    if (p.isEmpty()) {
        *out = QString();
        return true;
    }
    const QStringList parts = p.split(QLatin1Char('\\'));
    // The split keeps empty parts, so a doubled "\" inside a path gives an empty component and the
    // path is refused.
    for (const QString& c : parts)
        if (!GoodComponent(c))
            return false;
    *out = parts.join(QLatin1Char('/'));
    return true;
}

bool DiscProject::FolderExists(const QString& folder) const
{
    return folder.isEmpty() || m_folderSet.contains(folder);
}


int DiscProject::CreateDir(const QString& name, const QString& parentPath)
{
    QString parent;
    if (!GoodComponent(name) || name.contains(QLatin1Char('\\')) || !NormalisePath(parentPath, &parent))
        return BurnerBadPath;
    if (!FolderExists(parent))
        return BurnerNoParent;
    const QString path = Join(parent, name);
    // The same spelling again is a success, which lets AddFolder merge into a folder made earlier.
    // With "Files" present, "files" fails on the folded test below, as does a folder named like an
    // existing file.
    if (m_folderSet.contains(path))
        return BurnerOk;
    if (m_takenFolded.contains(FoldedName{path}))
        return BurnerAlreadyExists;
    m_folders.append(path);
    m_folderSet.insert(path);
    m_takenFolded.insert(FoldedName{path});
    return BurnerOk;
}

int DiscProject::AddFile(
    const QString& source, const QString& discFolder, const QString& discName, bool movie, qint64 knownSize)
{
    QString folder;
    // An empty remembered folder means nothing is cached yet; an empty discFolder must still reach
    // NormalisePath, which refuses it.
    if (!m_lastDiscFolder.isEmpty() && discFolder == m_lastDiscFolder) {
        folder = m_lastFolder;
    } else {
        if (!NormalisePath(discFolder, &folder))
            return BurnerBadPath;
        m_lastDiscFolder = discFolder;
        m_lastFolder = folder;
    }
    // With a size and an absolute path given, the disk is not touched, so a source that has
    // vanished goes unnoticed here.
    const bool known = knownSize >= 0 && QDir::isAbsolutePath(source);
    const QFileInfo info = known ? QFileInfo() : QFileInfo(source);
    const QString name
        = !discName.isEmpty() ? discName : known ? source.mid(source.lastIndexOf(QLatin1Char('/')) + 1) : info.fileName();
    if (!GoodComponent(name) || name.contains(QLatin1Char('\\')))
        return BurnerBadPath;
    if (!FolderExists(folder))
        return BurnerNoParent;
    if (!known && !info.isFile())
        return BurnerSourceMissing;
    FoldedName taken{Join(folder, name)};
    if (m_takenFolded.contains(taken))
        return BurnerAlreadyExists;
    m_files.append(File{known ? source : info.absoluteFilePath(), folder, name, known ? knownSize : info.size(), movie});
    m_takenFolded.insert(std::move(taken));
    return BurnerOk;
}

// Stops at the first error and keeps what was added before it, so a failed call can leave part of
// the folder in the project.
int DiscProject::AddFolder(const QString& sourceFolder, const QString& discFolder, const QString& mask, bool recursive)
{
    QString folder;
    if (!NormalisePath(discFolder, &folder))
        return BurnerBadPath;
    QString src = sourceFolder;
    while (src.size() > 1 && (src.endsWith(QLatin1Char('/')) || src.endsWith(QLatin1Char('\\'))))
        src.chop(1);
    const QFileInfo info(src);
    if (!info.isDir())
        return BurnerSourceMissing;
    const QString name = info.fileName();
    // Back to the "\" form, because CreateDir and AddFile normalise their path themselves:
    // "Files/A" becomes "\Files\A", the root "\".
    const QString parentPath = QLatin1Char('\\') + QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (const int rc = CreateDir(name, parentPath); rc != BurnerOk)
        return rc;
    const QString here = Join(folder, name);
    const QString herePath = QLatin1Char('\\') + QString(here).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QDir dir(info.absoluteFilePath());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!fs::MatchesPattern(entry.fileName(), mask.isEmpty() ? QStringLiteral("*.*") : mask))
            continue;
        if (const int rc = AddFile(entry.absoluteFilePath(), herePath, entry.fileName(), false); rc != BurnerOk)
            return rc;
    }
    // The mask is handed down but not applied to folder names, so a subfolder is created even when
    // no file in it matches.
    if (recursive)
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (const int rc = AddFolder(entry.absoluteFilePath(), herePath, mask, true); rc != BurnerOk)
                return rc;
    return BurnerOk;
}

qint64 DiscProject::ContentBytes() const
{
    qint64 total = 0;
    for (const File& f : m_files)
        total += f.size;
    return total;
}

} // namespace cv
