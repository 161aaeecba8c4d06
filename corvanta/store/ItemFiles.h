#pragma once

#include <QHash>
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

} // namespace ItemFiles

namespace ItemFiles {

// The names in a folder directory and its four satellite subdirectories,
// read once, so that a command over thousands of rows does not ask the disk
// (and its case-blind lookup) for each of them. A command that adds files
// tells the snapshot, so that later name tests see them.
class FolderSnapshot {
public:
    // folder ends with "/".
    explicit FolderSnapshot(const QString& folder);
    // The path holds a name the snapshot knows (compared without regard to case).
    bool Has(const QString& path) const;
    void Added(const QString& path);
    // As FindNarration and FindMovie, from the snapshot.
    QString Narration(const QString& file) const;
    QString Movie(const QString& file) const;
    // The sizes as listed; -1 for a name it does not know.
    qint64 SizeOf(const QString& path) const;
    // The name a copied or moved item gets in this folder: its own when free,
    // else 1<file>, 2<file>, ... up to 32767, free for the main file and every
    // satellite the source has; empty when none is free.
    QString FreeName(const FolderSnapshot& from, const QString& file) const;
    QStringList DestinationPaths(const FolderSnapshot& from, const QString& file, const QString& newName) const;
    const QString& Folder() const { return m_folder; }

private:
    QString m_folder;
    QHash<QString, qint64> m_sizes; // case-folded path inside the folder -> size
    QHash<QString, QString> m_narrations; // case-folded item name -> first narration
    QHash<QString, QString> m_movies;
};

} // namespace ItemFiles

namespace ItemFiles {

// The folders of a command resolved once each: a path built inside a
// resolved folder then goes to the system without a case-blind lookup of
// its own.
class ResolvedFolders {
public:
    // The path with its folder part as the disk spells it.
    QString Native(const QString& path);

private:
    QHash<QString, QString> m_folders;
};

struct FileOutcome {
    bool ok = false;
    int errorNumber = 0;
    QString message;
};
// Renames a file to a name that must not exist yet; both paths native.
FileOutcome RenameNoReplace(const QString& from, const QString& to);
// Copies a regular file over the target, whole or not at all, keeping its
// modification time; both paths native.
FileOutcome CopyNative(const QString& from, const QString& to);
// Deletes a file (read-only or not); the path native.
FileOutcome DeleteNative(const QString& path);

} // namespace ItemFiles
