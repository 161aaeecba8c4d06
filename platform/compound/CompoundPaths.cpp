/*
 * Puts path resolving, and for OpenRoot a lock test, in front of the local functions that do the
 * actual reading.
 */
#include "CompoundStorage.h"

#include "FileSystem.h"

namespace compound {

bool Storage::IsCompoundFile(const QString& path)
{
    return IsLocalCompoundFile(cv::fs::ResolvePath(path));
}

std::unique_ptr<Storage> Storage::OpenRoot(const QString& path, OpenError* error)
{
    const QString resolved = cv::fs::ResolvePath(path);
    // An empty result skips the lock test and is reported as Missing by OpenLocalRoot.
    if (!resolved.isEmpty() && cv::fs::IsLocked(resolved)) {
        if (error)
            *error = OpenError::InUse;
        return nullptr;
    }
    return OpenLocalRoot(resolved, error);
}

} // namespace compound
