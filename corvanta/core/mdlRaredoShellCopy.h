#pragma once

#include <QString>

#include <functional>
#include <memory>

// Copying files and folders the way the desktop's copy does it: with a
// progress window that can be cancelled and a question before a file is
// replaced.
namespace mdlRaredo {

// The progress window of one copy.
class ShellCopyProgress {
public:
    virtual ~ShellCopyProgress() = default;
    virtual void Begin(qint64 fileCount, qint64 totalBytes) = 0;
    // Before each file; False when the user cancelled.
    virtual bool Step(const QString& fromPath, const QString& toPath, qint64 doneBytes) = 0;
    virtual void End() = 0;
};

// Makes the progress window of each copy; the windows library installs
// one. Without one a copy shows no progress and cannot be cancelled.
using ShellCopyProgressFactory = std::function<std::unique_ptr<ShellCopyProgress>()>;
void SetShellCopyProgressFactory(ShellCopyProgressFactory factory);

// Copies source to destination. source is a file or folder, or a folder
// followed by a pattern with DOS wildcards ("folder/*"): then every match
// is copied into the folder destination, which is made when missing. A
// single source goes into destination when that is a folder, else it is
// copied under that name. Folders are copied whole (links to folders are not
// followed). An existing file is replaced only after a Yes (No skips it,
// Cancel ends the copy).
// True when the copy ran to its end; False when the source is missing or
// matches nothing, when it would copy onto itself, or when the user
// cancelled. A file that cannot be copied raises cv::RaisedError with the
// classic error number (70 when another program holds the file); the files
// copied so far stay.
bool ShellCopy(const QString& source, const QString& destination);

} // namespace mdlRaredo
