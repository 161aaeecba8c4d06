/*
 * Installs the files waiting in the Updates folder on behalf of the running program.
 * Installer::Run first verifies the list, its release and every download, and a refusal there
 * deletes the whole folder. It then collects the replaceable files as Waiting records, copies them
 * beside their targets with Stage and swaps the copies in by renaming, so that RollBack can undo a
 * half-done swap from the replaced and placed flags. At the end it writes the release record and
 * removes the installed downloads; files in use, and the running program's own, stay behind
 * together with the list for a later run.
 */
#include "mdlCommonToUpdate.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "Module3.h"
#include "ProcessLauncher.h"
#include "ProjectLock.h"
#include "Prompt.h"
#include "UpdateManifest.h"
#include "mdlFileFormat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <exception>

namespace mdlCommonToUpdate {

namespace {

// A step that failed: the classic error number, its description and the
// step of the run it happened in.
struct StepError {
    int number = 0;
    QString description;
};

// One file on its way from Updates to its target. The two flags record how far the swap got, and
// RollBack relies on them being set right after the rename they stand for.
struct Waiting {
    QString relative; // below Updates, "/" separated
    QString source; // the download in Updates
    QString target; // where it belongs
    QString staged; // the hidden copy beside the target
    QString backup; // the replaced target, hidden, until all are in place
    bool replaced = false;
    bool placed = false;
};

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every file below the folder, a folder's own files first, then its
// subfolders. Links are reported, never followed.
void ListFiles(const QString& folder, const QString& prefix, QStringList& files, QStringList& links)
{
    // Entries that are neither link, file nor folder go into neither list.
    const cv::fs::Listing listing = cv::fs::List(folder);
    QList<cv::fs::Entry> folders;
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.isLink)
            links << prefix + e.name;
        else if (e.kind == cv::fs::Kind::File)
            files << prefix + e.name;
        else if (e.kind == cv::fs::Kind::Folder)
            folders << e;
    }
    // Subfolders are visited after the loop, and links were sorted out before the kind was looked
    // at, so a link to a folder is never entered.
    for (const cv::fs::Entry& e : folders)
        ListFiles(folder + e.name + QLatin1Char('/'), prefix + e.name + QLatin1Char('/'), files, links);
}

QString Refusal(const QString& why)
{
    return QStringLiteral("The downloaded update could not be verified, so it was not installed.\r\n\r\n") + why;
}

// A refused package leaves Updates whole: nothing of it can be trusted later.
void Refuse(const QString& updates, const QString& why)
{
    // The message comes after the removal, so the package is dealt with before the user answers.
    cv::fs::RemoveTree(updates);
    cv::ShowMessage(Refusal(why), cv::PromptIcon::Exclamation);
}

// Turns "/opt/app/tool" with ".update-new" into "/opt/app/.tool.update-new". Staying in the
// target's own folder keeps the later renames within one folder, so no contents need copying at
// that point.
QString HiddenSibling(const QString& target, const char* suffix)
{
    const int slash = int(target.lastIndexOf(QLatin1Char('/')));
    return target.left(slash + 1) + QLatin1Char('.') + target.mid(slash + 1) + QLatin1String(suffix);
}

// Copies the verified download beside its target, hashing what was written,
// and flushes it to disk. The copy must match its line of the update list.
bool Stage(const Waiting& w, const freshen::ManifestEntry& entry, StepError& error)
{
    // A copy left by an interrupted run would otherwise still be there under the same name.
    cv::fs::RemoveFile(w.staged);
    QFile in(w.source);
    QFile out(w.staged);
    if (!in.open(QIODevice::ReadOnly)) {
        error = {cv::ErrPermissionDenied, QStringLiteral("%1 could not be read.").arg(w.relative)};
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = {
            cv::ErrPermissionDenied, QStringLiteral("%1 could not be written (%2).").arg(w.target, out.errorString())};
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    bool ok = true;
    while (ok) {
        // An empty block means the end or a read error. Both leave the loop with ok true, and the
        // size comparison below catches a file that was cut short.
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty())
            break;
        hash.addData(block);
        total += block.size();
        // Stops as soon as the source yields more than its entry allows, so a growing download
        // cannot fill the disk.
        ok = out.write(block) == block.size() && total <= entry.size;
    }
    // flush hands Qt's buffer to the system and fsync sends it to the disk, in that order. Both
    // must come before close, after which the handle is gone.
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!ok) {
        error = {cv::ErrDiskFull, QStringLiteral("%1 could not be written.").arg(w.target)};
        return false;
    }
    // The download was verified earlier, but it is read again here. Hashing the bytes as they are
    // written ties the staged copy itself to the signed entry.
    if (total != entry.size || hash.result() != entry.sha256) {
        error = {cv::ErrDeviceIO, QStringLiteral("%1 changed while it was installed.").arg(w.relative)};
        return false;
    }
    // A replaced program stays runnable: the new file takes the installed
    // file's permissions (a new one the download's), writable by its owner.
    const QFileDevice::Permissions permissions
        = cv::fs::IsFile(w.target) ? QFile::permissions(w.target) : in.permissions();
    QFile::setPermissions(w.staged, permissions | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return true;
}

