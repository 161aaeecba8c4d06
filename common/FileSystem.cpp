#include "FileSystem.h"
#include "FileModes.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystemBurst.h"
#include "FileSystemSync.h"

#include <QFile>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace cv::fs {

namespace {

QByteArray Enc(const QString& path)
{
    return QFile::encodeName(path);
}
QString Dec(const char* name)
{
    return QFile::decodeName(name);
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

qint64 Nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
qint64 Milliseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1000LL + t.tv_nsec / 1000000;
}

Result Ok(const QString& path)
{
    return Result {true, 0, QString(), path};
}
Result Fail(int number, const QString& path)
{
    return Result {false, number, ErrorDescription(number), path};
}

// errno in the classic numbering; missing means "file not found" for a file
// and "path not found" for a folder.
int NumberFor(int err, bool folder)
{
    switch (err) {
    case ENOENT:
        return folder ? ErrPathNotFound : ErrFileNotFound;
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EWOULDBLOCK:
        return ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return ErrDiskFull;
    case EEXIST:
    case ENOTEMPTY:
        return ErrFileAlreadyExists;
    case ENAMETOOLONG:
        return ErrBadFileNameOrNumber;
    case EIO:
        return ErrDeviceIO;
    default:
        return ErrPathFileAccess;
    }
}

Result FromErrno(int err, const QString& path, bool folder = false)
{
    return Fail(NumberFor(err, folder), path);
}

// --- Drive map ---------------------------------------------------------------

std::mutex& DriveMutex()
{
    static std::mutex m;
    return m;
}

QHash<QChar, QString>& DriveTable()
{
    static QHash<QChar, QString> table;
    return table;
}

// --- Listing cache -----------------------------------------------------------

// One folder's names by their case-folded form. A listing is trusted while
// the folder's identity and modification time are unchanged, and only once
// that time lies clearly before the moment of listing: a change within the
// same clock tick (or the coarse timestamps of some volumes) could otherwise
// leave the time unchanged.
struct CachedFolder {
    qint64 mtimeNs = 0;
    qint64 listedAtNs = 0;
    quint64 burst = 0; // the lookup burst it was read in (0: none)
    quint64 changes = 0; // ChangeCount() when it was read
    QHash<QString, QStringList> byFolded; // each list in binary order
};

constexpr qint64 kRacyWindowNs = 2000000000LL; // covers two-second FAT timestamps
constexpr qsizetype kMaxCachedFolders = 4096;

std::mutex& CacheMutex()
{
    static std::mutex m;
    return m;
}

// Folders are known by their identity on disk, whatever path reached them.
struct FolderId {
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const FolderId& o) const { return dev == o.dev && ino == o.ino; }
};

size_t qHash(const FolderId& id, size_t seed = 0)
{
    return qHashMulti(seed, id.dev, id.ino);
}

QHash<FolderId, CachedFolder>& Cache()
{
    static QHash<FolderId, CachedFolder> cache;
    return cache;
}

qint64 NowNs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

// Changes made through this layer, counted; a burst's listing read before
// the latest one is not reused.
std::atomic<quint64>& ChangeCount()
{
    static std::atomic<quint64> count {0};
    return count;
}

std::atomic<quint64>& LastBurstId()
{
    static std::atomic<quint64> id {0};
    return id;
}

// The lookup burst this thread is in.
struct ThreadBurst {
    int depth = 0;
    quint64 id = 0; // unique among all threads; 0 outside a burst
};

ThreadBurst& CurrentBurst()
{
    thread_local ThreadBurst burst;
    return burst;
}

bool Trusted(const CachedFolder& f, const struct stat& dirSt)
{
    if (f.mtimeNs != Nanoseconds(dirSt.st_mtim))
        return false;
    if (f.mtimeNs + kRacyWindowNs < f.listedAtNs)
        return true;
    // Within the racy window only the burst that read it may reuse it, and
    // only until the next change made here.
    const quint64 burst = CurrentBurst().id;
    return burst != 0 && f.burst == burst && f.changes == ChangeCount().load();
}

// The entry of the folder for name: the exact name when the folder holds it,
// else the one that equals it without regard to case (the first in binary
// order when the disk holds case-twins).
std::optional<QString> FindEntry(const QString& dirPath, const struct stat& dirSt, const QString& name)
{
    const QString key = name.toCaseFolded();
    std::lock_guard<std::mutex> lock(CacheMutex());
    QHash<FolderId, CachedFolder>& cache = Cache();
    const FolderId id {quint64(dirSt.st_dev), quint64(dirSt.st_ino)};
    auto it = cache.find(id);
    if (it == cache.end() || !Trusted(*it, dirSt)) {
        CachedFolder fresh;
        fresh.mtimeNs = Nanoseconds(dirSt.st_mtim);
        // Taken before the reading, so a change during it counts as later.
        fresh.changes = ChangeCount().load();
        fresh.burst = CurrentBurst().id;
        fresh.listedAtNs = NowNs();
        DIR* d = ::opendir(Enc(dirPath).constData());
        if (!d)
            return std::nullopt;
        while (const dirent* de = ::readdir(d)) {
            const char* n = de->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            const QString onDisk = Dec(n);
            QStringList& same = fresh.byFolded[onDisk.toCaseFolded()];
            same.insert(std::lower_bound(same.begin(), same.end(), onDisk), onDisk);
        }
        ::closedir(d);
        if (cache.size() >= kMaxCachedFolders)
            cache.clear();
        it = cache.insert(id, std::move(fresh));
    }
    auto hit = it->byFolded.constFind(key);
    if (hit == it->byFolded.constEnd())
        return std::nullopt;
    return hit->size() == 1 || !hit->contains(name) ? hit->first() : name;
}

