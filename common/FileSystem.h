#pragma once

#include <QByteArray>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The one file-system layer of every program. Projects made on Windows hold
// backslash paths, names in any letter case and DOS wildcards; here they meet
// a Linux disk:
// - a stored "\" is a separator and becomes "/" only here;
// - "C:\..." goes through the drive map (empty by default: such a file is
//   simply missing);
// - each path component is found exact case first, else without regard to
//   case (per-folder listings are cached until the folder changes);
// - creation goes through the same resolution, so it never makes a case-twin;
// - a name starting with "." and "Thumbs.db"/"desktop.ini" are hidden and
//   never listed; read-only means no owner write bit;
// - listings are sorted by name without regard to case;
// - walks and deletions never follow a symbolic link to a folder.
// No other code turns a stored or typed path into a system call by itself:
// it resolves through here first.
namespace cv::fs {

// --- Names -------------------------------------------------------------------

bool IsSeparator(QChar c);
// "." names and the two files Windows keeps beside pictures.
bool IsHiddenName(const QString& name);
// A name taken from a file, a database or a hand-off: not empty, no
// separator, not "." or "..", no drive or stream colon, no control character.
bool IsBareName(const QString& name);
// "FILES" (any case) and exactly eight digits.
bool IsFolderKey(const QString& name);
bool HasWildcards(const QString& name);
// DOS wildcards without regard to case: "*" any run, "?" exactly one
// character, and a trailing ".*" also matches a name without that extension,
// so "*.*" is every file.
bool MatchesPattern(const QString& name, const QString& pattern);
// Sorting order of every listing.
bool NameLess(const QString& a, const QString& b);

// --- Boundary ----------------------------------------------------------------

// Drive letter (upper case) -> folder on this machine. Kept in the settings;
// the settings code hands it over at start.
void SetDriveMap(const QHash<QChar, QString>& map);
QHash<QChar, QString> DriveMap();

// "C:" or "C:\" (or "C:/").
bool IsDriveRoot(const QString& path);

// The path as this machine names it: "\" made "/", a drive letter mapped.
// Empty when the path cannot name anything here (empty text, unmapped drive,
// drive-relative "C:x", UNC "\\server\share").
QString ToNative(const QString& path);

struct Resolved {
    bool valid = false; // the path can name something here
    bool exists = false; // every component was found
    // The existing components with the capitals they have on disk, followed
    // by the missing ones as given; this is where a new entry goes.
    QString path;
};

Resolved Resolve(const QString& path);
// Resolve(path).path; empty when the path is not valid.
QString ResolvePath(const QString& path);

// Forgets every cached listing (the cache notices changes by itself; this is
// for callers that changed a folder in the same instant they read it).
void ForgetListings();

// --- Entries -----------------------------------------------------------------

enum class Kind { Missing, File, Folder, Other };

struct Info {
    Kind kind = Kind::Missing; // File is a regular file; Other a device, pipe, socket
    bool isLink = false; // the entry itself is a symbolic link
    bool readOnly = false; // no owner write bit
    qint64 size = 0;
    qint64 modifiedMs = 0; // milliseconds since 1970 (UTC)
    QString path; // resolved path
};

// Follows links (isLink tells); a path through the resolution.
Info Stat(const QString& path);
bool IsFile(const QString& path); // a regular file, links followed
bool IsFolder(const QString& path); // a folder, links followed

// --- Listings ----------------------------------------------------------------

enum class ListFlag { Files = 1, Folders = 2, Hidden = 4 };
Q_DECLARE_FLAGS(ListFlags, ListFlag)

struct Entry {
    QString name;
    Kind kind = Kind::Missing;
    bool isLink = false; // a link: a linked folder is never walked into
    bool readOnly = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;
};

struct Listing {
    bool ok = false; // the folder could be read (a missing folder is not ok)
    int errorNumber = 0; // classic error number (ErrorReport.h) when not ok
    QString message;
    QString folder; // resolved folder path, without a trailing "/"
    QList<Entry> entries; // sorted by NameLess
};

// The folder's files and/or folders whose names match the pattern; hidden
// entries only with ListFlag::Hidden; devices and pipes never. "." and ".."
// are never listed.
Listing List(const QString& folder, const QString& pattern = QStringLiteral("*"),
    ListFlags flags = ListFlags(ListFlag::Files) | ListFlag::Folders);

// --- Changes -----------------------------------------------------------------

struct Result {
    bool ok = false;
    int errorNumber = 0; // classic error number (ErrorReport.h)
    QString message; // the classic description of that number
    QString path; // the path it happened on
};

// The classic description of an error number ("Permission denied").
QString ErrorDescription(int errorNumber);

// Creates one folder under its existing parent; ok when a folder of that name
// (in any case) is already there.
Result MakeFolder(const QString& path);
// Creates every missing folder along the path, root side first.
Result MakeFolders(const QString& path);

// Deletes one regular file (or a link, never its target). Refused, as on the
// system the projects come from, for a read-only file (75) and for a file
// another program holds under its lock (70).
Result RemoveFile(const QString& path);
// Deletes the folder and everything below it, hidden entries included. A
// linked folder inside is removed as a link, its target untouched; nothing
// outside the folder is ever deleted. A link given as the folder is removed
// as a link.
Result RemoveTree(const QString& folder);

// Adds or removes the owner write bit.
Result SetReadOnly(const QString& path, bool readOnly);

// Renames or moves a file or folder. The target must not exist (in any case)
// unless it is the same entry with other capitals.
Result Rename(const QString& from, const QString& to);

// Copies a regular file over the target (kept whole until the copy is
// complete), keeping its modification time. A device or pipe is refused
// before it is opened for reading, so it cannot hang the copy.
Result CopyFile(const QString& from, const QString& to);

// Reads a regular file whole.
Result ReadWholeFile(const QString& path, QByteArray& bytes);
// Replaces (or creates) the file with the bytes; the old file stays whole
// until the new one is complete.
Result WriteWholeFile(const QString& path, const QByteArray& bytes);

// True when another program holds the file under its lock (an advisory
// flock, the way every program of the system takes its lock files) or the
// file cannot be opened for reading. False for a missing file.
bool IsLocked(const QString& path);

// Free bytes of the volume that holds the path (the nearest existing folder
// along it); nullopt when there is none.
std::optional<qint64> FreeBytes(const QString& path);

} // namespace cv::fs

Q_DECLARE_OPERATORS_FOR_FLAGS(cv::fs::ListFlags)