void ShowStepError(const StepError& error, int step)
{
    cv::ShowMessage(QStringLiteral("Error updating system:\r\n\r\n%1 - %2\r\n(testing:%3)")
                        .arg(error.number)
                        .arg(error.description)
                        .arg(step));
}

// Puts every replaced target back and removes what was staged.
void RollBack(QList<Waiting>& waiting)
{
    // Works at any stage of the run. If the second of three files fails on its way in, the first
    // is removed and restored from its backup, the second only gets its backup back, and the third
    // just loses its staged copy.
    for (Waiting& w : waiting) {
        if (w.placed)
            cv::fs::RemoveFile(w.target);
        // The old file goes back only if nothing stands in its place, so a new file that could not
        // be removed is not renamed over.
        if (w.replaced && !cv::fs::IsFile(w.target))
            cv::fs::Rename(w.backup, w.target);
        cv::fs::RemoveFile(w.staged);
    }
}

class Installer {
public:
    explicit Installer(const UpdateSetup& setup) : m_setup(setup) { }

    void Run()
    {
        // While the checker holds its lock it may still be writing to Updates, so the run ends
        // without touching anything and leaves the package for the next start.
        if (m_setup.waitForChecker
            && cv::ProjectLock::IsHeldElsewhere(m_setup.dataFolder + QLatin1String(kCheckerLockName)))
            return;
        const QString updates = m_setup.dataFolder + QStringLiteral("Updates/");
        if (!cv::fs::IsFolder(updates))
            return;
        QStringList files;
        QStringList links;
        ListFiles(updates, QString(), files, links);
        // The list and its signature have no entry of their own in the list, so they must be taken
        // out before the files are matched against it.
        files.removeAll(QLatin1String(freshen::kManifestName));
        files.removeAll(QLatin1String(freshen::kSignatureName));
        if (files.isEmpty() && links.isEmpty())
            return;

        // Nothing is touched before the whole package checks out.
        if (!links.isEmpty()) {
            Refuse(updates, QStringLiteral("%1 is a link.").arg(links.first()));
            return;
        }
        QByteArray manifestBytes;
        QByteArray signature;
        QByteArray key;
        const QString keyPath = m_setup.publicKeyPath.isEmpty()
            ? m_setup.programFolder + QLatin1String(freshen::kPublicKeyName)
            : m_setup.publicKeyPath;
        if (!cv::fs::ReadWholeFile(updates + QLatin1String(freshen::kManifestName), manifestBytes).ok
            || manifestBytes.size() > freshen::kManifestCap) {
            Refuse(updates, QStringLiteral("The update list is missing."));
            return;
        }
        if (!cv::fs::ReadWholeFile(updates + QLatin1String(freshen::kSignatureName), signature).ok
            || signature.size() != freshen::kSignatureCap) {
            Refuse(updates, QStringLiteral("The update list's signature is missing or damaged."));
            return;
        }
        if (!cv::fs::ReadWholeFile(keyPath, key).ok) {
            Refuse(updates, QStringLiteral("The update key could not be read."));
            return;
        }
        const freshen::Manifest manifest = freshen::VerifiedManifest(manifestBytes, signature, key);
        if (!manifest.ok) {
            Refuse(updates, manifest.error);
            return;
        }
        // A list signed once stays signed: only its number keeps an older
        // release from going in over a newer one.
        if (const QString older
            = freshen::ReleaseRefusal(manifest, manifestBytes, freshen::ReadInstalledRelease(m_setup.programFolder));
            !older.isEmpty()) {
            Refuse(updates, older);
            return;
        }
        // All downloads are verified before the first one is installed, so one bad or unlisted
        // file refuses the package while the installation is still untouched.
        for (const QString& file : files) {
            QString why;
            if (!freshen::IsSafeRelativePath(file)) {
                Refuse(updates, QStringLiteral("%1 is not a safe name.").arg(file));
                return;
            }
            if (!freshen::FileOnDiskMatches(manifest, file, updates + file, &why)) {
                Refuse(updates, why);
                return;
            }
        }

        m_step = 4;
        QList<Waiting> waiting;
        QString restart;
        for (const QString& file : files) {
            Waiting w;
            w.relative = file;
            w.source = updates + file;
            const bool inProgramFolder = freshen::GoesToProgramFolder(file);
            // Both sides of the next comparison are resolved paths, so different spellings of the
            // same place still compare equal.
            w.target = cv::fs::ResolvePath(freshen::InstalledPath(file, m_setup.programFolder, m_setup.localDataFolder));
            // The skipped download stays in Updates, and with it the list. ReleaseRefusal lets the
            // same list in again at the same release, so the other program can still install this
            // file.
            if (SameText(w.target, cv::fs::ResolvePath(m_setup.programFolder + m_setup.ownProgram)))
                continue; // the other program installs it
            const QString folder = w.target.left(w.target.lastIndexOf(QLatin1Char('/')) + 1);
            const cv::fs::Result made = cv::fs::MakeFolders(folder);
            if (!made.ok) {
                ShowStepError({made.errorNumber, made.message}, m_step);
                return;
            }
            const bool isMain = SameText(file, m_setup.mainProgram);
            bool cancelled = false;
            // The target is tested anew after each Retry. Only files at the top of the package
            // pass their name, since the lock tests for the main program and the checker concern
            // those alone.
            while (InUse(w.target, inProgramFolder && !file.contains(QLatin1Char('/')) ? file : QString())) {
                WriteIssueNote(w.target);
                const cv::PromptAnswer answer
                    = cv::Ask(QStringLiteral("Trying to update %1.  It appears to be in use.\r\n\r\n"
                                             "Either close it now and click \"Retry\" or click "
                                             "\"Cancel\" to try sometime later.")
                                  .arg(file),
                        cv::PromptButtons::RetryCancel, cv::PromptIcon::None, QStringLiteral("File in use?"), 0);
                if (answer != cv::PromptAnswer::Retry) {
                    cancelled = true;
                    break;
                }
                // Set only when the main program was found in use and the user chose Retry, so a
                // main program that was not running is not started at the end.
                if (isMain)
                    restart = w.target;
            }
            if (cancelled)
                continue; // the installed file and the download are both kept
            w.staged = HiddenSibling(w.target, ".update-new");
            w.backup = HiddenSibling(w.target, ".update-old");
            waiting << w;
        }

        // Every file is staged before any target is replaced.
        for (Waiting& w : waiting) {
            StepError error;
            // Find cannot return null here: FileOnDiskMatches has already found an entry for each
            // of these files.
            if (!Stage(w, *manifest.Find(w.relative), error)) {
                // No target has been replaced yet at this point, so this only clears the staged
                // copies.
                RollBack(waiting);
                ShowStepError(error, m_step);
                return;
            }
        }
        for (Waiting& w : waiting) {
            // Between the two renames the target does not exist. A target missing from the start
            // leaves replaced false, so a rollback removes the new file and puts nothing back.
            if (cv::fs::Stat(w.target).kind != cv::fs::Kind::Missing) {
                cv::fs::RemoveFile(w.backup);
                const cv::fs::Result moved = cv::fs::Rename(w.target, w.backup);
                if (!moved.ok) {
                    RollBack(waiting);
                    ShowStepError({moved.errorNumber, moved.message}, m_step);
                    return;
                }
                w.replaced = true;
            }
            const cv::fs::Result placed = cv::fs::Rename(w.staged, w.target);
            if (!placed.ok) {
                RollBack(waiting);
                ShowStepError({placed.errorNumber, placed.message}, m_step);
                return;
            }
            w.placed = true;
        }
        // From here on the installation is this release, with what waits
        // still to come from the same list.
        freshen::KeepInstalledRelease(m_setup.programFolder, manifest, manifestBytes);
        // Backups are deleted only now that every target is in place, because no step after this
        // one rolls back. The read-only mark is lifted first so that it does not stand in the way
        // of the removal.
        for (const Waiting& w : waiting) {
            if (w.replaced) {
                cv::fs::SetReadOnly(w.backup, false);
                cv::fs::RemoveFile(w.backup);
            }
            cv::fs::SetReadOnly(w.source, false);
            cv::fs::RemoveFile(w.source);
        }
        // Once nothing waits, the list has served its purpose.
        QStringList left;
        QStringList leftLinks;
        ListFiles(updates, QString(), left, leftLinks);
        left.removeAll(QLatin1String(freshen::kManifestName));
        left.removeAll(QLatin1String(freshen::kSignatureName));
        // Anything skipped or cancelled above is still listed here and needs the list and
        // signature to be verified on the next run.
        if (left.isEmpty()) {
            cv::fs::RemoveFile(updates + QLatin1String(freshen::kManifestName));
            cv::fs::RemoveFile(updates + QLatin1String(freshen::kSignatureName));
        }

        UpdateProjects();
        // Comes last, so the main program starts with all replaced files in place.
        if (!restart.isEmpty()) {
            cv::ProcessRequest request;
            request.program = restart;
            cv::CurrentProcessLauncher().StartDetached(request);
        }
    }

private:
    // A target that cannot be replaced now: one another program holds under
    // its lock, one that is not a file, the main program while it runs, the
    // update checker while it checks.
    bool InUse(const QString& target, const QString& programFileName) const
    {
        const cv::fs::Info info = cv::fs::Stat(target);
        if (info.kind == cv::fs::Kind::Missing)
            return false;
        // Something other than a file, such as a folder, counts as in use, so it is never moved
        // aside by the swap.
        if (info.kind != cv::fs::Kind::File || cv::fs::IsLocked(target))
            return true;
        if (programFileName.isEmpty())
            return false;
        // An empty mainInstanceLockPath switches this test off; the main program is then judged by
        // the file lock alone.
        if (SameText(programFileName, m_setup.mainProgram) && !m_setup.mainInstanceLockPath.isEmpty()
            && cv::ProjectLock::IsHeldElsewhere(m_setup.mainInstanceLockPath))
            return true;
        return SameText(programFileName, m_setup.checkerProgram)
            && cv::ProjectLock::IsHeldElsewhere(m_setup.dataFolder + QLatin1String(kCheckerLockName));
    }

