/*
 * Carries out the uninstall: Main reads the switches, clears the settings store and then the
 * per-user folders. TryToDeleteFiles decides what may go and in which order, DeleteFolder walks
 * down a tree, and TryToDeleteOneFile removes single entries. Both deleting functions check the
 * path against the product folders before they touch it. A failure is reported through Problem and
 * the work goes on with the next entry where it can, so one stuck file does not stop the rest.
 * DebugFlag has to be set before any of this runs, and ConfirmFlag carries the user's answer back
 * from the projects question.
 */
#include "Module1.h"

#include "ErrorReport.h"
#include "Module3.h"
#include "ProductFolders.h"
#include "ProjectsQuestion.h"
#include "Prompt.h"
#include "UninstallFileAccess.h"
#include "cRegistry.h"

#include <QStringList>

#include <exception>

namespace Module1 {

QString ProgramFolder;
bool DebugFlag = false;
bool ConfirmFlag = false;

namespace {

using cv::uninstall::EntryKind;

// The working folders, removed whole in this order, below the data folder
// of the given kind (1 the per-user data folder, 2 the local one).
struct WorkingFolder {
    const char* name;
    int kind;
};
constexpr WorkingFolder kWorkingFolders[] = {
    {"JumpStarts", 2},
    {"prjFiles", 2},
    {"Readers", 2},
    {"DVDBurnTemp", 1},
    {"ImageDesigner", 1},
    {"ImageLibraryThumbs", 2},
    {"Images", 2},
    {"Templates", 2},
    {"Temp", 1},
    {"Sounds", 2},
    {"ziptemp", 1},
    {"Updates", 1},
    {"tempImport", 1},
};

// The sample project, which does not count as a project of the user's.
const QString kSampleProject = QStringLiteral("KVP99999");

// Without "/debug" a failure is silent: the entry stays on the disk and the uninstall goes on.
void Problem(const char* procedure, const QString& error, const QString& path)
{
    if (!DebugFlag)
        return;
    cv::ShowMessage(QStringLiteral("Problem in %1:\n\n%2\n\n%3").arg(QLatin1String(procedure), error, path));
}

// IsInsideProductFolders refuses a path that differs from its cleaned form, so "/home/u/x/" must
// be passed on as "/home/u/x". The size check keeps "/" itself from becoming empty.
QString WithoutSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

const QString kOutside = QStringLiteral("The path is not inside the product's own folders.");

} // namespace

int Main(const QString& commandLine)
{
    try {
        DebugFlag = commandLine.toLower().contains(QLatin1String("/debug"));
        // Unlike "/debug", this switch must be in small letters: "/UNINSTALL" only shows the
        // message and deletes nothing.
        if (!commandLine.contains(QLatin1String("/uninstall"), Qt::CaseSensitive)) {
            cv::ShowMessage(
                QStringLiteral("This is run automatically when Corvanta is uninstalled."), cv::PromptIcon::Information);
            return 0;
        }
        // This catches its own standard exceptions, so trouble in the settings store does not keep
        // the files from being removed.
        DeleteRegistrySettings();
        TryToDeleteFiles();
    } catch (const std::exception& e) {
        cv::ShowMessage(QString::fromLocal8Bit(e.what()), cv::PromptIcon::Exclamation);
    }
    return 0;
}

void DeleteRegistrySettings()
{
    try {
        cRegistry reg;
        reg.SetClassKey(cRegistry::HKEY_CURRENT_USER);
        reg.SetSectionKey(cRegistry::ProductKey());
        QStringList sections;
        qint32 count = 0;
        // The answer is not looked at: if the listing broke off, the names found so far are still
        // deleted.
        reg.EnumerateSections(sections, count);
        // The names are all collected before the first key goes.
        const QStringList names = sections.mid(0, count);
        for (const QString& name : names) {
            reg.SetSectionKey(cRegistry::ProductKey() + QLatin1Char('\\') + name);
            reg.DeleteKey();
        }
        // The loop leaves the section key on the last application, so it is set back to the
        // product's key before the store itself is deleted.
        reg.SetSectionKey(cRegistry::ProductKey());
        reg.DeleteKey();
    } catch (const std::exception&) {
        // The files are still removed.
    }
}

void TryToDeleteFiles()
{
    try {
        ProgramFolder = cv::ProgramFolder();
        if (!ProgramFolder.endsWith(QLatin1Char('/')))
            ProgramFolder += QLatin1Char('/');

        const cv::uninstall::ProductFolder roaming = cv::uninstall::GetProductFolder(1);
        const cv::uninstall::ProductFolder local = cv::uninstall::GetProductFolder(2);
        // Both folders must be known before the first deletion, so one missing answer leaves
        // everything in place.
        if (!roaming.known || !local.known) {
            Problem("TryToDeleteFiles",
                QStringLiteral("The per-user folders could not be found, so nothing was deleted."), ProgramFolder);
            return;
        }

        // A product folder that is a link is removed as one, never entered:
        // what it points at is not the product's.
        for (const cv::uninstall::ProductFolder* root : {&roaming, &local}) {
            // The slash has to go here for a second reason: with a trailing "/" the system would
            // resolve the link instead of looking at the link itself.
            if (root->isLink)
                TryToDeleteOneFile(WithoutSlash(root->path));
        }
        for (const WorkingFolder& w : kWorkingFolders) {
            const cv::uninstall::ProductFolder& root = w.kind == 1 ? roaming : local;
            // FindName gives the spelling found on the disk, for example "temp" for "Temp". A
            // working folder that is absent only leads to debug messages.
            if (!root.isLink)
                DeleteFolder(root.path + cv::uninstall::FindName(root.path, QLatin1String(w.name)), false);
        }
        if (!local.isLink)
            DeleteFolder(WithoutSlash(local.path), true);
        // The link was already removed above, and a Projects folder behind it belongs to the
        // link's target.
        if (roaming.isLink)
            return;
        // This clears the loose files. The folder itself goes only if nothing is left in it; while
        // Projects is there the removal fails, and it is tried again further down.
        DeleteFolder(WithoutSlash(roaming.path), true);

        const QString projects = roaming.path + cv::uninstall::FindName(roaming.path, QStringLiteral("Projects"));
        // A linked projects folder holds nobody's projects of ours: the link goes.
        if (cv::uninstall::KindOf(projects) == EntryKind::Link) {
            TryToDeleteOneFile(projects);
            // The link may have been the last entry, so the data folder gets another chance to go.
            DeleteFolder(WithoutSlash(roaming.path), true);
            return;
        }
        QList<cv::uninstall::Entry> entries;
        const cv::uninstall::FileResult listed = cv::uninstall::ListFolder(projects, entries);
        // A projects folder that is there but cannot be read might hold
        // projects: it is not deleted unseen.
        if (!listed.ok && listed.number != cv::ErrPathNotFound && listed.number != cv::ErrFileNotFound) {
            Problem("TryToDeleteFiles", listed.message, projects);
            return;
        }
        // Anything listed besides the sample counts, loose files included, and "kvp99999" counts
        // as the sample too. Hidden entries are not listed, so they raise no question, but
        // DeleteFolder does not remove them either.
        bool found = false;
        for (const cv::uninstall::Entry& e : entries) {
            if (e.name.toUpper() != kSampleProject)
                found = true;
        }
        if (found) {
            // Cleared first so that only an answer to this question can count. The flag is read as
            // soon as the call returns, so the question must be settled by then.
            ConfirmFlag = false;
            cv::uninstall::AskAboutProjects(projects);
            if (!ConfirmFlag)
                return;
        }
        // The sample project goes along with the rest here, also when it was the only entry and
        // nobody was asked.
        DeleteFolder(projects, false);
        DeleteFolder(WithoutSlash(roaming.path), true);
    } catch (const std::exception& e) {
        Problem("TryToDeleteFiles", QString::fromLocal8Bit(e.what()), QString());
    }
}

// Works from the bottom up: files and links first, then each subfolder through a call to itself,
// and last the emptied folder. Every level repeats the path and link checks, so a link met on the
// way down is never entered.
void DeleteFolder(const QString& folder, bool filesOnly)
{
    try {
        if (DebugFlag)
            cv::ShowMessage(QStringLiteral("DeleteFolder ") + folder, cv::PromptIcon::Information);
        if (!cv::uninstall::IsInsideProductFolders(folder)) {
            Problem("DeleteFolder", kOutside, folder);
            return;
        }
        // This must come before the listing, because opening a linked folder would list the
        // target's entries.
        if (cv::uninstall::KindOf(folder) == EntryKind::Link) {
            TryToDeleteOneFile(folder);
            return;
        }
        // Here a folder's own write right decides whether its files can go,
        // so it is given back first.
        NoReadOnly(folder);

        // Names are collected before anything goes, so that deleting does
        // not disturb the listing.
        QList<cv::uninstall::Entry> entries;
        // A failed listing leaves the list empty, so the loop does nothing and the folder removal
        // below reports the trouble.
        cv::uninstall::ListFolder(folder, entries);
        for (const cv::uninstall::Entry& e : entries) {
            if (e.kind == EntryKind::File || e.kind == EntryKind::Link)
                TryToDeleteOneFile(folder + QLatin1Char('/') + e.name);
        }
        if (!filesOnly) {
            cv::uninstall::ListFolder(folder, entries);
            for (const cv::uninstall::Entry& e : entries) {
                if (e.kind == EntryKind::Folder)
                    DeleteFolder(folder + QLatin1Char('/') + e.name, false);
            }
        }
        // Only an empty folder can be removed. A hidden file or a failed deletion therefore keeps
        // this folder, and with it each folder above.
        const cv::uninstall::FileResult removed = cv::uninstall::RemoveEmptyFolder(folder);
        if (!removed.ok)
            Problem("DeleteFolder", removed.message, folder);
    } catch (const std::exception& e) {
        Problem("DeleteFolder", QString::fromLocal8Bit(e.what()), folder);
    }
}

void TryToDeleteOneFile(const QString& path)
{
    try {
        if (!cv::uninstall::IsInsideProductFolders(path)) {
            Problem("TryToDeleteOneFile", kOutside, path);
            return;
        }
        if (cv::uninstall::KindOf(path) != EntryKind::Link) {
            // When the rights cannot be given back the file is left alone. A file that is already
            // gone also ends here, as not found.
            const cv::uninstall::FileResult cleared = cv::uninstall::ClearReadOnly(path);
            if (!cleared.ok) {
                Problem("TryToDeleteOneFile", cleared.message, path);
                return;
            }
        }
        const cv::uninstall::FileResult removed = cv::uninstall::RemoveEntry(path);
        if (!removed.ok)
            Problem("TryToDeleteOneFile", removed.message, path);
    } catch (const std::exception& e) {
        Problem("TryToDeleteOneFile", QString::fromLocal8Bit(e.what()), path);
    }
}

// Failure is only reported, not returned: DeleteFolder carries on and lets the later steps show
// what can still be removed. A folder with mode 0555 becomes 0755.
void NoReadOnly(const QString& path)
{
    try {
        if (cv::uninstall::KindOf(path) == EntryKind::Missing) {
            Problem("NoReadOnly", QStringLiteral("File not found"), path);
            return;
        }
        if (!cv::uninstall::IsReadOnly(path))
            return;
        const cv::uninstall::FileResult cleared = cv::uninstall::ClearReadOnly(path);
        if (!cleared.ok)
            Problem("NoReadOnly", cleared.message, path);
    } catch (const std::exception& e) {
        Problem("NoReadOnly", QString::fromLocal8Bit(e.what()), path);
    }
}

} // namespace Module1
