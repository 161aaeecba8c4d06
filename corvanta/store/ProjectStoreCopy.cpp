/*
 * Handles drops on the folder tree and the copying that follows from them. A grid row dropped on a
 * folder goes through the move/copy menu to CopyItemsToDifferentFolder, which carries the item's
 * files, appends its record to the destination's list and finally takes moved rows out of the
 * grid. A folder dropped from another program goes to pullFolder instead. Copying to another
 * project is a path of its own: CopyToOtherProject sets ChosenProjectFolder,
 * CopyFolderToOtherProject then follows the tree nodes, and CopyEverything follows the folders on
 * disk.
 */
#include "ProjectStore.h"

#include "BusyPointer.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ItemFiles.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

// Items copied or moved into another folder with every file that belongs to
// them, folders copied into another project, and what the tree accepts from
// a drag.

namespace {


// Turns a failed file result into the exception that the catch blocks below report, with the path
// added so that the message names the file.
[[noreturn]] void Fail(const cv::fs::Result& r, const QString& source)
{
    throw cv::RaisedError(r.errorNumber, source, r.message + QStringLiteral(": ") + r.path);
}

void Check(const cv::fs::Result& r, const QString& source)
{
    if (!r.ok)
        Fail(r, source);
}

// An empty path comes back as "/", so a caller that can receive one has to test for it separately,
// as CopyToOtherProject does.
QString WithSlash(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// One file's way into the destination, undone when a later file of the same
// item fails: a copy is deleted again, a move renamed back.
struct Transfer {
    QString from;
    QString to;
};

// One instance serves one item. It borrows the folder cache and the destination snapshot that the
// whole run shares, so both must outlive it. Nothing is rolled back on destruction: files stay
// where they are unless Undo is called.
class ItemTransfer {
public:
    ItemTransfer(bool copy, ItemFiles::ResolvedFolders& folders, ItemFiles::FolderSnapshot& destination)
        : m_copy(copy)
        , m_folders(folders)
        , m_destination(destination)
    {
    }
    // A file enters the log only after its copy or rename has succeeded; a throw leaves the log as
    // it was, so Undo touches nothing that this item did not place.
    void Carry(const QString& from, const QString& to, qint64 size)
    {
        const QString nativeFrom = m_folders.Native(from);
        const QString nativeTo = m_folders.Native(to);
        if (m_copy) {
            Check(cv::fs::CopyFile(nativeFrom, nativeTo), QStringLiteral("CopyItemsToDifferentFolder"));
        } else {
            const ItemFiles::FileOutcome r = ItemFiles::RenameNoReplace(nativeFrom, nativeTo);
            if (!r.ok)
                throw cv::RaisedError(r.errorNumber, QStringLiteral("CopyItemsToDifferentFolder"), r.message + QStringLiteral(": ") + to);
        }
        m_done.push_back({nativeFrom, nativeTo});
        m_destination.Added(to);
        // A negative size counts as zero and cannot shrink the total: sizes of -1 and 500 add up
        // to 500.
        m_bytes += static_cast<double>(qMax<qint64>(size, 0));
    }
    // Works through the log from the newest file to the oldest and goes on even if one step fails.
    // The byte total and the destination snapshot are not wound back, so the caller must not go on
    // using them for this item; CopyItemsToDifferentFolder ends its loop after an undo.
    void Undo()
    {
        for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
            if (m_copy)
                cv::fs::RemoveFile(it->to);
            else
                ItemFiles::RenameNoReplace(it->to, it->from);
        }
        m_done.clear();
    }
    double Bytes() const { return m_bytes; }

private:
    bool m_copy;
    ItemFiles::ResolvedFolders& m_folders;
    ItemFiles::FolderSnapshot& m_destination;
    std::vector<Transfer> m_done;
    double m_bytes = 0;
};

// The destination's item list, opened once for appending: each record is
// written whole, and a record that fails half-way is cut off again.
class RecordAppender {
public:
    // Only remembers the path. The first Append opens the file, so a run that fails before its
    // first record neither creates nor changes the list.
    explicit RecordAppender(const QString& path)
        : m_path(path)
    {
    }
    void Append(const QString& text)
    {
        if (!m_file.isOpen()) {
            mdlKNVL::ClearReadOnly(m_path);
            const cv::fs::Resolved r = cv::fs::Resolve(m_path);
            if (cv::fs::Stat(r.path).kind == cv::fs::Kind::Folder || !r.valid)
                throw cv::RaisedError(cv::ErrPathFileAccess, QStringLiteral("CopyItemsToDifferentFolder"), m_path);
            m_file.setFileName(r.path);
            // Append mode creates a missing list and puts each write at the end, so the records
            // already there are kept.
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
                throw cv::RaisedError(cv::ErrPermissionDenied, QStringLiteral("CopyItemsToDifferentFolder"),
                    m_file.errorString() + QStringLiteral(": ") + m_path);
        }
        // Marks where the new record begins. If the list holds 1200 bytes now, the failure branch
        // resizes it to 1200.
        const qint64 before = m_file.size();
        const QByteArray bytes = text.toUtf8();
        // The flush is tested too, because QFile buffers its output: write can report the full
        // length while the bytes are still in memory.
        if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
            // Read before the resize, which can reset the file's error text.
            const QString why = m_file.errorString();
            m_file.resize(before);
            throw cv::RaisedError(cv::ErrDeviceIO, QStringLiteral("CopyItemsToDifferentFolder"), why + QStringLiteral(": ") + m_path);
        }
    }

private:
    QString m_path;
    QFile m_file;
};

