#pragma once

#include "FileSystem.h"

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

// Writes everything pending on the volume that holds the path (its nearest
// existing folder) to the disk, and reports a write that failed there.
Result SyncVolume(const QString& path);

} // namespace cv::fs
