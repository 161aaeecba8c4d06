/*
 * Copies a folder tree from disk into numbered project folders and writes a record for each folder
 * and file it brings in. Start takes the paths from the hand-off, and GatherFiles must run before
 * the copy, because its byte total is what the percentage is measured against. CopyThisFolder then
 * sets the tree's root and hands over to CopyFolderAs, which calls itself for the subfolders. An
 * entry that fails is counted and logged while the copy goes on. WriteReloadIfStarted comes last
 * and acts only if a copy was begun.
 */
#include "FolderImport.h"

#include "ContainedPaths.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlKNVL.h"
#include "mdlImportsError.h"
#include "mdlRaredoFolderNumber.h"
#include "mdlKNVLPullFolder.h"
#include "TextCodec.h"

#include <QFile>

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::importers {

namespace {

const QString kNoProjectTitle = QStringLiteral("Folder Import");
const QString kLinkLeadsOut = QStringLiteral("The link leads out of the folder being imported.");
// The highest number tried for a new folder. A search that passes it fails as an overflow, and the
// folder is left out.
constexpr qint64 kLastFolderNumber = 99999999;

// Thrown by Fail and caught inside CopyFolderAs, either around the making of the folder or around
// a single file, so it does not reach the window.
struct CopyFailure {
    int number;
    QString description;
};

// An empty description is replaced by the file layer's own text for the number.
[[noreturn]] void Fail(int number, const QString& description = QString())
{
    throw CopyFailure {number, description.isEmpty() ? cv::fs::ErrorDescription(number) : description};
}

// "/a/b" gives "b", and a name without a separator comes back whole. A path ending in a separator
// gives "", which is why CopyThisFolder removes one first.
QString LastComponent(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !cv::fs::IsSeparator(path[i]))
        --i;
    return path.mid(i + 1);
}

// Rounds to the nearest whole number, with halves going to the even one by default: 1536 bytes
// give 2, and 2560 bytes also give 2.
qint64 KB(double bytes)
{
    return std::llrint(bytes / 1024.0);
}

// An entry whose name is not valid UTF-8: the file layer's names cannot
// reach it, so it is opened by its bytes and copied through its descriptor.
struct OddEntry {
    QByteArray raw;
    // CopyFolderAs compares this with the names in the layer's listing, so that an entry found
    // both ways is not handled twice.
    QString listed;  // the name the layer's listing shows for it
    QString cleaned; // read as Windows-1252, fit for a record
    bool folder = false;
    bool link = false;
};

// Where a link named by its bytes leads, every link followed; "" when
// nowhere.
QString LinkTarget(const QString& folder, const QByteArray& raw)
{
    // realpath needs a buffer of PATH_MAX bytes when the caller supplies it.
    char resolved[PATH_MAX];
    const QByteArray path = QFile::encodeName(folder) + '/' + raw;
    return ::realpath(path.constData(), resolved) ? QFile::decodeName(resolved) : QString();
}

// Reads the folder directly for the names the file layer cannot handle. A folder that cannot be
// opened gives an empty list.
QList<OddEntry> OddEntries(const QString& folder)
{
    QList<OddEntry> odd;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return odd;
    const int dfd = ::dirfd(d);
    while (const dirent* de = ::readdir(d)) {
        const QByteArray raw(de->d_name);
        // Names in valid UTF-8 are left to the layer's listing. Names starting with a dot are
        // passed over.
        if (raw == "." || raw == ".." || cv::TextCodec::IsValidUtf8(raw) || raw.startsWith('.'))
            continue;
        struct stat st { };
        // Without a flag fstatat follows links, so st describes the target. A link that leads
        // nowhere fails here, and pipes, sockets and devices are dropped.
        if (::fstatat(dfd, de->d_name, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        // A linked folder is never walked into.
        struct stat lst { };
        const bool link = ::fstatat(dfd, de->d_name, &lst, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(lst.st_mode);
        if (S_ISDIR(st.st_mode) && link)
            continue;
        odd.append(OddEntry {raw, QFile::decodeName(raw), CleanFileName(cv::TextCodec::DecodeWindows1252(raw)),
            S_ISDIR(st.st_mode), link});
    }
    ::closedir(d);
    // readdir promises no order; sorting by bytes makes the copy, and so the numbering of folders,
    // repeatable.
    std::sort(odd.begin(), odd.end(), [](const OddEntry& a, const OddEntry& b) { return a.raw < b.raw; });
    return odd;
}

// An open descriptor, named through /proc so that the file layer can use it.
class OpenedEntry {
public:
    // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe, and O_DIRECTORY
    // makes it fail when a folder is wanted and something else is there. The error is kept at
    // once, since a later call may change errno.
    OpenedEntry(const QString& folder, const QByteArray& raw, bool folderWanted)
    {
        const QByteArray path = QFile::encodeName(folder) + '/' + raw;
        m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (folderWanted ? O_DIRECTORY : 0));
        if (m_fd < 0)
            m_error = errno;
    }
    ~OpenedEntry()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two copies would both close the same descriptor, so copying is ruled out.
    OpenedEntry(const OpenedEntry&) = delete;
    OpenedEntry& operator=(const OpenedEntry&) = delete;
    bool ok() const { return m_fd >= 0; }
    int error() const { return m_error; }
    // Descriptor 7 becomes "/proc/self/fd/7". The path holds only while this object lives, so the
    // object must stay in scope for as long as the path is used.
    QString path() const { return QStringLiteral("/proc/self/fd/") + QString::number(m_fd); }

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace

bool FolderImport::Start(const QString& programName)
{
    topParent = kRootParent;
    const HandOff h = ReadHandOff(programName);
    sourceFolder = h.FromFolder;
    projectPath = h.ProjectFolder;
    topParent = h.RootFolder;
    // The members are filled before the check, so they hold the hand-off's values even when this
    // returns false.
    return CheckProject(h, kNoProjectTitle);
}

bool FolderImport::SourceFolderIsValid() const
{
    return !sourceFolder.isEmpty() && mdlKNVL::FolderExists(sourceFolder);
}

GatherReport FolderImport::GatherFiles()
{
    GatherReport r;
    try {
        if (sourceFolder.isEmpty() || !cv::fs::IsSeparator(sourceFolder.back()))
            sourceFolder += QLatin1Char('/');
        QStringList folders;
        QStringList files;
        // The total is kept in a variable outside this object, so it is set to zero before the
        // walk and copied out straight after it.
        mdlKNVL::CollectedBytes = 0;
        mdlKNVL::BuildFileCollection(sourceFolder, folders, files, includeSubfolders, false);
        const double collected = mdlKNVL::CollectedBytes;
        projectKB = KB(mdlKNVL::GetFolderSize(projectPath, false));
        importKB = KB(collected);
        freeKB = mdlKNVL::FreeSpaceKB(projectPath);
        // The exact bytes are kept beside the rounded KB because the percentage is worked out from
        // them.
        totalBytes = collected;

        r.aboutToImport = FormatKB(importKB);
        r.projectSizeAfter = FormatKB(projectKB + importKB);
        r.freeSpace = FormatKB(freeKB);
        // An import of 2000 KB needs 7000 KB free: with 6999 the warning shows and Finish goes
        // off. The warning for a large import is given only when there is room, and leaves Finish
        // on.
        if (freeKB < importKB + kSpareKB) {
            r.warning = QStringLiteral("Not enough hard drive space.");
            r.finishEnabled = false;
        } else if (importKB > kLargeImportKB) {
            r.warning = QStringLiteral("Warning: This is a very large import.");
        }
        // Reached only when nothing threw, so both handlers leave ok false and the error is then
        // shown on the page and in a message.
        r.ok = true;
    } catch (const cv::RaisedError& e) {
        r.errorText = e.description();
    } catch (const std::exception& e) {
        r.errorText = QString::fromLocal8Bit(e.what());
    }
    if (!r.ok) {
        r.warning = r.errorText;
        cv::ShowMessage(QStringLiteral("Error getting files: ") + r.errorText);
    }
    return r;
}

// The folder is taken by value because a trailing separator is cut from it: "/home/a/" becomes
// "/home/a", titled "a". The root must be set before the copy, which tests links against it.
void FolderImport::CopyThisFolder(
    QString folder, const QString& parentName, qint64 lastUsedNumber, FolderCopyHost& host)
{
    if (!folder.isEmpty() && cv::fs::IsSeparator(folder.back()))
        folder.chop(1);
    m_treeRoot = folder;
    CopyFolderAs(folder, LastComponent(folder), folder, parentName, lastUsedNumber, host);
}

bool FolderImport::LeadsOutOfTheTree(const QString& target) const
{
    return !cv::fs::LiesWithin(target, m_treeRoot);
}

// Used for whole folders as well as files; a folder counts once, whatever it holds.
void FolderImport::LeftOut(int number, const QString& description, const QString& path)
{
    ++failedCount;
    mdlImportsError::LogError(number, description, QStringLiteral("CopyThisFolder"),
        QStringLiteral("Not copied: ") + path, true);
}

// For a name that is not valid UTF-8, folder is a /proc path that means nothing later. Records and
// log lines must therefore use title and shown, never folder.
void FolderImport::CopyFolderAs(const QString& folder, const QString& title, const QString& shown,
    const QString& parentName, qint64 lastUsedNumber, FolderCopyHost& host)
{
    // Set before anything can fail, so the reload file is written even if the first folder is left
    // out.
    copyStarted = true;
    QString directory;
    QString name;
    // With 12 as the last used number the search starts at 13; if 13 and 14 are on disk, 15 is
    // taken.
    qint64 n = lastUsedNumber + 1;
    cv::fs::Listing listing;
    try {
        const QString files = FilesFolder(projectPath);
        if (files.isEmpty())
            Fail(cv::ErrPathNotFound);
        // Numbered from the folders on disk, above the parent's number; the
        // counter the other importers share is neither read nor advanced.
        while (n <= kLastFolderNumber
            && cv::fs::Stat(files + QLatin1Char('/') + mdlRaredo::FolderKey(n)).kind != cv::fs::Kind::Missing)
            ++n;
        if (n > kLastFolderNumber)
            Fail(cv::ErrOverflow, QStringLiteral("Overflow"));
        // The source is listed before the project folder is made, so an unreadable source leaves
        // no empty folder behind.
        listing = cv::fs::List(folder + QLatin1Char('/'));
        if (!listing.ok)
            Fail(listing.errorNumber, listing.message);
        name = mdlRaredo::FolderKey(n);
        directory = files + QLatin1Char('/') + name;
        const cv::fs::Result made = cv::fs::MakeFolders(directory);
        if (!made.ok)
            Fail(made.errorNumber, made.message);

        // The parent's record goes before any of its items and children.
        const AppendResult folderRecord = AppendRecordText(FolderListPath(projectPath),
            RecordText(QStringLiteral("Folder"),
                {
                    {QStringLiteral("name"), name},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("parent"), parentName},
                }));
        if (!folderRecord.ok)
            Fail(folderRecord.errorNumber, folderRecord.message);
    } catch (const CopyFailure& f) {
        // Without its project folder nothing below this folder has a place.
        LeftOut(f.number, f.description, shown);
        return;
    }

    const QList<OddEntry> odd = OddEntries(listing.folder);
    auto isOdd = [&odd](const QString& listed) {
        return std::any_of(odd.begin(), odd.end(), [&](const OddEntry& o) { return o.listed == listed; });
    };
    // Either path or raw is set, and the loop at the end chooses by raw how to open the folder.
    struct Sub {
        QString path;
        QString title;
        QString shown;
        QByteArray raw; // set for a name that is not valid UTF-8
    };
    QList<Sub> subFolders;
    struct File {
        QString source; // "" for a name that is not valid UTF-8
        QByteArray raw;
        QString name;   // as shown and cleaned from
        qint64 size = 0;
    };
    QList<File> filesToCopy;
    for (const cv::fs::Entry& e : listing.entries) {
        if (!odd.isEmpty() && isOdd(e.name))
            continue;
        if (e.kind == cv::fs::Kind::Folder) {
            // A linked folder is never walked into, so a link loop ends.
            if (!e.isLink)
                subFolders.append({folder + QLatin1Char('/') + e.name, e.name, shown + QLatin1Char('/') + e.name, {}});
            continue;
        }
        if (e.kind != cv::fs::Kind::File)
            continue;
        // The tree is read only inside itself: a link that leads out of it
        // is left out like an entry that cannot be read.
        const QString source = listing.folder + QLatin1Char('/') + e.name;
        if (e.isLink && LeadsOutOfTheTree(source)) {
            LeftOut(cv::ErrPathFileAccess, kLinkLeadsOut, shown + QLatin1Char('/') + e.name);
            continue;
        }
        filesToCopy.append({source, {}, e.name, e.size});
    }
    for (const OddEntry& o : odd) {
        if (o.folder) {
            subFolders.append({QString(), o.cleaned, shown + QLatin1Char('/') + o.cleaned, o.raw});
        } else if (o.link && LeadsOutOfTheTree(LinkTarget(listing.folder, o.raw))) {
            LeftOut(cv::ErrPathFileAccess, kLinkLeadsOut, shown + QLatin1Char('/') + o.cleaned);
        } else {
            // The size is not known yet; it is read once the file is open.
            filesToCopy.append({QString(), o.raw, o.cleaned, 0});
        }
    }

    for (const File& f : filesToCopy) {
        host.ShowCopying(QStringLiteral("Copying ") + f.name + QStringLiteral("..."));
        // Events are handled before the stop is tested, so a close made here takes effect before
        // the next file is copied.
        host.ProcessEvents();
        if (host.StopRequested())
            return;
        const QString original = shown + QLatin1Char('/') + f.name;
        try {
            // The copy and its record carry one name, fit for the record.
            const QString cleanName = CleanFileName(f.name);
            // Two source names can become the same once cleaned, so the target is made unique
            // within the new folder.
            const QString target = UniqueFileName(directory, cleanName);
            cv::fs::Result copied;
            qint64 size = f.size;
            if (f.source.isEmpty()) {
                // Must stay open until CopyFile has returned, because the path it gives goes
                // through the descriptor.
                const OpenedEntry opened(listing.folder, f.raw, false);
                if (!opened.ok())
                    Fail(cv::ErrPathFileAccess, QString::fromLocal8Bit(std::strerror(opened.error())));
                size = cv::fs::Stat(opened.path()).size;
                copied = cv::fs::CopyFile(opened.path(), directory + QLatin1Char('/') + target);
            } else {
                copied = cv::fs::CopyFile(f.source, directory + QLatin1Char('/') + target);
            }
            if (!copied.ok)
                Fail(copied.errorNumber, copied.message);
            const bool picture = mdlKNVL::IsPicture(target);
            // The title is the name's own, without a case-twin's "(1)".
            const qsizetype dot = cleanName.lastIndexOf(QLatin1Char('.'));
            const QString itemTitle = dot >= 0 ? cleanName.left(dot) : cleanName;
            // The record follows the copy, so a copy that failed leaves no record pointing at it.
            const AppendResult item = AppendRecordText(ItemListPath(directory),
                RecordText(picture ? QStringLiteral("Picture") : QStringLiteral("File"),
                    {
                        {QStringLiteral("filename"), target},
                        {QStringLiteral("title"), itemTitle},
                        {QStringLiteral("description"), QStringLiteral("(none)")},
                        {QStringLiteral("date"), QStringLiteral("(none)")},
                        {QStringLiteral("original filename"), original},
                    }));
            if (!item.ok)
                Fail(item.errorNumber, item.message);
            if (picture)
                ++pictureCount;
            copiedBytes += double(size);
        } catch (const CopyFailure& failure) {
            LeftOut(failure.number, failure.description, original);
        }
        // 512 of 2048 bytes give 25. The cap covers files that grew since the gathering, and a
        // total of zero gives 0 instead of a division by zero. Files left out add no bytes.
        percentDone = totalBytes > 0 ? float(std::min(100.0, copiedBytes / totalBytes * 100.0)) : 0.0f;
        host.ShowPercent(percentDone);
    }
    if (!includeSubfolders)
        return;
    for (const Sub& sub : subFolders) {
        // A stop inside a nested call returns to this loop, and the test here ends each level in
        // turn.
        if (host.StopRequested())
            return;
        if (sub.raw.isEmpty()) {
            // The child gets this folder's name as parent and its number to count from. With free
            // numbers after 5, the first child is 6, that child's own subfolder 7 and the next
            // child 8, because the search skips what is already on disk.
            CopyFolderAs(sub.path, sub.title, sub.shown, name, n, host);
            continue;
        }
        // Stays open through the whole nested copy, since everything below is read through its
        // descriptor.
        const OpenedEntry opened(listing.folder, sub.raw, true);
        if (!opened.ok()) {
            LeftOut(cv::ErrPathFileAccess, QString::fromLocal8Bit(std::strerror(opened.error())), sub.shown);
            continue;
        }
        CopyFolderAs(opened.path(), sub.title, sub.shown, name, n, host);
    }
}

QString FolderImport::FailuresMessage() const
{
    if (failedCount == 0)
        return QString();
    const QString what = failedCount == 1 ? QStringLiteral("1 entry could not be copied")
                                          : QString::number(failedCount) + QStringLiteral(" entries could not be copied");
    return what + QStringLiteral(".  They are listed in the error log:\r\n\r\n") + mdlImportsError::ErrorLogPath();
}

// The flag is cleared only after a successful write, so a second call does nothing, while a failed
// one can be tried again. Either pointer may be null.
bool FolderImport::WriteReloadIfStarted(int* errorNumber, QString* errorText)
{
    if (!copyStarted)
        return true;
    const AppendResult r = WriteReloadFile(projectPath, QString());
    if (!r.ok) {
        if (errorNumber)
            *errorNumber = r.errorNumber;
        if (errorText)
            *errorText = r.message;
        return false;
    }
    copyStarted = false;
    return true;
}

QString FolderImport::PicturesMessage() const
{
    return QString::number(pictureCount)
        + QStringLiteral(" pictures were imported.  In your project, click on each folder for the thumbnails to be "
                         "generated.");
}

QString FolderImport::FormatKB(qint64 kb)
{
    // The locale is fixed so the grouping does not follow the system's settings: 1234567 gives
    // "1,234,567 KB".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(kb) + QStringLiteral(" KB");
}

QString FolderImport::PercentText(float percent)
{
    // Rounded down, so 99.9 shows as "99 %" and 100 appears only when it is reached.
    return QString::number(qint64(std::floor(percent))) + QStringLiteral(" %");
}

} // namespace cv::importers