    // Notes the blocked target and the program that wanted to replace it as two quoted upper-case
    // paths, for example "/OPT/APP/TOOL" <> "/OPT/APP/CHECKER".
    void WriteIssueNote(const QString& target) const
    {
        const QString own = m_setup.programFolder + m_setup.ownProgram;
        mdlFileFormat::SaveFile(m_setup.dataFolder + QStringLiteral("UpdateIssue.txt"),
            QLatin1Char('"') + target.toUpper() + QStringLiteral("\" <> \"") + own.toUpper() + QLatin1Char('"'));
    }

    UpdateSetup m_setup;
    // Shown as the "testing" number in step errors. Run raises it to 4 before the first place that
    // can report one.
    int m_step = 3;
};

} // namespace

// Needs the QCoreApplication to exist, since the program's own name comes from its file path.
// publicKeyPath is not set here; when it is empty, Run takes the key beside the programs.
UpdateSetup SetupForThisProgram(const QString& mainInstanceLockPath, bool waitForChecker)
{
    UpdateSetup setup;
    setup.dataFolder = Module3::GetDataFolder(1);
    setup.localDataFolder = Module3::GetDataFolder(2);
    setup.programFolder = cv::ProgramFolder();
    setup.ownProgram = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    setup.mainInstanceLockPath = mainInstanceLockPath;
    setup.waitForChecker = waitForChecker;
    return setup;
}

void ApplyUpdates(const UpdateSetup& setup)
{
    // Turns exceptions into a message, so a failed update does not end the calling program. The
    // numbers 5 and 4 are fixed text here, as the Installer and its step are gone by then.
    try {
        Installer(setup).Run();
    } catch (const std::exception& e) {
        cv::ShowMessage(
            QStringLiteral("Error updating system:\r\n\r\n5 - %1\r\n(testing:4)").arg(QString::fromUtf8(e.what())));
    }
}

void UpdateProjects() { }

} // namespace mdlCommonToUpdate