void MakeFolder(const QString& path) { Check(cv::fs::MakeFolders(path), QStringLiteral("CopyItemsToDifferentFolder")); }

// Appends text to a record file, creating it when missing; the old file
// stays whole until the new one is written.
void AppendToFile(const QString& path, const QString& text, const QString& source)
{
    mdlKNVL::ClearReadOnly(path);
    QByteArray bytes;
    // A missing file leaves the buffer empty, so the same write creates it with the new text
    // alone.
    if (cv::fs::Stat(path).kind == cv::fs::Kind::File)
        Check(cv::fs::ReadWholeFile(path, bytes), source);
    bytes += text.toUtf8();
    Check(cv::fs::WriteWholeFile(path, bytes), source);
}

} // namespace

// --- Drags over the tree -----------------------------------------------------------

bool ProjectStore::TreeDragOver(const TreeDrag& drag, FolderNode* nodeUnderPointer)
{
    // A row drag is judged by the folder under the pointer, any other drag by its contents alone,
    // so the node is not passed on. TreeDrop splits on the same flag to end in the branch that
    // judged the hover.
    if (drag.rowMarker)
        return tvFolders_DragOver(nodeUnderPointer);
    return tvFolders_OLEDragOver(drag);
}

void ProjectStore::TreeDrop(const TreeDrag& drag, FolderNode* nodeUnderPointer, const QPoint& windowPoint)
{
    if (drag.rowMarker)
        tvFolders_DragDrop(nodeUnderPointer, windowPoint);
    else
        tvFolders_OLEDragDrop(drag);
}

bool ProjectStore::tvFolders_DragOver(FolderNode* nodeUnderPointer)
{
    if (nodeUnderPointer && nodeUnderPointer->Key != CurrentFolderPath && lstFiles.RowCount() > 0) {
        // Hover events repeat while the pointer rests on a folder. The remembered key lets them
        // return at once, without clearing and redrawing the same highlight.
        if (DropTargetNode == nodeUnderPointer->Key)
            return true;
        UnhighlightFolders();
        DropTargetNode = nodeUnderPointer->Key;
        nodeUnderPointer->DropHighlight = true;
        tvFolders.NodeChanged(nodeUnderPointer);
        m_host.SetDragRowIcon(true);
        return true;
    }
    UnhighlightFolders();
    m_host.SetDragRowIcon(false);
    return false;
}

