#pragma once

#include "FileSystem.h"

#include <QSet>
#include <QString>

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

// Unsynced copies of many files into one folder. The folder is made where
// missing and its entries are read once, so a name it does not hold in any
// capitals is written without a lookup of its own (a lookup of a name in a
// folder that keeps changing reads the whole folder each time). A name it
// holds, or one copied in before, replaces that entry as CopyFileUnsynced
// does, so no case-twin is made. Copies keep their sources' execute bits.
class FolderCopy {
public:
    explicit FolderCopy(const QString& folder);
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;

    // Not ok when the folder could not be made or read; every copy then
    // fails with this result.
    const Result& Opened() const { return m_opened; }
    Result Copy(const QString& from, const QString& name);

private:
    Result m_opened;
    QString m_path; // as on disk, without a final "/"
    QSet<QString> m_folded; // the entries' names, case-folded
};

// Writes everything pending on the volume that holds the path (its nearest
// existing folder) to the disk, and reports a write that failed there.
Result SyncVolume(const QString& path);

} // namespace cv::fs
