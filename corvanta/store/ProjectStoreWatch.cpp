/*
 * Keeps the open window in step with files that other processes write. One timer tick looks for
 * the import marker and reloads the folders, then takes the hand-over file and passes its paths to
 * AddItems. The other tick runs ChangeWatch, which compares the grid rows with the files on disk
 * and rebuilds what depends on a changed picture. Both ticks share m_tickRunning, so one that
 * starts while the other runs returns at once. The update command copies originals over the
 * selected items and then calls ChangeWatch itself, so the grid follows without waiting for a
 * tick.
 */
#include "ProjectStore.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "HandOffFiles.h"
#include "ItemFiles.h"
#include "Module3.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlKNVL.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoThumbnails.h"

#include <QLocale>

// What other processes change while the window is open: an import's end
// marker, a second start's hand-over file, and outside edits of item files.

namespace {

// Sets a flag for as long as it lives, so that no tick runs inside another.
class TickGuard {
public:
    // The flag is set without a look at its old value, so the caller must test it first: a nested
    // guard would clear it while the outer one still runs.
    explicit TickGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TickGuard() { m_flag = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

private:
    bool& m_flag;
};

// A RaisedError keeps its own number and description; any other exception is reported under
// ErrInvalidProcedureCall with its what() text.
void Report(const QString& procedure, const std::exception& e)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        cv::ReportError(procedure, static_cast<int>(raised->number()), raised->description(), QString(), false);
    else
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()), QString(), false);
}

// Whole thousands of bytes plus one: 0 bytes give 1 KB, 1999 give 2 KB, 2000 give 3 KB.
// ChangeWatch compares this text with the cell, so a cell in another format counts as changed.
QString SizeText(const QLocale& locale, qint64 bytes) { return locale.toString(bytes / 1000 + 1) + QStringLiteral(" KB"); }

// The hand-over line split as cv::JoinCommandLine joins it: blanks (and
// line breaks) outside double quotes separate, the quotes go.
QStringList SplitHandOff(const QString& text)
{
    QStringList out;
    QString piece;
    bool quoted = false;
    bool started = false;
    // The line "a b.jpg" c.jpg, with its quotes, gives the two pieces a b.jpg and c.jpg. An empty
    // pair of quotes gives no piece.
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c.unicode() <= 13)) {
            if (started && !piece.isEmpty())
                out << piece;
            piece.clear();
            started = false;
        } else {
            piece += c;
            started = true;
        }
    }
    // The last piece has no separator after it; an unclosed quote makes all the remaining text one
    // piece.
    if (!piece.isEmpty())
        out << piece;
    return out;
}

} // namespace

void ProjectStore::tmrCheckForImportRefresh_Timer()
{
    if (m_tickRunning)
        return;
    TickGuard guard(m_tickRunning);
    try {
        const QString project = ProjectFolder();
        if (!project.isEmpty() && cv::fs::IsFile(project + QStringLiteral("reload.txt"))) {
            LoadFolders();
            if (tvFolders.Count() > 0) {
                // Nodes are numbered from 1, so the count is also the index of the last node.
                FolderNode* last = tvFolders.Node(tvFolders.Count());
                tvFolders_NodeClick(last);
                LeaveNoFolders();
            }
            mdlRaredo::VerifySpaceAvailable();
            m_host.CheckFolderEnables();
        }
        const QString handOff = Module3::GetDataFolder(1) + QStringLiteral("sendTo.dat");
        // Without a folder the items have nowhere to go, so the file stays where it is until a
        // tick finds one.
        if (tvFolders.Count() > 0 && cv::fs::IsFile(handOff)) {
            // Another user's file is never read nor acted on.
            const std::optional<QString> text = cv::ReadHandOffFile(handOff);
            if (text) {
                mdlKNVL::ClearReadOnly(handOff);
                const cv::fs::Result removed = cv::fs::RemoveFile(handOff);
                // The file must be gone before its items are added; otherwise each later tick
                // would find it and add them again.
                if (!removed.ok)
                    throw cv::RaisedError(removed.errorNumber, QStringLiteral("tmrCheckForImportRefresh"), removed.message);
                QStringList paths;
                for (const QString& path : SplitHandOff(*text))
                    if (mdlKNVL::FileExists(path))
                        paths << path;
                AddItems(paths);
                mdlRaredo::VerifySpaceAvailable();
            }
        }
    } catch (const std::exception& e) {
        Report(QStringLiteral("tmrCheckForImportRefresh"), e);
    }
}

void ProjectStore::tmrCheckForItemUpdates_Timer()
{
    // The flag is shared with the import tick, so rows are not compared while that one reloads
    // them. A skipped tick loses nothing, since the next compares afresh.
    if (m_tickRunning)
        return;
    TickGuard guard(m_tickRunning);
    ChangeWatch(true);
}