void ProjectStore::tvFolders_DragDrop(FolderNode* nodeUnderPointer, const QPoint& windowPoint)
{
    // The conditions of the hover are tested again, so a drop beside the nodes, on the current
    // folder or with an empty list only clears the highlight.
    if (nodeUnderPointer && lstFiles.RowCount() > 0 && nodeUnderPointer->Key != CurrentFolderPath) {
        // Stored before the menu opens, because the copy and move commands take no argument and
        // read their destination from here.
        mnuMoveCopyTag = nodeUnderPointer->Key;
        UnhighlightFolders();
        switch (m_host.ShowMoveCopyMenu(windowPoint)) {
        case StoreHost::MoveCopyChoice::Copy:
            mnuCopyItemHere_Click();
            break;
        case StoreHost::MoveCopyChoice::Move:
            mnuMoveItemHere_Click();
            break;
        case StoreHost::MoveCopyChoice::Cancel:
            break;
        }
    }
    UnhighlightFolders();
}

bool ProjectStore::tvFolders_OLEDragOver(const TreeDrag& drag)
{
    // The grid's own drags to other programs ("Kinvale") and any other text
    // are refused; a plain file list only when it holds a folder.
    if (!drag.hasFileList || drag.text)
        return false;
    // One folder among the paths is enough: two pictures and a folder are accepted, two pictures
    // alone are not.
    for (const QString& path : drag.files)
        if (cv::fs::IsFolder(path))
            return true;
    return false;
}

// The highlights are cleared before the contents are tested, so a refused drop leaves no folder
// lit. Nodes are numbered from 1 up to and including Count().
void ProjectStore::tvFolders_OLEDragDrop(const TreeDrag& drag)
{
    tvFolders.BeginUpdate();
    for (int i = 1; i <= tvFolders.Count(); ++i) {
        FolderNode* node = tvFolders.Node(i);
        if (node->DropHighlight) {
            node->DropHighlight = false;
            tvFolders.NodeChanged(node);
        }
    }
    tvFolders.EndUpdate();
    DropTargetNode.clear();
    if (!drag.hasFileList || drag.text)
        return;
    // The first folder ends the loop: from "a.jpg", "Trip" and "Home", only "Trip" is handed over.
    // The "(root)" argument changes nothing, since pullFolder ignores it.
    for (const QString& path : drag.files)
        if (cv::fs::IsFolder(path)) {
            pullFolder(QStringLiteral("(root)"), path);
            return;
        }
}

void ProjectStore::mnuCopyItemHere_Click() { CopyItemsToDifferentFolder(mnuMoveCopyTag, true); }

void ProjectStore::mnuMoveItemHere_Click() { CopyItemsToDifferentFolder(mnuMoveCopyTag, false); }

// --- Copying and moving items ------------------------------------------------------

