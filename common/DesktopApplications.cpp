/*
 * Works out which installed applications open a type, from .desktop entries and the mimeapps
 * lists. ScanApplications builds an index of the usable entries and LoadMimeApps parses the lists
 * in order of precedence; DefaultId and Associations then combine both for a type and its parents.
 * They return only ids found in the index, so callers look these up without a further test.
 * Nothing is cached: each public function that needs the index reads the disk again.
 */
#include "DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

namespace cv {

namespace {

// order holds the keys of byId in scan order, since a QHash has no stable order of its own; the
// two must be filled together.
struct ApplicationIndex {
    QHash<QString, DesktopEntry> byId;
    QStringList order;
};

// One mimeapps.list (or the older defaults.list).
struct MimeAppsFile {
    // Each map goes from a type to desktop ids, in the order the file lists them.
    QHash<QString, QStringList> defaults;
    QHash<QString, QStringList> added;
    QHash<QString, QStringList> removed;
};

// The order carries meaning: the user's own data folder comes first, and ScanApplications lets an
// earlier folder win over a later one.
QStringList ApplicationFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/applications");
    folders.removeDuplicates();
    return folders;
}

// An entry without TryExec counts as found. An absolute path is tested directly, and a bare name
// is searched for in PATH.
bool TryExecFound(const QString& tryExec)
{
    if (tryExec.isEmpty())
        return true;
    if (tryExec.startsWith(QLatin1Char('/')))
        return QFileInfo(tryExec).isExecutable();
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

ApplicationIndex ScanApplications()
{
    ApplicationIndex index;
    QSet<QString> seen;
    for (const QString& folder : ApplicationFolders()) {
        QStringList relative;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            relative << QDir(folder).relativeFilePath(it.next());
        // Directory iteration has no fixed order. Sorting makes the index, and so the choice
        // between equal candidates, the same on each run.
        relative.sort();
        for (const QString& rel : std::as_const(relative)) {
            // The id is the path below the folder with dashes for slashes: "kde/viewer.desktop"
            // becomes "kde-viewer.desktop".
            const QString id = QString(rel).replace(QLatin1Char('/'), QLatin1Char('-'));
            // The first folder that has an id decides for it, even when it
            // deletes the entry (Hidden=true).
            if (seen.contains(id))
                continue;
            seen.insert(id);
            std::optional<DesktopEntry> entry = DesktopEntry::Load(folder + QLatin1Char('/') + rel, id);
            // The id is already marked as seen, so an entry that fails to load or lacks its
            // program also hides those of the same id in later folders.
            if (!entry || entry->hidden || !entry->IsApplication() || !TryExecFound(entry->tryExec))
                continue;
            index.byId.insert(id, *entry);
            index.order << id;
        }
    }
    return index;
}

MimeAppsFile ParseMimeApps(const QString& path, bool defaultsOnly)
{
    MimeAppsFile file;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return file;
    // Points at the map of the current group, or is null before the first header and inside groups
    // that are not wanted, whose lines are then skipped.
    QHash<QString, QStringList>* group = nullptr;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            group = nullptr;
            if (line == QLatin1String("[Default Applications]"))
                group = &file.defaults;
            else if (!defaultsOnly && line == QLatin1String("[Added Associations]"))
                group = &file.added;
            else if (!defaultsOnly && line == QLatin1String("[Removed Associations]"))
                group = &file.removed;
            continue;
        }
        // "text/plain=a.desktop;b.desktop;" gives two ids. Lines without "=" or with nothing
        // before it are skipped, and a type that appears twice in a group gathers the ids of both
        // lines.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!group || eq <= 0)
            continue;
        const QString type = line.left(eq).trimmed();
        QStringList ids;
        for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        }
        (*group)[type] += ids;
    }
    return file;
}

// The mimeapps files, highest precedence first: the user's config, the
// system's config, then the applications folders; a desktop's own
// "<desktop>-mimeapps.list" before the plain one in each folder.
QList<MimeAppsFile> LoadMimeApps()
{
    // "ubuntu:GNOME" gives "ubuntu" and then "gnome", so ubuntu-mimeapps.list is read before
    // gnome-mimeapps.list in each folder.
    QStringList desktops;
    for (const QString& d :
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d;
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QStringList appFolders = ApplicationFolders();
    folders += appFolders;
    folders.removeDuplicates();

    QList<MimeAppsFile> files;
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& d : std::as_const(desktops))
            files << ParseMimeApps(folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list"), false);
        files << ParseMimeApps(folder + QStringLiteral("/mimeapps.list"), false);
    }
    // These come after all mimeapps.list files, so a default from them counts only when no earlier
    // file names an installed application for the type.
    for (const QString& folder : appFolders)
        files << ParseMimeApps(folder + QStringLiteral("/defaults.list"), true);
    return files;
}

