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

// Tests make writes fail: the hook sees each target path and answers true to
// fail that write after half of the bytes reached the temporary file.
void SetWriteFaultForTesting(std::function<bool(const QString& path)> hook);

}  // namespace cv
