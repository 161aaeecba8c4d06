/*
 * Deletes a numbered project after a question and reports what is left if the deletion was
 * incomplete. DeleteProject gives up this program's lock if the project is the current one, checks
 * for other holders, removes the tree and then looks at the disk to choose its outcome.
 * RemainingEntries supplies the names for the message by walking the folder through Collect.
 */
#include "ProjectDelete.h"

#include "AppInfo.h"
#include "BusyPointer.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectLock.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"

namespace mdlProjects {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kRemainingShown = 10;

bool SameFolder(const QString& a, const QString& b)
{
    // Resolved paths are compared without case, so two spellings of one folder count as the same.
    return cv::fs::ResolvePath(a).compare(cv::fs::ResolvePath(b), Qt::CaseInsensitive) == 0;
}

void Collect(const QString& folder, const QString& prefix, int limit, QStringList& out)
{
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"),
        cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden);
    for (const cv::fs::Entry& entry : listing.entries) {
        // All levels share one list, so this limit holds for the whole walk and not for each
        // folder.
        if (out.size() >= limit)
            return;
        const QString name = prefix + entry.name;
        // A link to a folder is listed as an entry and not entered, which keeps the walk inside
        // the project.
        if (entry.kind == cv::fs::Kind::Folder && !entry.isLink) {
            const qsizetype before = out.size();
            Collect(listing.folder + QLatin1Char('/') + entry.name, name + QLatin1Char('/'), limit, out);
            // Nothing added means the subfolder is empty, so it is listed itself with a "/" at the
            // end. The limit is tested again so that a full list is not taken for an empty folder.
            if (out.size() == before && out.size() < limit)
                out.append(name + QLatin1Char('/'));
        } else {
            out.append(name);
        }
    }
}
} // namespace

QStringList RemainingEntries(const QString& folder, int limit)
{
    QStringList out;
    Collect(folder, QString(), limit, out);
    return out;
}

DeleteOutcome DeleteProject(const QString& listedFolder, qint32 number, const QString& title)
{
    const QString question = QStringLiteral("Delete entire project '") + title + QStringLiteral("' forever?");
    if (cv::Ask(question, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("DELETE??"))
        != cv::PromptAnswer::Yes)
        return DeleteOutcome::NotAsked;

    QString listed = listedFolder;
    if (!listed.endsWith(QLatin1Char('/')))
        listed += QLatin1Char('/');
    const QString folder = listed + mdlRaredo::ProjectFolderName(number) + QLatin1Char('/');
    // A number of -1 stands for no current project, and then no folder is compared.
    const bool isCurrent = ProjectState.ProjectNumber != -1
        && SameFolder(folder, mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject));
    const bool heldHere = isCurrent && mdlRaredo::ProjectLockHeld();
    // Given up before the test for other holders, since lock.dat lies in the folder about to be
    // removed. If someone else holds it, the lock is taken back below.
    if (heldHere)
        mdlRaredo::WriteProjectLock(true);

    if (cv::ProjectLock::IsHeldElsewhere(folder + QStringLiteral("lock.dat"))) {
        cv::ShowMessage(QStringLiteral("It appears that someone else is in this project.  Can't delete at the moment."),
            cv::PromptIcon::Exclamation, App::Title());
        if (heldHere)
            mdlRaredo::WriteProjectLock(false);
        return DeleteOutcome::InUse;
    }

    cv::BusyPointer busy;
    // The result serves only for the message; whether the project is gone is decided by Stat
    // further down.
    const cv::fs::Result removed = cv::fs::RemoveTree(folder);
    // Cleared even after a partial deletion, as the project may no longer be complete.
    if (isCurrent)
        ProjectState.ProjectNumber = -1;
    // Dropped before the checks below, so they do not rest on listings from before the deletion.
    cv::fs::ForgetListings();
    if (cv::fs::Stat(folder).kind == cv::fs::Kind::Missing)
        return DeleteOutcome::Deleted;

    busy.Restore();
    // Asks for 11 entries to show 10: the eleventh is never shown and only tells that "..." is
    // due.
    const QStringList remaining = RemainingEntries(folder, kRemainingShown + 1);
    QString text = QStringLiteral("The project could not be deleted completely.  These files remain in ")
        + cv::fs::ResolvePath(folder) + QStringLiteral(":") + kCrLf;
    for (int i = 0; i < remaining.size() && i < kRemainingShown; ++i)
        text += kCrLf + remaining.at(i);
    if (remaining.size() > kRemainingShown)
        text += kCrLf + QStringLiteral("...");
    if (!removed.ok && !removed.message.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("(") + removed.message + QStringLiteral(")");
    cv::ShowMessage(text, cv::PromptIcon::Exclamation, App::Title());
    return DeleteOutcome::Partial;
}

} // namespace mdlProjects
