/*
 * Deletes items and folders from disk and brings the item list, the folder tree and the project
 * size into line with the result. Item removal works in one pass over the selected rows, checks
 * files against one snapshot of the folder, and settles rows, thumbnails and size together at the
 * end. Folder removal takes its paths from the tree nodes and leaves the disk work to
 * DeleteFolderIfExists. In both, the disk comes first and the row or node goes afterwards, so a
 * failure that stops the work leaves the failing row or the selected node in place.
 */
#include "ProjectStore.h"

#include "BusyPointer.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ItemFiles.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlKNVL.h"
#include "mdlRaredoLock.h"
#include "mdlSettings.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <unistd.h>

// Items removed with their satellite files, folders deleted with their
// subfolders and directories, after the user was asked.

namespace {

// Limit for retrying the removal of a folder, measured on the monotonic clock so that a change of
// the system time cannot stretch or cut it.
constexpr qint64 kFolderRetryMs = 1000;

// Deletes one file that exists, read-only or not; a failure reaches the
// caller's trap. Returns the bytes it freed.
qint64 DeleteExisting(const QString& path)
{
    // The size has to be read before the file goes. Anything that is not a file gives -1, while
    // deleting an empty file gives 0, which is why callers test for freed >= 0 and not for a
    // nonzero value.
    const cv::fs::Info info = cv::fs::Stat(path);
    if (info.kind != cv::fs::Kind::File)
        return -1;
    mdlKNVL::ClearReadOnly(path);
    const cv::fs::Result r = cv::fs::RemoveFile(path);
    if (!r.ok)
        throw cv::RaisedError(r.errorNumber, QStringLiteral("DeleteFile"), r.message + QStringLiteral(": ") + path);
    return info.size;
}

// Removes an empty directory; a directory with anything left in it (hidden
// files, other folders) is the path/file access error.
cv::fs::Result RemoveEmptyFolder(const QString& path)
{
    cv::fs::Result r;
    r.path = path;
    // The folder check and rmdir both use the resolved path, while the result keeps the path as
    // the caller spelled it.
    const QString resolved = cv::fs::ResolvePath(path);
    if (resolved.isEmpty() || !cv::fs::IsFolder(resolved)) {
        r.errorNumber = cv::ErrPathNotFound;
    } else if (::rmdir(QFile::encodeName(resolved).constData()) == 0) {
        r.ok = true;
        // A listing taken earlier would still show the directory, so listings are dropped as soon
        // as it is gone.
        cv::fs::ForgetListings();
        return r;
    } else {
        // ENOENT means that the directory vanished between the check above and rmdir. Every other
        // cause, ENOTEMPTY and EACCES among them, becomes ErrPathFileAccess, the one error that
        // DeleteFolderIfExists tries again.
        r.errorNumber = errno == ENOENT ? cv::ErrPathNotFound : cv::ErrPathFileAccess;
    }
    r.message = cv::fs::ErrorDescription(r.errorNumber);
    return r;
}

// Carries a removal error out of the nested loops of DeleteFolderIfExists to its message box. It
// does not derive from std::exception, so it needs a catch clause of its own.
struct FolderFailure {
    QString description;
};

} // namespace

// --- Satellites ----------------------------------------------------------------------

void ProjectStore::DeleteThumbnail(const QString& theFilename)
{
    const QString folder = mdlKNVL::GetFolderPart(theFilename);
    const QString file = mdlKNVL::GetFileNamePart(theFilename);
    // Each size is subtracted right after its own file goes. If deleting the large thumbnail
    // throws, the bytes of the small one are already accounted for.
    for (const QString& path : {ItemFiles::SmallThumb(folder, file), ItemFiles::LargeThumb(folder, file)}) {
        const qint64 freed = DeleteExisting(path);
        if (freed >= 0)
            CDSubtract(static_cast<double>(freed));
    }
}

void ProjectStore::DeleteSound(const QString& theFilename)
{
    const QString narration
        = ItemFiles::FindNarration(mdlKNVL::GetFolderPart(theFilename), mdlKNVL::GetFileNamePart(theFilename));
    // An item without narration is an ordinary case and leaves the project size alone.
    if (narration.isEmpty())
        return;
    const qint64 freed = DeleteExisting(narration);
    if (freed >= 0)
        CDSubtract(static_cast<double>(freed));
}

