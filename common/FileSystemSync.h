#pragma once

#include "FileSystem.h"
#include "FoldedName.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

// Copies of many files that reach the disk together: each copy is written
// in full under its own name without waiting for the disk, and one
// SyncVolume afterwards makes them all durable, instead of one wait per
// file.
namespace cv::fs {

// Copies like CopyFile, but leaves the wait for the disk to the caller's
// next SyncVolume. A target that already exists is still synced before it
// is replaced, so an older file is never lost to a crash.
Result CopyFileUnsynced(const QString& from, const QString& to);

// While one is open on this thread, the files this layer creates (copies
// and whole-file writes whose target did not exist yet) are not waited for
// one by one either: the caller's SyncVolume makes them durable together,
// before anything that names them is written. Replacing a file still waits,
// so an older file is never lost to a crash. Scopes nest.
class DeferNewFileSync {
public:
    DeferNewFileSync();
    ~DeferNewFileSync();
    DeferNewFileSync(const DeferNewFileSync&) = delete;
    DeferNewFileSync& operator=(const DeferNewFileSync&) = delete;
};
bool NewFileSyncDeferred();

// How a copy into a FolderCopy takes its name.
enum class Placing {
    // A name the folder does not hold is created in place, exclusively, so
    // nothing is ever replaced and no rename is needed; a copy that fails is
    // removed, but a crash can leave it part-written. Only for a tree that a
    // file written last marks complete.
    NewInPlace,
    // Written under a temporary name and renamed once complete, so the name
    // never holds part of a file.
    WholeOrNothing,
};

// Unsynced copies of many files into one folder. The folder is made where
// missing and its entries are read once, so a name it does not hold in any
// capitals is written without a lookup of its own (a lookup of a name in a
// folder that keeps changing reads the whole folder each time). A name it
// holds, or one copied in before, replaces that entry as CopyFileUnsynced
// does, so no case-twin is made. Copies keep their sources' execute bits.
class FolderCopy {
public:
    explicit FolderCopy(const QString& folder);
    // A folder inside parent. One the parent does not hold in any capitals
    // is made there and, as it holds only what this copy puts in it, is not
    // read; else it is found as the one-folder constructor finds it.
    FolderCopy(FolderCopy& parent, const QString& name);
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;

    // Not ok when the folder could not be made or read; every copy then
    // fails with this result.
    const Result& Opened() const { return m_opened; }
    const QString& Path() const { return m_path; }
    Result Copy(const QString& from, const QString& name, Placing placing = Placing::WholeOrNothing);

private:
    void Open(const QString& folder);
    // Counts the name among the folder's; false when it was there already.
    bool TakeNewName(const QString& name);

    Result m_opened;
    QString m_path; // as on disk, without a final "/"
    QSet<FoldedName> m_folded; // the entries' names and those copied in
};

// Unsynced copies into the folders of one tree: each folder is a FolderCopy
// made from its parent's, so the folders the copy makes are never read.
class TreeCopy {
public:
    explicit TreeCopy(const QString& root);
    TreeCopy(const TreeCopy&) = delete;
    TreeCopy& operator=(const TreeCopy&) = delete;

    // folder: below the root with "/" between its names, "" for the root
    // itself; a final "/" is allowed. Found without regard to case.
    FolderCopy& Folder(const QString& folder);

private:
    FolderCopy& Find(const QString& folder);

    QHash<QString, std::shared_ptr<FolderCopy>> m_folders; // case-folded, without a final "/"
    QString m_lastAsked;
    FolderCopy* m_last = nullptr;
};

// Writes everything pending on the volume that holds the path (its nearest
// existing folder) to the disk, and reports a write that failed there.
Result SyncVolume(const QString& path);

} // namespace cv::fs
