#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replacing a data file without ever destroying it first: the new bytes go to
// a hidden temporary file beside it, are flushed to disk, and only then take
// the old file's place.
namespace cv {

struct WriteResult {
    bool ok = false;
    int errorNumber = 0;  // classic error number (see ErrorReport.h)
    QString message;      // what went wrong, for the error log
};

// mode: the new file's permission bits (before the umask).
WriteResult ReplaceFileContents(const QString& path, const QByteArray& bytes, unsigned mode = 0666);

// Name of the temporary file used while path is replaced. It starts with a
// dot, so no listing of the system takes it for an item.
QString TemporarySiblingName(const QString& path);

// Creates the temporary file (it must not exist yet) and locks it (flock) on
// the handle it returns, so that no sweep of stale temporaries takes it
// while it is written. -1 with errno set when it cannot be created.
int CreateTemporaryFile(const QString& temp, unsigned mode);

// Removes, in the folder and every folder below it (never through a link),
// the temporaries an interrupted write left behind: files named as
// TemporarySiblingName names them that no process holds locked and that
// were not changed in the last few seconds. Returns how many went.
int RemoveStaleTemporaries(const QString& folder);

// Tests make writes fail: the hook sees each target path and answers true to
// fail that write after half of the bytes reached the temporary file.
void SetWriteFaultForTesting(std::function<bool(const QString& path)> hook);

}  // namespace cv