void ProjectStore::DeleteImageDesigner(const QString& theFilename)
{
    // No search is needed beforehand: a path with no file behind it comes back as -1 and the size
    // stays as it is.
    const qint64 freed = DeleteExisting(
        ItemFiles::ImageDesigner(mdlKNVL::GetFolderPart(theFilename), mdlKNVL::GetFileNamePart(theFilename)));
    if (freed >= 0)
        CDSubtract(static_cast<double>(freed));
}

void ProjectStore::DeleteSlideshowMovie(const QString& theFilename)
{
    // Unlike the other satellites, a movie that cannot be deleted is reported here and the caller
    // carries on. Only RaisedError is held back; other exceptions pass through.
    try {
        const QString movie
            = ItemFiles::FindMovie(mdlKNVL::GetFolderPart(theFilename), mdlKNVL::GetFileNamePart(theFilename));
        if (movie.isEmpty())
            return;
        const qint64 freed = DeleteExisting(movie);
        // The project size counts movies only when the preference says so.
        if (freed >= 0 && Preferences.ProjectSizeIncludeMovies)
            CDSubtract(static_cast<double>(freed));
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("DeleteSlideshowMovie"), static_cast<int>(e.number()), e.description(), QString(), false);
    }
}

// --- Removing items --------------------------------------------------------------------