// An exception ends the whole scan; with reportErrors false it is dropped without a message.
void ProjectStore::ChangeWatch(bool reportErrors)
{
    try {
        if (!cv::fs::IsFolderKey(CurrentFolderPath))
            return;
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        const QLocale locale;
        for (int r = 1; r <= lstFiles.RowCount(); ++r) {
            const QString fileName = lstFiles.Cell(r, ItemList::colFilename);
            if (!cv::fs::IsBareName(fileName))
                continue;
            const QString path = folder + fileName;
            const cv::fs::Info info = cv::fs::Stat(path);
            // A missing file skips its row; the rows after it are still watched.
            if (info.kind != cv::fs::Kind::File)
                continue;
            const QString size = SizeText(locale, info.size);
            const ItemList::Row& row = lstFiles.RowAt(r);
            // Either difference is enough, which also catches a file replaced by one with an older
            // date. Sizes compare as rounded text: 4100 and 4900 bytes both read 5 KB, so between
            // those two only the date tells.
            if (row.fileDate.toMSecsSinceEpoch() == info.modifiedMs && row.cells[ItemList::colFileSize - 1] == size)
                continue;
            // The row takes the new values before the thumbnail work, so if that fails, the next
            // tick sees a current row and does not repeat the error.
            lstFiles.SetFileDate(r, QDateTime::fromMSecsSinceEpoch(info.modifiedMs));
            lstFiles.SetCell(r, ItemList::colFileSize, size);
            if (mdlKNVL::GetFileClass(fileName) != mdlKNVL::FileClass::Picture)
                continue;
            // The old thumbnails go first: a file replaced by an older copy
            // keeps its older date, and would count as current otherwise.
            const QString small = ItemFiles::SmallThumb(folder, fileName);
            cv::fs::RemoveFile(small);
            cv::fs::RemoveFile(ItemFiles::LargeThumb(folder, fileName));
            mdlRaredo::CreateThumbnail(&m_host, path, lstFiles.Cell(r, ItemList::colTitle), true, -50, -50);
            // A hidden preview reports an empty name, which must not count as a match.
            if (!fileName.isEmpty() && m_host.PreviewFileName() == fileName)
                m_host.ShowThumb(fileName);
            const int tag = lstFiles.RowTag(r);
            // A tag above 0 is the row's entry in Thumbnails. If no new small thumbnail was made,
            // the entry is left alone; otherwise Replace reuses it and the row keeps its number.
            if (tag > 0 && mdlKNVL::FileExists(small)) {
                Thumbnails.Replace(tag, small);
                lstFiles.SetRowTag(r, tag);
            }
            // Other rows may show this picture as their own thumbnail. Both sides are compared in
            // upper case with forward slashes, so a cell with Trips\beach.jpg matches the file
            // Beach.jpg in folder Trips.
            const QString reference = (CurrentFolderPath + QLatin1Char('/') + fileName).toUpper();
            for (int x = 1; x <= lstFiles.RowCount(); ++x) {
                QString used = lstFiles.Cell(x, ItemList::colItemThumbnail).trimmed().toUpper();
                used.replace(QLatin1Char('\\'), QLatin1Char('/'));
                if (used == reference)
                    UpdateItemThumbnail(x);
            }
        }
    } catch (const std::exception& e) {
        if (reportErrors)
            Report(QStringLiteral("tmrCheckForItemUpdates"), e);
    }
}

void ProjectStore::mnuUpdateItem_Click()
{
    try {
        int count = 0;
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        if (!cv::fs::IsFolderKey(CurrentFolderPath))
            return;
        for (const int j : lstFiles.SelectedRows()) {
            const QString original = lstFiles.Cell(j, ItemList::colOriginalFilename);
            const QString fileName = lstFiles.Cell(j, ItemList::colFilename);
            if (!cv::fs::IsBareName(fileName))
                continue;
            const QString current = folder + fileName;
            if (!mdlKNVL::FileExists(original) || !mdlKNVL::FileExists(current))
                continue;
            const QDateTime originalDate = QDateTime::fromMSecsSinceEpoch(cv::fs::Stat(original).modifiedMs);
            const QDateTime currentDate = QDateTime::fromMSecsSinceEpoch(cv::fs::Stat(current).modifiedMs);
            // Equal dates ask too; answering No skips this item only, and the loop goes on.
            if (!(originalDate > currentDate)) {
                const QString crlf = QStringLiteral("\r\n");
                const QString text = QStringLiteral("The \"Original\" file is not newer than the one in your project.")
                    + crlf + crlf + QStringLiteral("   Original file: ") + QLocale().toString(originalDate, QLocale::ShortFormat)
                    + crlf + QStringLiteral("   Current file: ") + QLocale().toString(currentDate, QLocale::ShortFormat)
                    + crlf + crlf + QStringLiteral("Update anyway?");
                if (cv::Ask(text, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Update?"))
                    != cv::PromptAnswer::Yes)
                    continue;
            }
            // The original is copied beside the item first; only a whole copy
            // takes the item's place, so a failed or cancelled copy keeps it.
            const QString temporary = current + QStringLiteral(".corvantafile.update");
            cv::fs::RemoveFile(temporary);
            if (!mdlRaredo::CopyFileWithRetry(original, temporary)) {
                cv::fs::RemoveFile(temporary);
                continue;
            }
            mdlKNVL::ClearReadOnly(current);
            const cv::fs::Result replaced = cv::fs::CopyFile(temporary, current);
            // The temporary copy goes before the result is tested, so the throw below does not
            // leave it behind.
            cv::fs::RemoveFile(temporary);
            if (!replaced.ok)
                throw cv::RaisedError(replaced.errorNumber, QStringLiteral("mnuUpdateItem_Click"), replaced.message);
            ++count;
        }
        // The grid is refreshed before the message opens, so it already shows the new dates and
        // sizes.
        if (count > 0)
            ChangeWatch(true);
        if (count >= 2)
            cv::ShowMessage(QString::number(count) + QStringLiteral(" files replaced with newer versions."),
                cv::PromptIcon::Information);
        else if (count == 1)
            cv::ShowMessage(QStringLiteral("1 file replaced with the newer version."), cv::PromptIcon::Information);
        else
            cv::ShowMessage(QStringLiteral("No file found to update."), cv::PromptIcon::Exclamation);
    } catch (const std::exception& e) {
        Report(QStringLiteral("mnuUpdateItem_Click"), e);
    }
}