void ProjectStore::CopyItemsToDifferentFolder(const QString& theFolderName, bool CopyThem)
{
    const QString source = QStringLiteral("CopyItemsToDifferentFolder");
    // Both keys become parts of paths, so each has to pass the key test first. Case is ignored
    // when they are compared: "files00000003" and "FILES00000003" are one folder, and an item is
    // not carried onto itself.
    if (!cv::fs::IsFolderKey(theFolderName) || !cv::fs::IsFolderKey(CurrentFolderPath)
        || theFolderName.compare(CurrentFolderPath, Qt::CaseInsensitive) == 0)
        return;
    cv::BusyPointer busy;
    const QString S = FolderPath + CurrentFolderPath + QLatin1Char('/');
    const QString D = FolderPath + theFolderName + QLatin1Char('/');
    // Row numbers stay valid through the loop because moved rows are removed only after it.
    const std::vector<int> selected = lstFiles.SelectedRows();
    std::vector<int> moved;
    double copiedBytes = 0;
    QString failure;
    int failureNumber = 0;
    ItemFiles::ResolvedFolders folders;
    // The source snapshot is not told about files that move away, while the destination one hears
    // of each arrival through Carry. Names chosen for later items can therefore take the earlier
    // ones into account.
    const ItemFiles::FolderSnapshot from(S);
    ItemFiles::FolderSnapshot to(D);
    RecordAppender records(D + QStringLiteral("Items.knvl"));
    for (const int row : selected) {
        const QString file = lstFiles.Cell(row, ItemList::colFilename);
        // A fresh log for each item, so an undo takes back the failing item alone and not those
        // finished before it.
        ItemTransfer transfer(CopyThem, folders, to);
        try {
            // The name comes from a grid cell and is joined to folder paths below, so anything
            // with a path in it is refused here.
            if (!cv::fs::IsBareName(file))
                throw cv::RaisedError(cv::ErrBadFileNameOrNumber, source, file);
            m_host.ShowWait((CopyThem ? QStringLiteral("Copying ") : QStringLiteral("Moving "))
                    + lstFiles.Cell(row, ItemList::colTitle),
                -100, -100);
            if (!cv::fs::IsFolder(D))
                throw cv::RaisedError(cv::ErrPathNotFound, source, D);
            if (!from.Has(S + file))
                throw cv::RaisedError(cv::ErrFileNotFound, source, file);
            // The new name can differ from the old one. Thumbnails, narration, movie and designer
            // file are all named after it below, which keeps them matched to the item.
            const QString newName = to.FreeName(from, file);
            if (newName.isEmpty())
                throw cv::RaisedError(cv::ErrFileAlreadyExists, source, file);
            double movieBytes = 0;
            const QString small = ItemFiles::SmallThumb(S, file);
            const QString large = ItemFiles::LargeThumb(S, file);
            const bool hasSmall = from.Has(small);
            const bool hasLarge = from.Has(large);
            if (hasSmall || hasLarge)
                MakeFolder(D + QStringLiteral("THUMBS"));
            if (hasSmall)
                transfer.Carry(small, ItemFiles::SmallThumb(D, newName), from.SizeOf(small));
            if (hasLarge)
                transfer.Carry(large, ItemFiles::LargeThumb(D, newName), from.SizeOf(large));
            const QString narration = from.Narration(file);
            if (!narration.isEmpty()) {
                MakeFolder(D + QStringLiteral("Sounds"));
                // The new item name is followed by the text after the narration's last dot: for
                // "dog2.jpg" and a ".wav" file this gives "Sounds/dog2.jpg.wav".
                transfer.Carry(narration, D + QStringLiteral("Sounds/") + newName + QLatin1Char('.')
                        + narration.mid(narration.lastIndexOf(QLatin1Char('.')) + 1), from.SizeOf(narration));
            }
            const QString movie = from.Movie(file);
            if (!movie.isEmpty()) {
                MakeFolder(D + QStringLiteral("SlideShowMovies"));
                movieBytes = static_cast<double>(qMax<qint64>(from.SizeOf(movie), 0));
                // Two parts follow the item name, the video kind and then the last three
                // characters of the old path, which serve as the extension.
                transfer.Carry(movie, D + QStringLiteral("SlideShowMovies/") + newName + QLatin1Char('.')
                        + mdlKNVL::GetVideoKind(movie) + QLatin1Char('.') + movie.right(3), from.SizeOf(movie));
            }
            const QString designer = ItemFiles::ImageDesigner(S, file);
            if (from.Has(designer)) {
                MakeFolder(D + QStringLiteral("ImageDesigner"));
                transfer.Carry(designer, ItemFiles::ImageDesigner(D, newName), from.SizeOf(designer));
            }
            // The item's own file follows its satellites and the record comes last, so the list
            // names an item only when all its files have arrived. A record that cannot be written
            // also leads to the undo.
            transfer.Carry(S + file, D + newName, from.SizeOf(S + file));
            mdlFileFormat::ResetDepth();
            QString name = newName;
            records.Append(ListItemToObjectText(row, name));
            // The project grows by what a copy added (movies only when the
            // project size counts them); a move leaves the total alone.
            if (CopyThem)
                copiedBytes += transfer.Bytes() - (Preferences.ProjectSizeIncludeMovies ? 0 : movieBytes);
            else
                moved.push_back(row);
        } catch (const std::exception& e) {
            // The failing item stays whole in the source, with its record.
            transfer.Undo();
            if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e)) {
                failureNumber = static_cast<int>(raised->number());
                failure = raised->description();
            } else {
                failureNumber = cv::ErrInvalidProcedureCall;
                failure = QString::fromUtf8(e.what());
            }
            // The first failure ends the run, but finished items still count below. With five rows
            // selected and the third failing, two are done and the last two are not tried.
            break;
        }
    }
    m_host.HideWait();
    // One update for the whole run. A copied item of 5,000,000 bytes, 4,000,000 of them a movie,
    // adds 1,000,000 when movies are not counted and 5,000,000 when they are.
    if (copiedBytes > 0)
        CDAdd(copiedBytes);
    if (!CopyThem && !moved.empty()) {
        // Only the rows that went: the removal asks nothing and deletes no file.
        for (int r = 1; r <= lstFiles.RowCount(); ++r)
            lstFiles.SetRowSelected(r, false);
        for (const int r : moved)
            lstFiles.SetRowSelected(r, true);
        // The flag is a member and outlasts this call, so it is reset straight after; left on, it
        // would carry over to the next removal.
        RemoveWithoutAsking = true;
        cmdRemoveItem_Click();
        RemoveWithoutAsking = false;
    }
    busy.Restore();
    if (!failure.isEmpty())
        cv::ReportError(source, failureNumber, failure, QString(), false);
}