void ProjectStore::cmdRemoveItem_Click()
{
    // Rows whose deletions went through. They stay in the list until finish runs, so the row
    // numbers in the selection, in users and here all hold during the loop.
    std::vector<int> done;
    std::vector<int> users; // rows that showed a removed picture as their thumbnail
    double freed = 0; // subtracted once, also after a failure
    // Runs on the normal path and again from the catch block. The lists are emptied and freed is
    // set to 0 once they are used, so if SaveItems throws after a completed finish, the second
    // call subtracts nothing twice and has no rows left to remove.
    auto finish = [&] {
        // The thumbnails went this very instant: the lookups must not trust
        // a listing taken before. The rows that showed a removed picture are
        // refreshed while their numbers still hold.
        cv::fs::ForgetListings();
        for (const int x : users)
            UpdateItemThumbnail(x);
        users.clear();
        lstFiles.RemoveRows(done);
        done.clear();
        if (freed != 0)
            CDSubtract(freed);
        freed = 0;
    };
    try {
        m_host.StopSound();
        // Taken before the question and the removal, because afterwards the current row may no
        // longer be the one the user was on.
        const int remembered = lstFiles.CurRow();
        const std::vector<int> selected = lstFiles.SelectedRows();
        if (selected.empty())
            return;
        if (!RemoveWithoutAsking) {
            const QString text = selected.size() == 1
                ? QStringLiteral("Remove the selected item?")
                : QStringLiteral("Remove the ") + QString::number(selected.size()) + QStringLiteral(" selected items?");
            m_host.SetGridColours(StoreHost::GridColours::SelectedRowsRed);
            const cv::PromptAnswer answer
                = cv::Ask(text, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Remove?"), 0);
            // The colours are put back before the answer is looked at, so answering No leaves the
            // grid normal too.
            m_host.SetGridColours(StoreHost::GridColours::Normal);
            if (answer != cv::PromptAnswer::Yes)
                return;
        }
        // When the current key is not a folder key, no file is touched and the selected rows only
        // leave the list.
        const bool ownFolder = cv::fs::IsFolderKey(CurrentFolderPath);
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        // Rows that show another item's picture as their thumbnail, by reference.
        QHash<QString, std::vector<int>> usersOf;
        // Built once, so that each removed picture needs one hash lookup and not another walk
        // through the list. Keys are upper case with forward slashes: a cell holding Trip\a.jpg
        // becomes TRIP/A.JPG, the same string the loop below builds for a.jpg in the folder Trip.
        // Several rows may share one key.
        for (int x = 1; x <= lstFiles.RowCount(); ++x) {
            QString used = lstFiles.Cell(x, ItemList::colItemThumbnail).trimmed().toUpper();
            used.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!used.isEmpty())
                usersOf[used].push_back(x);
        }
        // One look at the folder serves every row: after a move most names
        // are already gone.
        const ItemFiles::FolderSnapshot disk(ownFolder ? folder : QString());
        ItemFiles::ResolvedFolders native;
        // Deletes one path if the snapshot holds it; an empty path, as for an item without
        // narration or movie, is skipped. The size comes from the snapshot, so it can still be
        // read after the deletion, and a negative size counts as 0 so that freed cannot shrink.
        auto remove = [&](const QString& path, bool counts) {
            if (path.isEmpty() || !disk.Has(path))
                return;
            const ItemFiles::FileOutcome r = ItemFiles::DeleteNative(native.Native(path));
            if (!r.ok)
                throw cv::RaisedError(r.errorNumber, QStringLiteral("cmdRemoveItem_Click"), r.message + QStringLiteral(": ") + path);
            if (counts)
                freed += static_cast<double>(qMax<qint64>(disk.SizeOf(path), 0));
        };
        for (const int row : selected) {
            const QString fileName = lstFiles.Cell(row, ItemList::colFilename);
            const QString path = folder + fileName;
            // A row whose file is not in the snapshot, or whose name is not a bare one, skips the
            // whole block, satellites included, but still leaves the list through done.
            if (ownFolder && cv::fs::IsBareName(fileName) && disk.Has(path)) {
                // The item itself goes first. If it cannot be deleted, the throw ends the loop
                // with its satellites and all later rows untouched.
                remove(path, true);
                remove(ItemFiles::SmallThumb(folder, fileName), true);
                remove(ItemFiles::LargeThumb(folder, fileName), true);
                remove(disk.Narration(fileName), true);
                remove(ItemFiles::ImageDesigner(folder, fileName), true);
                // A movie that fails is reported on the spot and its row still goes, whereas a
                // failure of any file above ends the whole run.
                try {
                    // The project size counts movies only when the preference says so.
                    remove(disk.Movie(fileName), Preferences.ProjectSizeIncludeMovies);
                } catch (const cv::RaisedError& e) {
                    cv::ReportError(QStringLiteral("DeleteSlideshowMovie"), static_cast<int>(e.number()), e.description(),
                        QString(), false);
                }
                const auto it = usersOf.constFind((CurrentFolderPath + QLatin1Char('/') + fileName).toUpper());
                if (it != usersOf.constEnd())
                    users.insert(users.end(), it->begin(), it->end());
            }
            // Added last, so that a throw anywhere above keeps this row out of the removal.
            done.push_back(row);
        }
        // Has to come before SaveItems, or the saved list would still hold the removed rows.
        finish();
        SaveItems();
        m_host.CheckListEnables();
        CheckIfNoItems();
        RenumberSortColumn();
        // Comes last because it picks the row from the final row count.
        SetCurrentRowAfterRemoval(remembered);
    } catch (const std::exception& e) {
        // What was deleted stays deleted and its rows go; the failing row
        // stays, and the list is written by the next save.
        finish();
        RenumberSortColumn();
        // Only RaisedError brings an error number. Any other exception is reported under
        // ErrInvalidProcedureCall with its own text.
        if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
            cv::ReportError(QStringLiteral("cmdRemoveItem_Click"), static_cast<int>(raised->number()),
                raised->description(), QString(), false);
        else
            cv::ReportError(QStringLiteral("cmdRemoveItem_Click"), cv::ErrInvalidProcedureCall,
                QString::fromUtf8(e.what()), QString(), false);
    }
}

// Returns to the same row number, which after a removal holds the item that followed, or to the
// last row if the list has become too short. With row 4 of 10 removed, 9 rows remain and row 4 is
// chosen, formerly the fifth. With row 10 removed, 9 remain and row 9 is chosen. A remembered row
// of 0 also leads to the last row.
void ProjectStore::SetCurrentRowAfterRemoval(int rememberedRow)
{
    const int rows = lstFiles.RowCount();
    if (rows == 0) {
        lstFiles.SetCurrentCell(0, 0);
        return;
    }
    const int column = lstFiles.CurCol() > 0 ? -1 : ItemList::colIcon;
    lstFiles.SetCurrentCell(rows >= rememberedRow && rememberedRow > 0 ? rememberedRow : rows, column);
}

