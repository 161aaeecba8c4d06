#pragma once

#include <QList>
#include <QString>

// The few file-system calls of the uninstall helper, in one place. Every
// call works on the entry itself: a symbolic link is looked at, listed and
// removed as a link, never followed.
namespace cv::uninstall {

enum class EntryKind { Missing, File, Folder, Link, Other };

struct Entry {
    QString name;
    EntryKind kind = EntryKind::Missing;
};

struct FileResult {
    bool ok = true;
    int number = 0; // classic error number (ErrorReport.h)
    QString message;
};

// What the path itself is (a link is a Link, whatever it points at). Other
// is a device, pipe or socket.
EntryKind KindOf(const QString& path);

// A name starting with "." and the two files Windows keeps beside pictures.
bool IsHiddenName(const QString& name);

// The entries of a folder, sorted by name without regard to case; never "."
// or "..", never devices, pipes or sockets, and hidden names only when asked.
// A missing folder is an error (53 for a missing path, 76 when it is no folder).
FileResult ListFolder(const QString& folder, QList<Entry>& entries, bool includeHidden = false);

// The name as it stands in the folder: the exact name, else the first one
// that matches without regard to case, else the name as given.
QString FindName(const QString& folder, const QString& name);

// Deletes a file, or a link (never its target).
FileResult RemoveEntry(const QString& path);
// Removes an empty folder.
FileResult RemoveEmptyFolder(const QString& path);

// True when the file or folder lacks the owner write bit (a link never is).
bool IsReadOnly(const QString& path);
// Gives the owner back the right to change the file or folder (and to list a
// folder). Nothing is done through a link.
FileResult ClearReadOnly(const QString& path);

} // namespace cv::uninstall