// --- Copying folders to another project ------------------------------------------------

void ProjectStore::CopyEverything(const QString& fromFolder, const QString& toFolder)
{
    // Files go first, then each subfolder by recursion. There is no undo here: an error passes up
    // through all levels, and what was already copied stays.
    const QString source = QStringLiteral("CopyEverything");
    const QString from = WithSlash(fromFolder);
    const QString to = WithSlash(toFolder);
    const cv::fs::Listing files = cv::fs::List(from, QStringLiteral("*"), cv::fs::ListFlag::Files);
    if (!files.ok)
        throw cv::RaisedError(files.errorNumber, source, files.message + QStringLiteral(": ") + from);
    // Both folders resolved once: thousands of files then go straight in.
    const cv::fs::Resolved target = cv::fs::Resolve(to);
    // The target has to exist beforehand. CopyFolderToOtherProject makes the top one, and the
    // folder loop below makes each subfolder before the recursive call that needs it.
    if (!target.exists)
        throw cv::RaisedError(cv::ErrPathNotFound, source, to);
    const QString nativeTo = WithSlash(target.path);
    for (const cv::fs::Entry& e : files.entries) {
        if (e.kind != cv::fs::Kind::File)
            continue;
        const ItemFiles::FileOutcome r = ItemFiles::CopyNative(files.folder + QLatin1Char('/') + e.name, nativeTo + e.name);
        if (!r.ok)
            throw cv::RaisedError(r.errorNumber, source, r.message + QStringLiteral(": ") + from + e.name);
    }
    const cv::fs::Listing folders = cv::fs::List(from, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    QStringList names;
    for (const cv::fs::Entry& e : folders.entries) {
        // A linked folder is never walked into: its target is not the project's.
        if (e.kind != cv::fs::Kind::Folder || e.isLink)
            continue;
        Check(cv::fs::MakeFolder(to + e.name), source);
        names << e.name;
    }
    for (const QString& name : std::as_const(names))
        CopyEverything(from + name, to + name);
}

// Needs ChosenProjectFolder to be set. Copies one node and then its children, passing on the name
// just given as their parent, so the tree keeps its shape even when keys change. A node without a
// valid key is skipped along with everything below it.
void ProjectStore::CopyFolderToOtherProject(const FolderNode* theNode, const QString& newParent)
{
    const QString source = QStringLiteral("CopyToOtherProject");
    if (!theNode || !cv::fs::IsFolderKey(theNode->Key))
        return;
    const QString targetFiles = WithSlash(ChosenProjectFolder) + QStringLiteral("Files/");
    const QString title = theNode->StoredTitle();
    m_host.ShowWait(QStringLiteral("Copying \"") + title + QStringLiteral("\" to another project..."), -100, -100);
    QString name = theNode->Key;
    // The key is kept if nothing in the target has that name. Otherwise numbers are tried from 1:
    // with FILES00000001 and FILES00000002 taken, the folder becomes FILES00000003. Eight digits
    // end at 99999999, where the search gives up.
    if (cv::fs::Stat(targetFiles + name).kind != cv::fs::Kind::Missing) {
        for (int n = 1;; ++n) {
            name = QStringLiteral("FILES") + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
            if (cv::fs::Stat(targetFiles + name).kind == cv::fs::Kind::Missing)
                break;
            if (n >= 99999999)
                throw cv::RaisedError(cv::ErrFileAlreadyExists, source, targetFiles);
        }
    }
    // Made before its record is appended, so the list does not name a folder that is not there,
    // and the search for the next free key finds this one taken.
    Check(cv::fs::MakeFolders(targetFiles + name), source);
    const QString list = targetFiles + QStringLiteral("Folders.knvl");
    AppendToFile(list,
        mdlFileFormat::FolderRecordText(name, title, newParent, theNode->Expanded, theNode->SelectedImage == 4)
            + QStringLiteral("\r\n"),
        source);
    CopyEverything(FolderPath + theNode->Key, targetFiles + name);
    if (name != theNode->Key) {
        // Item thumbnails that point into this folder follow it to its new name.
        const QString items = targetFiles + name + QStringLiteral("/Items.knvl");
        QByteArray bytes;
        // A folder without an item list has nothing to rewrite, and a list that cannot be read
        // stays as it was copied.
        if (cv::fs::IsFile(items) && cv::fs::ReadWholeFile(items, bytes).ok) {
            QString text = QString::fromUtf8(bytes);
            // Requires a slash or backslash right after the key, so a longer name that merely
            // begins with it is left alone. When FILES00000002 becomes FILES00000005, "item
            // thumbnail &{FILES00000002/" turns into "item thumbnail &{FILES00000005/".
            const QRegularExpression reference(QStringLiteral("(item thumbnail &\\{)") + QRegularExpression::escape(theNode->Key)
                    + QStringLiteral("([\\\\/])"),
                QRegularExpression::CaseInsensitiveOption);
            const QString rewritten = QString(text).replace(reference, QStringLiteral("\\1") + name + QStringLiteral("\\2"));
            // A list without such references is not written again and keeps the exact bytes of the
            // copy.
            if (rewritten != text) {
                mdlKNVL::ClearReadOnly(items);
                Check(cv::fs::WriteWholeFile(items, rewritten.toUtf8()), source);
            }
        }
    }
    for (const FolderNode* child : theNode->Children)
        CopyFolderToOtherProject(child, name);
}

void ProjectStore::CopyToOtherProject(const QString& targetProjectFolder)
{
    const FolderNode* node = tvFolders.Selected();
    if (!node)
        return;
    // Both paths are resolved and then compared with a closing slash, so two spellings of one
    // folder count as the same project. An empty choice gets the same message.
    const QString here = cv::fs::ResolvePath(ProjectFolder());
    const QString there = cv::fs::ResolvePath(WithSlash(targetProjectFolder));
    if (targetProjectFolder.isEmpty() || WithSlash(here) == WithSlash(there)) {
        cv::ShowMessage(QStringLiteral("You selected this same project."), cv::PromptIcon::Exclamation);
        return;
    }
    ChosenProjectFolder = WithSlash(targetProjectFolder);
    m_host.ShowWait(QStringLiteral("Copying to another project..."), -100, -100);
    try {
        // The chosen folder arrives at the top level of the other project, however deep it lies in
        // this one.
        CopyFolderToOtherProject(node, QStringLiteral("(root)"));
    } catch (const std::exception& e) {
        m_host.HideWait();
        if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
            cv::ReportError(QStringLiteral("CopyToOtherProject"), static_cast<int>(raised->number()),
                raised->description(), QString(), false);
        else
            cv::ReportError(QStringLiteral("CopyToOtherProject"), cv::ErrInvalidProcedureCall,
                QString::fromUtf8(e.what()), QString(), false);
        return;
    }
    m_host.HideWait();
}