// --- Deleting folders --------------------------------------------------------------------

bool ProjectStore::DeleteFolderIfExists(const QString& theFolderNoBackslash)
{
    // Returns true only when the directory itself is gone. An empty path or one that is no folder
    // gives false without a word; a failure during the deletion shows a message and then gives
    // false, so no exception derived from std::exception reaches the caller. Files deleted before
    // a failure stay deleted.
    const QString folder = theFolderNoBackslash;
    if (folder.isEmpty() || !cv::fs::IsFolder(folder))
        return false;
    try {
        const cv::fs::Listing subfolders = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Folders);
        // Only these subfolders are emptied here; any other one left in place makes the final
        // removal fail. Names are compared without regard to case and the path uses the spelling
        // found on disk, so thumbs is found as well as THUMBS, and if both exist both go.
        for (const char* known : {"Sounds", "THUMBS", "ImageDesigner", "SlideShowMovies"}) {
            const QString name = QString::fromLatin1(known);
            for (const cv::fs::Entry& e : subfolders.entries) {
                // A link is passed over, so the files behind it are not deleted through it.
                if (e.name.compare(name, Qt::CaseInsensitive) != 0 || e.kind != cv::fs::Kind::Folder || e.isLink)
                    continue;
                const QString sub = folder + QLatin1Char('/') + e.name;
                mdlKNVL::DeleteFiles(sub, QStringLiteral("*.*"));
                cv::fs::SetReadOnly(sub, false);
                const cv::fs::Result removed = RemoveEmptyFolder(sub);
                // A subfolder gets a single attempt; the retry below is for the folder itself.
                if (!removed.ok)
                    throw FolderFailure {removed.message};
            }
        }
        mdlKNVL::DeleteFiles(folder, QStringLiteral("*.*"));
        m_host.DoEvents();
        // Another program may let go of a file a moment later: the folder
        // itself is tried again for about a second.
        const qint64 start = cv::CurrentClock().MonotonicMs();
        // At least one attempt is made, since the time is checked only after a failure. A failure
        // at 999 ms leads to another attempt, one at 1000 ms gives up with the message of that
        // last attempt. Errors other than ErrPathFileAccess, such as a folder that has vanished,
        // end the loop at once.
        for (;;) {
            const cv::fs::Result removed = RemoveEmptyFolder(folder);
            if (removed.ok)
                return true;
            if (removed.errorNumber != cv::ErrPathFileAccess || cv::CurrentClock().MonotonicMs() - start >= kFolderRetryMs)
                throw FolderFailure {removed.message};
            m_host.DoEvents();
        }
    } catch (const FolderFailure& f) {
        cv::ShowMessage(QStringLiteral("Error deleting folder(s): ") + f.description, cv::PromptIcon::Exclamation);
    } catch (const std::exception& e) {
        const QString why = dynamic_cast<const cv::RaisedError*>(&e) ? static_cast<const cv::RaisedError&>(e).description()
                                                                      : QString::fromUtf8(e.what());
        cv::ShowMessage(QStringLiteral("Error deleting folder(s): ") + why, cv::PromptIcon::Exclamation);
    }
    return false;
}

