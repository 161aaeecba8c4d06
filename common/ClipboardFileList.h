#pragma once

#include <QStringList>

#include <optional>

class QMimeData;

// A list of files on the clipboard, in the two forms the desktop's file
// managers read and write: the standard "text/uri-list" and the copied-files
// form "x-special/gnome-copied-files" ("copy" and then one address a line).
namespace cv {

inline constexpr char kUriListMimeType[] = "text/uri-list";
inline constexpr char kCopiedFilesMimeType[] = "x-special/gnome-copied-files";

// New clipboard data that holds the paths, in order, in both forms. The
// caller owns it (the clipboard takes it over).
QMimeData* NewFileListMimeData(const QStringList& paths);

// The local paths of a file list, in order; nullopt when the data holds no
// file list (text only, say). Addresses that are not local files are
// skipped.
std::optional<QStringList> FileListFromMimeData(const QMimeData* data);

} // namespace cv