// The type itself and its parents, nearest first. Every type descends from
// application/octet-stream; an application for "any file" does not make a
// type known.
QStringList TypeAndParents(const QString& mimeType)
{
    // The name as given stays first. If it is an alias, mt.name() adds the canonical name, so
    // entries under either name are found.
    QStringList types {mimeType};
    QMimeDatabase db;
    const QMimeType mt = db.mimeTypeForName(mimeType);
    if (mt.isValid()) {
        types << mt.name() << mt.allAncestors();
    }
    types.removeDuplicates();
    types.removeAll(QStringLiteral("application/octet-stream"));
    // Empty only when application/octet-stream itself was asked for; it is put back so that its
    // own associations still count.
    if (types.isEmpty())
        types << mimeType;
    return types;
}

// Removals add up from file to file. One in the first file blocks additions in that file and in
// later ones, and also the types an entry declares itself; one in a later file leaves an id that
// an earlier file added.
QStringList Associations(const QString& type, const ApplicationIndex& index, const QList<MimeAppsFile>& files)
{
    QStringList ids;
    QSet<QString> removed;
    for (const MimeAppsFile& f : files) {
        for (const QString& id : f.removed.value(type))
            removed.insert(id);
        for (const QString& id : f.added.value(type)) {
            if (!removed.contains(id) && index.byId.contains(id) && !ids.contains(id))
                ids << id;
        }
    }
    for (const QString& id : index.order) {
        if (removed.contains(id) || ids.contains(id))
            continue;
        if (index.byId.value(id).mimeTypes.contains(type, Qt::CaseInsensitive))
            ids << id;
    }
    return ids;
}

// Tries everything for one type before going on to its parent: first the defaults of all files,
// then the associations. For a type whose parent is text/plain, an application associated with the
// type itself therefore wins over the default of text/plain.
std::optional<QString> DefaultId(
    const QString& mimeType, const ApplicationIndex& index, const QList<MimeAppsFile>& files)
{
    for (const QString& type : TypeAndParents(mimeType)) {
        for (const MimeAppsFile& f : files) {
            // Ids that are not in the index are passed over, so a default that was uninstalled
            // gives way to the next one listed.
            for (const QString& id : f.defaults.value(type)) {
                if (index.byId.contains(id))
                    return id;
            }
        }
        const QStringList ids = Associations(type, index, files);
        if (!ids.isEmpty())
            return ids.first();
    }
    return std::nullopt;
}

} // namespace

QList<DesktopEntry> InstalledApplications()
{
    const ApplicationIndex index = ScanApplications();
    QList<DesktopEntry> apps;
    for (const QString& id : index.order)
        apps << index.byId.value(id);
    return apps;
}

// Scans all application folders for a single lookup, so a caller that needs many entries does
// better with one InstalledApplications call.
std::optional<DesktopEntry> FindApplication(const QString& desktopId)
{
    const ApplicationIndex index = ScanApplications();
    if (!index.byId.contains(desktopId))
        return std::nullopt;
    return index.byId.value(desktopId);
}

QString MimeTypeForFileName(const QString& fileName)
{
    // Matches by the name alone, so the file need not exist. The catch-all type
    // application/octet-stream is reported as an empty string, meaning unknown.
    const QMimeType mt = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return mt.isValid() && !mt.isDefault() ? mt.name() : QString();
}

QString MimeTypeForFile(const QString& path)
{
    // The default match mode may also read the file's content, so a file without an extension can
    // still get a type.
    const QMimeType mt = QMimeDatabase().mimeTypeForFile(path);
    return mt.isValid() && !mt.isDefault() ? mt.name() : QString();
}

std::optional<DesktopEntry> DefaultApplicationForType(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return std::nullopt;
    const ApplicationIndex index = ScanApplications();
    const std::optional<QString> id = DefaultId(mimeType, index, LoadMimeApps());
    if (!id)
        return std::nullopt;
    return index.byId.value(*id);
}

QList<DesktopEntry> ApplicationsForType(const QString& mimeType)
{
    QList<DesktopEntry> apps;
    if (mimeType.isEmpty())
        return apps;
    const ApplicationIndex index = ScanApplications();
    const QList<MimeAppsFile> files = LoadMimeApps();
    QStringList ids;
    // The default goes in first and the loop below skips it when it turns up again; the others
    // follow from the nearest type to the farthest parent.
    if (const std::optional<QString> id = DefaultId(mimeType, index, files))
        ids << *id;
    for (const QString& type : TypeAndParents(mimeType)) {
        for (const QString& id : Associations(type, index, files)) {
            if (!ids.contains(id))
                ids << id;
        }
    }
    for (const QString& id : std::as_const(ids))
        apps << index.byId.value(id);
    return apps;
}

} // namespace cv