void ProjectStore::cmdDeleteFolder_Click()
{
    // Goes into the error report as the last stage reached, so it has to move along with the code:
    // Step: 11, for example, points at SaveFolders.
    int step = 0;
    cv::BusyPointer busy;
    // The pointer stays normal while the user is asked and turns busy only after a Yes.
    busy.Restore();
    try {
        step = 1;
        m_host.StopSound();
        FolderNode* selected = tvFolders.Selected();
        if (!selected)
            return;
        // From here until the answer, the node, those below it and the grid are marked to show
        // what would go. All marks are taken back before the answer is examined, so No needs no
        // cleanup of its own.
        selected->DeleteHighlight = true;
        tvFolders.NodeChanged(selected);
        m_host.SetTreeHideSelection(true);
        step = 2;
        std::vector<FolderNode*> below;
        // Nodes are numbered from 1. They are gathered once because the same list serves for
        // marking, unmarking and deleting.
        for (int i = 1; i <= tvFolders.Count(); ++i) {
            FolderNode* n = tvFolders.Node(i);
            if (tvFolders.IsNodeBelow(n->Key, selected->Key))
                below.push_back(n);
        }
        for (FolderNode* n : below) {
            n->DeleteHighlight = true;
            tvFolders.NodeChanged(n);
        }
        step = 3;
        m_host.SetGridColours(StoreHost::GridColours::AllRed);
        step = 4;
        const QString text = QStringLiteral("Delete this folder")
            + (selected->Children.empty() ? QString() : QStringLiteral(" and all subfolders"))
            + QStringLiteral(" along with all contents?");
        const cv::PromptAnswer answer
            = cv::Ask(text, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Delete?"), 0);
        step = 5;
        selected->DeleteHighlight = false;
        tvFolders.NodeChanged(selected);
        m_host.SetTreeHideSelection(false);
        step = 6;
        for (FolderNode* n : below) {
            n->DeleteHighlight = false;
            tvFolders.NodeChanged(n);
        }
        step = 7;
        m_host.SetGridColours(StoreHost::GridColours::Normal);
        step = 8;
        if (answer != cv::PromptAnswer::Yes)
            return;
        step = 9;
        busy.Busy();
        m_host.DoEvents();
        // Each node below needs its own call, as DeleteFolderIfExists goes only into the
        // subfolders it knows by name. A false result does not stop the loop.
        for (FolderNode* n : below)
            if (cv::fs::IsFolderKey(n->Key))
                DeleteFolderIfExists(FolderPath + n->Key);
        step = 10;
        // The node leaves the tree only if its directory was really removed. An error during the
        // deletion has already been shown by DeleteFolderIfExists, so nothing more is said here.
        if (!cv::fs::IsFolderKey(selected->Key) || !DeleteFolderIfExists(FolderPath + selected->Key)) {
            busy.Restore();
            return;
        }
        // The node the tree then selects: the next sibling, else the
        // previous one, else the parent.
        FolderNode* next = tvFolders.NextSibling(selected);
        if (!next)
            next = tvFolders.PreviousSibling(selected);
        if (!next)
            next = selected->Parent;
        // Both shown and next are worked out while the node still exists; after Remove, selected
        // must not be used and is set to null. next is a sibling or the parent, so it lies outside
        // the removed branch, and it is null when the last top-level node goes.
        const bool shown = selected->Key.compare(CurrentFolderPath, Qt::CaseInsensitive) == 0;
        tvFolders.Remove(selected);
        selected = nullptr;
        // Cleared before SaveFolders and the node click, so that neither finds the deleted folder
        // as the current one.
        if (shown)
            CurrentFolderPath.clear();
        step = 11;
        SaveFolders();
        step = 12;
        if (next)
            tvFolders.Select(next);
        // The click handler is called directly for the newly selected node. Once the tree is empty
        // there is nothing to click, and the store switches to its state without folders.
        if (tvFolders.Enabled() && tvFolders.Selected()) {
            tvFolders_NodeClick(tvFolders.Selected());
        } else if (tvFolders.Count() == 0) {
            CurrentFolderPath.clear();
            NoFolders();
            CheckIfNoItems();
        }
        m_host.CheckFolderEnables();
        step = 13;
        if (tvFolders.Enabled())
            m_host.FocusTree();
        busy.Restore();
        mdlRaredo::VerifySpaceAvailable();
        step = 14;
    } catch (const std::exception& e) {
        // The exception may come while the pointer is busy, so it is restored before the error is
        // reported.
        busy.Restore();
        const int number = dynamic_cast<const cv::RaisedError*>(&e)
            ? static_cast<int>(static_cast<const cv::RaisedError&>(e).number())
            : cv::ErrInvalidProcedureCall;
        const QString why = dynamic_cast<const cv::RaisedError*>(&e) ? static_cast<const cv::RaisedError&>(e).description()
                                                                      : QString::fromUtf8(e.what());
        cv::ReportError(QStringLiteral("Delete Folder"), number, why, QStringLiteral("Step: ") + QString::number(step), false);
    }
}