// Where the last slow resolution on this thread could start: a folder that
// existed as written, and its number of components. Paths of one project
// share it; it is only a hint, checked with a stat at each use.
struct StartHint {
    QString path;
    qsizetype components = 0;
};

StartHint& Hint()
{
    thread_local StartHint hint;
    return hint;
}

// --- Wildcards ---------------------------------------------------------------

bool Glob(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool MatchesAll(const QString& pattern)
{
    return pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
}

Kind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    return Kind::Other;
}

QString ParentOf(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString LastComponent(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// cur + "/" + name, where cur may be "" (the start of the path) or "/".
QString Join(const QString& cur, const QString& name, bool absolute)
{
    if (cur.isEmpty())
        return absolute ? QString(QLatin1Char('/') + name) : name;
    if (cur == QLatin1String("/"))
        return QString(QLatin1Char('/') + name);
    return QString(cur + QLatin1Char('/') + name);
}

QString WithoutTrailingSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

} // namespace

// --- Names -------------------------------------------------------------------

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool IsHiddenName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || name.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0;
}

bool IsBareName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (IsSeparator(c) || c == QLatin1Char(':') || c.unicode() < 32)
            return false;
    }
    return true;
}

bool IsFolderKey(const QString& name)
{
    if (name.size() != 13 || !name.startsWith(QLatin1String("FILES"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 5; i < 13; ++i) {
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool HasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    if (MatchesAll(pattern))
        return true;
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    if (p.endsWith(QLatin1String(".*")) && Glob(n, QStringView(p).chopped(2)))
        return true;
    return Glob(n, p);
}

bool NameLess(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// --- Boundary ----------------------------------------------------------------

void SetDriveMap(const QHash<QChar, QString>& map)
{
    QHash<QChar, QString> upper;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (IsAsciiLetter(it.key()) && !it.value().isEmpty())
            upper.insert(it.key().toUpper(), it.value());
    }
    std::lock_guard<std::mutex> lock(DriveMutex());
    DriveTable() = upper;
}

QHash<QChar, QString> DriveMap()
{
    std::lock_guard<std::mutex> lock(DriveMutex());
    return DriveTable();
}

bool IsDriveRoot(const QString& path)
{
    return (path.size() == 2 || (path.size() == 3 && IsSeparator(path[2]))) && IsAsciiLetter(path[0])
        && path[1] == QLatin1Char(':');
}

QString ToNative(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // "\\server\share": no network shares here.
    if (path.size() >= 2 && path[0] == QLatin1Char('\\') && IsSeparator(path[1]))
        return QString();
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && IsAsciiLetter(p[0])) {
        if (p.size() > 2 && p[2] != QLatin1Char('/'))
            return QString(); // relative to a drive's current folder
        QString target;
        {
            std::lock_guard<std::mutex> lock(DriveMutex());
            target = DriveTable().value(p[0].toUpper());
        }
        if (target.isEmpty())
            return QString();
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        target = WithoutTrailingSlash(target);
        const QString rest = p.mid(2);
        if (rest.isEmpty())
            return target;
        return target == QLatin1String("/") ? rest : target + rest;
    }
    return p;
}

namespace {

// Resolve for a path that is not there as written (its stat failed with
// ENOENT or ENOTDIR): the walk through the listings.
Resolved ResolveNotAsWritten(const QString& native)
{
    Resolved r;
    r.valid = true;
    r.path = native;
    struct stat st { };

    const bool absolute = native.startsWith(QLatin1Char('/'));
    const bool trailing = native.size() > 1 && native.endsWith(QLatin1Char('/'));
    QStringList comps = native.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    comps.removeAll(QStringLiteral("."));
    const qsizetype n = comps.size();
    if (n == 0)
        return r;
    auto child = [absolute](const QString& cur, const QString& name) { return Join(cur, name, absolute); };
    auto dirForStat = [absolute](const QString& cur) {
        return cur.isEmpty() ? (absolute ? QStringLiteral("/") : QStringLiteral(".")) : cur;
    };
    auto finishMissing = [&](QString cur, qsizetype from) {
        for (qsizetype i = from; i < n; ++i)
            cur = child(cur, comps[i]);
        if (trailing)
            cur += QLatin1Char('/');
        r.path = cur;
        return r;
    };

    // Start at the longest prefix that exists as written: one seen lately as a
    // folder saves the stats of the missing ones below it. Any existing start
    // gives the same answer, since each listing answers exact case first.
    qsizetype k = n - 1;
    struct stat dirSt { };
    QString cur;
    const StartHint& hint = Hint();
    const qsizetype hintLength = hint.path.size();
    // The hint was built from clean components, so a path that begins with it
    // literally has those components first.
    if (hint.components > 0 && hint.components < n && native.size() > hintLength
        && native[hintLength] == QLatin1Char('/') && native.startsWith(hint.path)
        && ::stat(Enc(hint.path).constData(), &dirSt) == 0 && S_ISDIR(dirSt.st_mode)) {
        k = hint.components;
        cur = hint.path;
    } else {
        // prefixes[k]: the first k components as written ("" for none).
        QStringList prefixes;
        prefixes.reserve(n + 1);
        prefixes.append(QString());
        for (qsizetype i = 0; i < n; ++i)
            prefixes.append(child(prefixes.back(), comps[i]));
        for (; k > 0; --k) {
            cur = prefixes[k];
            if (::stat(Enc(cur).constData(), &dirSt) == 0)
                break;
        }
        if (k > 0 && S_ISDIR(dirSt.st_mode))
            Hint() = StartHint {cur, k};
    }
    if (k == 0) {
        cur.clear();
        if (::stat(Enc(dirForStat(cur)).constData(), &dirSt) != 0)
            return r;
    }
    if (!S_ISDIR(dirSt.st_mode))
        return finishMissing(cur, k);

    // The folder's listing answers exact case first; only the folders on the
    // way need a stat of their own (for the next listing's validity).
    for (qsizetype i = k; i < n; ++i) {
        const QString& name = comps[i];
        QString next;
        if (name == QLatin1String("..")) {
            next = child(cur, name);
        } else {
            const std::optional<QString> onDisk = FindEntry(dirForStat(cur), dirSt, name);
            if (!onDisk)
                return finishMissing(cur, i);
            next = child(cur, *onDisk);
        }
        if (i + 1 == n) {
            cur = next;
            break;
        }
        if (::stat(Enc(next).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return finishMissing(next, i + 1);
        cur = next;
        dirSt = st;
    }
    r.exists = true;
    r.path = trailing ? cur + QLatin1Char('/') : cur;
    return r;
}

} // namespace

Resolved Resolve(const QString& path)
{
    Resolved r;
    const QString native = ToNative(path);
    if (native.isEmpty())
        return r;
    r.valid = true;
    struct stat st { };
    if (::stat(Enc(native).constData(), &st) == 0) {
        r.exists = true;
        r.path = native;
        return r;
    }
    r.path = native;
    if (errno != ENOENT && errno != ENOTDIR)
        return r;
    return ResolveNotAsWritten(native);
}

QString ResolvePath(const QString& path)
{
    return Resolve(path).path;
}

void ForgetListings()
{
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
}

LookupBurst::LookupBurst()
{
    ThreadBurst& b = CurrentBurst();
    if (b.depth++ == 0)
        b.id = ++LastBurstId();
}

LookupBurst::~LookupBurst()
{
    ThreadBurst& b = CurrentBurst();
    if (--b.depth == 0)
        b.id = 0;
}

void NoteEntriesChanged()
{
    ++ChangeCount();
}

FolderMark MarkFolderOf(const QString& filePath)
{
    FolderMark mark;
    struct stat dirSt { };
    if (CurrentBurst().id == 0 || ::stat(Enc(ParentOf(filePath)).constData(), &dirSt) != 0)
        return mark;
    mark.ok = true;
    mark.dev = quint64(dirSt.st_dev);
    mark.ino = quint64(dirSt.st_ino);
    mark.mtimeNs = Nanoseconds(dirSt.st_mtim);
    return mark;
}

bool NoteFileWritten(const FolderMark& before, const QString& filePath)
{
    const quint64 burst = CurrentBurst().id;
    struct stat dirSt { };
    if (!before.ok || burst == 0 || ::stat(Enc(ParentOf(filePath)).constData(), &dirSt) != 0
        || quint64(dirSt.st_dev) != before.dev || quint64(dirSt.st_ino) != before.ino)
        return false;
    std::lock_guard<std::mutex> lock(CacheMutex());
    const auto it = Cache().find(FolderId {before.dev, before.ino});
    // Only a listing this burst read, unchanged since by anything of ours and
    // current when the write began.
    if (it == Cache().end() || it->burst != burst || it->changes != ChangeCount().load()
        || it->mtimeNs != before.mtimeNs)
        return false;
    const QString name = LastComponent(filePath);
    QStringList& same = it->byFolded[name.toCaseFolded()];
    const auto at = std::lower_bound(same.begin(), same.end(), name);
    if (at == same.end() || *at != name)
        same.insert(at, name);
    it->mtimeNs = Nanoseconds(dirSt.st_mtim);
    return true;
}

// --- Entries -----------------------------------------------------------------

Info Stat(const QString& path)
{
    Info info;
    // A path that is there as written and is no link is answered by one
    // look, as Resolve and the look after it would answer it.
    const QString native = ToNative(path);
    bool missingAsWritten = false;
    if (!native.isEmpty() && !native.endsWith(QLatin1Char('/'))) {
        struct stat st { };
        const bool there = ::lstat(Enc(native).constData(), &st) == 0;
        if (there && !S_ISLNK(st.st_mode)) {
            info.path = native;
            info.kind = KindOf(st.st_mode);
            info.readOnly = !(st.st_mode & S_IWUSR);
            info.size = st.st_size;
            info.modifiedMs = Milliseconds(st.st_mtim);
            return info;
        }
        // Not there as written: a stat would fail the same way, so the walk
        // through the listings starts at once.
        missingAsWritten = !there && (errno == ENOENT || errno == ENOTDIR);
    }
    const Resolved r = missingAsWritten ? ResolveNotAsWritten(native) : Resolve(path);
    info.path = r.path;
    if (!r.exists)
        return info;
    const QByteArray enc = Enc(WithoutTrailingSlash(r.path));
    struct stat st { };
    if (::lstat(enc.constData(), &st) != 0)
        return info;
    info.isLink = S_ISLNK(st.st_mode);
    if (info.isLink && ::stat(enc.constData(), &st) != 0)
        return info;
    info.kind = KindOf(st.st_mode);
    info.readOnly = !(st.st_mode & S_IWUSR);
    info.size = st.st_size;
    info.modifiedMs = Milliseconds(st.st_mtim);
    return info;
}

bool IsFile(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.exists || r.path.endsWith(QLatin1Char('/')))
        return false;
    struct stat st { };
    return ::stat(Enc(r.path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.exists)
        return false;
    struct stat st { };
    return ::stat(Enc(r.path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// --- Listings ----------------------------------------------------------------

Listing List(const QString& folder, const QString& pattern, ListFlags flags)
{
    Listing listing;
    const Resolved r = Resolve(folder);
    if (!r.exists) {
        listing.errorNumber = ErrPathNotFound;
        listing.message = ErrorDescription(listing.errorNumber);
        listing.folder = WithoutTrailingSlash(r.path);
        return listing;
    }
    listing.folder = WithoutTrailingSlash(r.path);
    const int dfd = ::open(Enc(listing.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = dfd >= 0 ? ::fdopendir(dfd) : nullptr;
    if (!d) {
        const int err = errno;
        if (dfd >= 0)
            ::close(dfd);
        listing.errorNumber = NumberFor(err, true);
        listing.message = ErrorDescription(listing.errorNumber);
        return listing;
    }
    const bool all = MatchesAll(pattern);
    while (const dirent* de = ::readdir(d)) {
        const char* raw = de->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QString name = Dec(raw);
        if (!(flags & ListFlag::Hidden) && IsHiddenName(name))
            continue;
        if (!all && !MatchesPattern(name, pattern))
            continue;
        struct stat st { };
        if (::fstatat(dfd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool link = S_ISLNK(st.st_mode);
        if (link && ::fstatat(dfd, raw, &st, 0) != 0)
            continue; // a dangling link names nothing
        const Kind kind = KindOf(st.st_mode);
        if (kind == Kind::Other || (kind == Kind::File && !(flags & ListFlag::Files))
            || (kind == Kind::Folder && !(flags & ListFlag::Folders)))
            continue;
        listing.entries.append(
            Entry {name, kind, link, !(st.st_mode & S_IWUSR), qint64(st.st_size), Milliseconds(st.st_mtim)});
    }
    ::closedir(d);
    std::sort(listing.entries.begin(), listing.entries.end(),
        [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });
    listing.ok = true;
    return listing;
}

// --- Changes -----------------------------------------------------------------

QString ErrorDescription(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return QString();
    case ErrInvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case ErrBadFileNameOrNumber:
        return QStringLiteral("Bad file name or number");
    case ErrFileNotFound:
        return QStringLiteral("File not found");
    case ErrFileAlreadyOpen:
        return QStringLiteral("File already open");
    case ErrDeviceIO:
        return QStringLiteral("Device I/O error");
    case ErrFileAlreadyExists:
        return QStringLiteral("File already exists");
    case ErrDiskFull:
        return QStringLiteral("Disk full");
    case ErrInputPastEnd:
        return QStringLiteral("Input past end of file");
    case ErrPermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrPathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrPathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

Result MakeFolder(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.valid)
        return Fail(ErrPathNotFound, path);
    // A folder that is there already changes no listing.
    if (r.exists)
        return IsFolder(r.path) ? Ok(r.path) : Fail(ErrPathFileAccess, r.path);
    const NoteEntriesChangedOnExit note;
    if (::mkdir(Enc(r.path).constData(), 0777) != 0)
        return FromErrno(errno, r.path, true);
    return Ok(r.path);
}

Result MakeFolders(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.valid)
        return Fail(ErrPathNotFound, path);
    if (r.exists)
        return IsFolder(r.path) ? Ok(r.path) : Fail(ErrPathFileAccess, r.path);
    const NoteEntriesChangedOnExit note;
    // The existing part of the resolved path has its on-disk capitals, so only
    // the missing folders are made.
    const bool absolute = r.path.startsWith(QLatin1Char('/'));
    const QStringList comps = r.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (const QString& c : comps) {
        cur = Join(cur, c, absolute);
        struct stat st { };
        const QByteArray enc = Enc(cur);
        if (::stat(enc.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Fail(ErrPathFileAccess, cur);
            continue;
        }
        if (::mkdir(enc.constData(), 0777) != 0 && errno != EEXIST)
            return FromErrno(errno, cur, true);
    }
    return Ok(WithoutTrailingSlash(r.path));
}

Result RemoveFile(const QString& path)
{
    const NoteEntriesChangedOnExit note;
    const Resolved r = Resolve(path);
    if (!r.exists || r.path.endsWith(QLatin1Char('/')))
        return Fail(ErrFileNotFound, r.valid ? r.path : path);
    const QByteArray enc = Enc(r.path);
    struct stat st { };
    if (::lstat(enc.constData(), &st) != 0)
        return FromErrno(errno, r.path);
    if (S_ISLNK(st.st_mode)) {
        if (::unlink(enc.constData()) != 0)
            return FromErrno(errno, r.path);
        return Ok(r.path);
    }
    if (S_ISDIR(st.st_mode))
        return Fail(ErrPathFileAccess, r.path);
    if (!S_ISREG(st.st_mode))
        return Fail(ErrFileNotFound, r.path);
    if (!(st.st_mode & S_IWUSR))
        return Fail(ErrPathFileAccess, r.path);
    // A file another program holds under its lock is in use: deleting it
    // would break that program's lock, so it is refused as it would be where
    // the projects come from. The lock is held while the name goes.
    const int fd = ::open(enc.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return Fail(ErrPermissionDenied, r.path);
    }
    const int rc = ::unlink(enc.constData());
    const int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (rc != 0)
        return FromErrno(err, r.path);
    return Ok(r.path);
}

namespace {
constexpr int kMaxTreeDepth = 256;

// Removes everything inside the open folder dfd. Entries are opened relative
// to their folder with O_NOFOLLOW, so a link swapped in during the walk is
// removed as a link and the walk never leaves the tree.
void RemoveContents(int dfd, const QString& shownPath, int depth, Result& first)
{
    auto note = [&first](const Result& r) {
        if (first.ok)
            first = r;
    };
    if (depth > kMaxTreeDepth) {
        note(Fail(ErrPathFileAccess, shownPath));
        return;
    }
    std::vector<QByteArray> names;
    {
        const int listFd = ::dup(dfd);
        DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!d) {
            if (listFd >= 0)
                ::close(listFd);
            note(FromErrno(errno, shownPath, true));
            return;
        }
        while (const dirent* de = ::readdir(d)) {
            const char* n = de->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            names.emplace_back(n);
        }
        ::closedir(d);
    }
    for (const QByteArray& name : names) {
        const QString shown = shownPath + QLatin1Char('/') + Dec(name.constData());
        struct stat st { };
        if (::fstatat(dfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                note(FromErrno(errno, shown));
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(dfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                if (errno == ELOOP || errno == ENOTDIR) {
                    if (::unlinkat(dfd, name.constData(), 0) != 0)
                        note(FromErrno(errno, shown));
                } else {
                    note(FromErrno(errno, shown, true));
                }
                continue;
            }
            // A read-only folder inside the tree must be writable to empty it.
            if ((st.st_mode & (S_IWUSR | S_IXUSR | S_IRUSR)) != (S_IWUSR | S_IXUSR | S_IRUSR))
                ::fchmod(child, st.st_mode | S_IRWXU);
            RemoveContents(child, shown, depth + 1, first);
            ::close(child);
            if (::unlinkat(dfd, name.constData(), AT_REMOVEDIR) != 0)
                note(FromErrno(errno, shown, true));
        } else if (::unlinkat(dfd, name.constData(), 0) != 0) {
            note(FromErrno(errno, shown));
        }
    }
}
} // namespace

Result RemoveTree(const QString& folder)
{
    const NoteEntriesChangedOnExit note;
    const Resolved r = Resolve(folder);
    if (!r.exists)
        return Fail(ErrPathNotFound, r.valid ? r.path : folder);
    const QString path = WithoutTrailingSlash(r.path);
    const QString name = LastComponent(path);
    if (path == QLatin1String("/") || name == QLatin1String(".") || name == QLatin1String(".."))
        return Fail(ErrPathFileAccess, path);
    const int parentFd = ::open(Enc(ParentOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return FromErrno(errno, path, true);
    const QByteArray encName = Enc(name);
    struct stat st { };
    Result result = Ok(path);
    if (::fstatat(parentFd, encName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        result = FromErrno(errno, path, true);
    } else if (!S_ISDIR(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) {
            if (::unlinkat(parentFd, encName.constData(), 0) != 0)
                result = FromErrno(errno, path);
        } else {
            result = Fail(ErrPathNotFound, path);
        }
    } else {
        const int fd = ::openat(parentFd, encName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            result = FromErrno(errno, path, true);
        } else {
            if ((st.st_mode & S_IRWXU) != S_IRWXU)
                ::fchmod(fd, st.st_mode | S_IRWXU);
            RemoveContents(fd, path, 0, result);
            ::close(fd);
            if (::unlinkat(parentFd, encName.constData(), AT_REMOVEDIR) != 0 && result.ok)
                result = FromErrno(errno, path, true);
        }
    }
    ::close(parentFd);
    return result;
}

Result SetReadOnly(const QString& path, bool readOnly)
{
    const Resolved r = Resolve(path);
    if (!r.exists)
        return Fail(ErrFileNotFound, r.valid ? r.path : path);
    const QByteArray enc = Enc(r.path);
    struct stat st { };
    if (::stat(enc.constData(), &st) != 0)
        return FromErrno(errno, r.path);
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    if ((mode & 07777) != (st.st_mode & 07777) && ::chmod(enc.constData(), mode & 07777) != 0)
        return FromErrno(errno, r.path);
    return Ok(r.path);
}

Result KeepExecuteBits(const QString& source, const QString& copy)
{
    const Resolved from = Resolve(source);
    const Resolved to = Resolve(copy);
    if (!from.exists || !to.exists)
        return Fail(ErrFileNotFound, from.exists ? copy : source);
    struct stat sst { };
    struct stat cst { };
    if (::stat(Enc(from.path).constData(), &sst) != 0)
        return FromErrno(errno, from.path);
    if (::stat(Enc(to.path).constData(), &cst) != 0)
        return FromErrno(errno, to.path);
    const mode_t execute = sst.st_mode & mode_t(S_IXUSR | S_IXGRP | S_IXOTH);
    const mode_t mode = (cst.st_mode | execute) & 07777;
    if (mode != (cst.st_mode & 07777) && ::chmod(Enc(to.path).constData(), mode) != 0)
        return FromErrno(errno, to.path);
    return Ok(to.path);
}

Result Rename(const QString& from, const QString& to)
{
    const NoteEntriesChangedOnExit note;
    const Resolved source = Resolve(from);
    if (!source.exists)
        return Fail(ErrFileNotFound, source.valid ? source.path : from);
    const Resolved target = Resolve(to);
    if (!target.valid)
        return Fail(ErrPathNotFound, to);
    const QString src = WithoutTrailingSlash(source.path);
    QString dst = WithoutTrailingSlash(target.path);
    struct stat a {
    }, b {};
    if (::lstat(Enc(src).constData(), &a) != 0)
        return FromErrno(errno, src);
    unsigned int flags = RENAME_NOREPLACE;
    if (target.exists) {
        // Only the same entry under other capitals may be "overwritten".
        if (::lstat(Enc(dst).constData(), &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
            return Fail(ErrFileAlreadyExists, dst);
        dst = ParentOf(dst) + QLatin1Char('/') + LastComponent(WithoutTrailingSlash(ToNative(to)));
        if (dst == src)
            return Ok(dst);
        flags = 0;
    }
    int rc = ::renameat2(AT_FDCWD, Enc(src).constData(), AT_FDCWD, Enc(dst).constData(), flags);
    if (rc != 0 && errno == EINVAL && flags == RENAME_NOREPLACE) {
        // A volume that cannot rename without replacing: test, then rename.
        struct stat c { };
        if (::lstat(Enc(dst).constData(), &c) == 0)
            return Fail(ErrFileAlreadyExists, dst);
        rc = ::rename(Enc(src).constData(), Enc(dst).constData());
    }
    if (rc != 0)
        return FromErrno(errno, dst, S_ISDIR(a.st_mode));
    return Ok(dst);
}

namespace {

// How a resolved copy is made.
struct CopyHow {
    bool sync = false; // wait for the disk before the copy takes its name
    bool targetExists = false; // replaces an entry of the target's name
    bool keepExecute = false; // the copy gets the source's execute bits
    bool noReplace = false; // a new target never replaces an entry that came meanwhile
    bool inPlace = false; // a new target is created under its own name, exclusively
    NoteEntriesChangedOnExit* note = nullptr; // told when the listings took the new name
    bool* sourceNotAsWritten = nullptr; // set when the source is not there as written
};

int& DeferredSyncDepth()
{
    thread_local int depth = 0;
    return depth;
}

// Copies a source found on disk to a target path already resolved (its
// folder exists as written): a hidden sibling first, renamed to the target
// once complete; or, in place, the target itself.
Result CopyResolved(const QString& sourcePath, const QString& dst, const CopyHow& how);

Result CopyFileSynced(const QString& from, const QString& to, bool sync)
{
    NoteEntriesChangedOnExit note;
    const Resolved source = Resolve(from);
    if (!source.exists)
        return Fail(ErrFileNotFound, source.valid ? source.path : from);
    struct stat st { };
    if (::stat(Enc(source.path).constData(), &st) != 0)
        return FromErrno(errno, source.path);
    if (!S_ISREG(st.st_mode))
        return Fail(S_ISDIR(st.st_mode) ? ErrPathFileAccess : ErrFileNotFound, source.path);

    const Resolved target = Resolve(to);
    if (!target.valid)
        return Fail(ErrPathNotFound, to);
    const QString dst = target.path;
    if (target.exists) {
        struct stat tst { };
        if (::stat(Enc(dst).constData(), &tst) == 0) {
            if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino)
                return Fail(ErrPermissionDenied, dst); // a file onto itself
            if (!S_ISREG(tst.st_mode))
                return Fail(ErrPathFileAccess, dst);
            if (!(tst.st_mode & S_IWUSR))
                return Fail(ErrPathFileAccess, dst);
        }
        if (IsLocked(dst))
            return Fail(ErrPermissionDenied, dst);
    }
    CopyHow how;
    how.sync = sync;
    how.targetExists = target.exists;
    how.note = &note;
    return CopyResolved(source.path, dst, how);
}

Result CopyResolved(const QString& sourcePath, const QString& dst, const CopyHow& how)
{
    const QByteArray srcName = Enc(sourcePath);
    const int in = ::open(srcName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        const int err = errno;
        if (how.sourceNotAsWritten && (err == ENOENT || err == ENOTDIR))
            *how.sourceNotAsWritten = true;
        return FromErrno(err, sourcePath);
    }
    struct stat ist { };
    if (::fstat(in, &ist) != 0 || !S_ISREG(ist.st_mode)) {
        ::close(in);
        return Fail(S_ISDIR(ist.st_mode) ? ErrPathFileAccess : ErrFileNotFound, sourcePath);
    }
    const FolderMark mark = MarkFolderOf(dst);
    const QByteArray dstName = Enc(dst);
    const QString temp = how.inPlace ? QString() : TemporarySiblingName(dst);
    const QByteArray tempName = how.inPlace ? dstName : Enc(temp);
    const mode_t mode = (ist.st_mode & S_IWUSR) ? 0666 : 0444;
    const int out = how.inPlace ? ::open(dstName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)
                                : CreateTemporaryFile(temp, mode);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        if (err == EEXIST && how.inPlace)
            return Fail(ErrFileAlreadyExists, dst);
        return FromErrno(err, dst, err == ENOENT);
    }
    // No bigger than the file needs: a large buffer cleared for each of many
    // small files costs more than their copy.
    std::vector<char> buffer(size_t(std::clamp<qint64>(qint64(ist.st_size) + 1, 4096, 1 << 18)));
    int err = 0;
    while (true) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (got == 0)
            break;
        const char* p = buffer.data();
        ssize_t left = got;
        while (left > 0) {
            const ssize_t put = ::write(out, p, size_t(left));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            p += put;
            left -= put;
        }
        if (err)
            break;
    }
    ::close(in);
    if (!err) {
        const timespec times[2] = {ist.st_atim, ist.st_mtim};
        ::futimens(out, times);
        const mode_t execute = ist.st_mode & mode_t(S_IXUSR | S_IXGRP | S_IXOTH);
        struct stat ost { };
        if (how.keepExecute && execute && ::fstat(out, &ost) == 0 && ::fchmod(out, (ost.st_mode | execute) & 07777) != 0)
            err = errno;
        if (!err && (how.sync || how.targetExists) && ::fsync(out) != 0)
            err = errno;
    }
    if (::close(out) != 0 && !err)
        err = errno;
    if (!err && !how.inPlace) {
        if (!how.noReplace) {
            if (::rename(tempName.constData(), dstName.constData()) != 0)
                err = errno;
        } else if (::renameat2(AT_FDCWD, tempName.constData(), AT_FDCWD, dstName.constData(), RENAME_NOREPLACE) != 0) {
            err = errno;
            if (err == EINVAL) {
                // A volume that cannot rename without replacing: test, then rename.
                struct stat c { };
                err = ::lstat(dstName.constData(), &c) == 0 ? EEXIST
                    : ::rename(tempName.constData(), dstName.constData()) != 0 ? errno
                                                                                : 0;
            }
        }
    }
    if (err) {
        // In place, this is the part-written copy itself: the exclusive
        // create made it ours.
        ::unlink(tempName.constData());
        if (err == EEXIST && how.noReplace)
            return Fail(ErrFileAlreadyExists, dst);
        return FromErrno(err, dst);
    }
    if (NoteFileWritten(mark, dst) && how.note)
        how.note->Accounted();
    return Ok(dst);
}

} // namespace

DeferNewFileSync::DeferNewFileSync() { ++DeferredSyncDepth(); }

DeferNewFileSync::~DeferNewFileSync() { --DeferredSyncDepth(); }

bool NewFileSyncDeferred() { return DeferredSyncDepth() > 0; }

Result CopyFile(const QString& from, const QString& to)
{
    return CopyFileSynced(from, to, !NewFileSyncDeferred());
}

Result CopyFileUnsynced(const QString& from, const QString& to)
{
    return CopyFileSynced(from, to, false);
}

FolderCopy::FolderCopy(const QString& folder) { Open(folder); }

FolderCopy::FolderCopy(FolderCopy& parent, const QString& name)
{
    if (!parent.m_opened.ok) {
        m_opened = parent.m_opened;
        return;
    }
    const QString path = Join(parent.m_path, name, true);
    if (IsBareName(name) && parent.TakeNewName(name)) {
        const NoteEntriesChangedOnExit note;
        if (::mkdir(Enc(path).constData(), 0777) == 0) {
            m_path = path;
            m_opened = Ok(path);
            return;
        }
        if (errno != EEXIST) {
            m_opened = FromErrno(errno, path, true);
            return;
        }
        // It came meanwhile.
    }
    Open(path);
}

void FolderCopy::Open(const QString& folder)
{
    const NoteEntriesChangedOnExit note;
    const Result made = MakeFolders(folder);
    m_opened = made;
    if (!made.ok)
        return;
    m_path = WithoutTrailingSlash(made.path);
    DIR* d = ::opendir(Enc(m_path).constData());
    if (!d) {
        m_opened = FromErrno(errno, m_path, true);
        return;
    }
    while (const dirent* de = ::readdir(d)) {
        const char* n = de->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        m_folded.insert(FoldedName {Dec(n)});
    }
    ::closedir(d);
}

bool FolderCopy::TakeNewName(const QString& name)
{
    const qsizetype before = m_folded.size();
    m_folded.insert(FoldedName {name});
    return m_folded.size() > before;
}

Result FolderCopy::Copy(const QString& from, const QString& name, Placing placing)
{
    if (!m_opened.ok)
        return m_opened;
    const QString to = Join(m_path, name, true);
    // A name the folder holds in some capitals, or one copied in before (or
    // that is no plain name), takes the full way, which finds that entry and
    // replaces it safely.
    if (!IsBareName(name) || !TakeNewName(name)) {
        Result r = CopyFileSynced(from, to, false);
        if (r.ok)
            KeepExecuteBits(from, r.path);
        return r;
    }
    NoteEntriesChangedOnExit note;
    CopyHow how;
    how.keepExecute = true;
    how.noReplace = true;
    how.inPlace = placing == Placing::NewInPlace;
    how.note = &note;
    // A source there as written is the one its resolution finds, so only
    // one that is not needs the walk through the listings.
    bool notAsWritten = false;
    how.sourceNotAsWritten = &notAsWritten;
    const QString native = ToNative(from);
    Result r = native.isEmpty() ? Fail(ErrFileNotFound, from) : CopyResolved(native, to, how);
    if (notAsWritten) {
        const Resolved source = ResolveNotAsWritten(native);
        if (!source.exists)
            return Fail(ErrFileNotFound, source.path);
        how.sourceNotAsWritten = nullptr;
        r = CopyResolved(source.path, to, how);
    }
    // An entry of that name came meanwhile: replace it the full way (the
    // name is taken now).
    if (!r.ok && r.errorNumber == ErrFileAlreadyExists)
        return Copy(from, name, placing);
    return r;
}

TreeCopy::TreeCopy(const QString& root) { m_folders.insert(QString(), std::make_shared<FolderCopy>(root)); }

FolderCopy& TreeCopy::Folder(const QString& folder)
{
    // The files of one folder mostly come together.
    if (m_last && folder == m_lastAsked)
        return *m_last;
    FolderCopy& found = Find(folder);
    m_lastAsked = folder;
    m_last = &found;
    return found;
}

FolderCopy& TreeCopy::Find(const QString& folder)
{
    QString key = folder;
    while (!key.isEmpty() && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    const QString folded = key.toCaseFolded();
    if (const auto it = m_folders.constFind(folded); it != m_folders.constEnd())
        return **it;
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    FolderCopy& parent = Find(slash < 0 ? QString() : key.left(slash));
    const auto made = std::make_shared<FolderCopy>(parent, key.mid(slash + 1));
    m_folders.insert(folded, made);
    return *made;
}

Result ReadWholeFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const Resolved r = Resolve(path);
    if (!r.exists || r.path.endsWith(QLatin1Char('/')))
        return Fail(ErrFileNotFound, r.valid ? r.path : path);
    const QByteArray enc = Enc(r.path);
    struct stat st { };
    if (::stat(enc.constData(), &st) != 0)
        return FromErrno(errno, r.path);
    if (!S_ISREG(st.st_mode))
        return Fail(ErrFileNotFound, r.path);
    const int fd = ::open(enc.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FromErrno(errno, r.path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(ErrFileNotFound, r.path);
    }
    bytes.resize(qsizetype(st.st_size));
    qsizetype have = 0;
    int err = 0;
    while (true) {
        if (have == bytes.size()) {
            // Nearly every file ends where fstat said: its end is found with
            // a small read, not by growing (and copying) the whole buffer.
            char probe[4096];
            const ssize_t more = ::read(fd, probe, sizeof probe);
            if (more < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            if (more == 0)
                break;
            bytes.append(probe, more); // the file grew while it was read
            have += more;
            continue;
        }
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (got == 0)
            break;
        have += got;
    }
    ::close(fd);
    bytes.resize(have);
    if (err) {
        bytes.clear();
        return FromErrno(err, r.path);
    }
    return Ok(r.path);
}

Result WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const Resolved r = Resolve(path);
    if (!r.valid)
        return Fail(ErrPathNotFound, path);
    const WriteResult w = ReplaceFileContents(r.path, bytes);
    if (!w.ok)
        return Result {false, w.errorNumber, ErrorDescription(w.errorNumber), r.path};
    return Ok(r.path);
}

bool IsLocked(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.exists || !IsFile(r.path))
        return false;
    const int fd = ::open(Enc(r.path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool locked = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        locked = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return locked;
}

Result SyncVolume(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.valid)
        return Fail(ErrPathNotFound, path);
    QString cur = WithoutTrailingSlash(r.path);
    for (int guard = 0; guard < 4096; ++guard) {
        const int fd = ::open(Enc(cur).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            const int rc = ::syncfs(fd);
            const int err = errno;
            ::close(fd);
            return rc == 0 ? Ok(cur) : FromErrno(err, cur);
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return FromErrno(errno, cur);
        const QString parent = ParentOf(cur);
        if (parent == cur)
            break;
        cur = parent;
    }
    return Fail(ErrPathNotFound, path);
}

std::optional<qint64> FreeBytes(const QString& path)
{
    const Resolved r = Resolve(path);
    if (!r.valid)
        return std::nullopt;
    QString cur = WithoutTrailingSlash(r.path);
    // A folder yet to be made lies on the volume of its nearest existing parent.
    for (int guard = 0; guard < 4096; ++guard) {
        struct statvfs vs { };
        if (::statvfs(Enc(cur).constData(), &vs) == 0)
            return qint64(vs.f_bfree) * qint64(vs.f_frsize);
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
        const QString parent = ParentOf(cur);
        if (parent == cur)
            return std::nullopt;
        cur = parent;
    }
    return std::nullopt;
}

} // namespace cv::fs
