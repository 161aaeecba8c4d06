/*
 * LoadFolders rebuilds the tree from Folders.knvl and then clicks the first node, which leads
 * through tvFolders_NodeClick to LoadItems. LoadItems fills lstFiles from Items.knvl by way of
 * AddItemToList and AddItemRecord, then takes in files the list did not name. Both passes collect
 * the differences in the Unexpected lists and write the list back when something differed or was
 * damaged, provided KeepDamagedList did not refuse. Each row's tag ties it to an entry of
 * Thumbnails, with -1 for none.
 */
#include "ProjectStore.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileSystemBurst.h"
#include "ItemFiles.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoItemTypeName.h"
#include "mdlRaredoThumbnails.h"

#include <QLocale>
#include <QRegularExpression>

// Loading the folder tree and the shown folder's items, reconciled with the
// disk: what the lists lack is added, what the disk lacks is dropped, and
// both are recorded for the report.

namespace {
// Parts a name from its title inside one entry of the missing lists, as in
// "FILES00000003~!~Holiday".
const QString kSep = QStringLiteral("~!~");

// The number and text that ReportError needs, whatever kind of exception was caught.
struct StepError {
    int number;
    QString description;
};

// A RaisedError keeps its own number and description. Other exceptions carry only what(), so they
// share one general number.
StepError FromException(const std::exception& e)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        return {static_cast<int>(raised->number()), raised->description()};
    return {cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what())};
}

// "FILES00000003\scan.jpg" (either separator): a folder key and a bare name.
bool IsThumbnailReference(const QString& reference, QString& key, QString& name)
{
    // The split is at the first separator, so "a\b\c" gives the key "a" and the name "b\c", which
    // IsBareName then has to judge. The outputs are filled even when the answer is false, so a
    // caller may use them only after true.
    const qsizetype at = reference.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
    if (at < 0)
        return false;
    key = reference.left(at);
    name = reference.mid(at + 1);
    return cv::fs::IsFolderKey(key) && cv::fs::IsBareName(name);
}
} // namespace

// --- Folders ---------------------------------------------------------------------

void ProjectStore::LoadFolders()
{
    // Both lists start empty, so the report shows the differences of this load alone.
    UnexpectedFoldersFound.clear();
    UnexpectedFoldersMissing.clear();
    try {
        const QString project = ProjectFolder();
        // With an empty project path the name would be a bare "reload.txt", looked up in the
        // working directory instead of the project.
        if (!project.isEmpty() && mdlKNVL::FileExists(project + QStringLiteral("reload.txt")))
            mdlKNVL::DeleteFiles(project, QStringLiteral("reload.txt"));

        tvFolders.BeginUpdate();
        tvFolders.Clear();
        const QString listPath = FolderPath + QStringLiteral("Folders.knvl");
        FolderIndexFound = mdlKNVL::FileExists(listPath);
        QSet<QString> listedKeys;
        QByteArray listBytes;
        mdlFileFormat::ObjectsEnd listEnd;
        if (FolderIndexFound && mdlFileFormat::ReadFileBytes(listPath, listBytes)) {
            QList<ParsedRecord> records;
            mdlFileFormat::ForEachObjectInBytes(listBytes, [&](const QString& name, QStringView body) {
                if (name == QLatin1String("Folder"))
                    records << mdlFileFormat::ParseRecord(body);
            }, 0, &listEnd);
            // A record that a cut left open gives what of it reached the disk
            // (nothing without its name).
            if (listEnd.openObject == QLatin1String("Folder")) {
                const ParsedRecord cut = mdlFileFormat::ReadableCutBody(listEnd.openBody);
                if (!mdlFileFormat::GetField(cut, QStringLiteral("name"), QString()).isEmpty())
                    records << cut;
            }
            for (const ParsedRecord& r : std::as_const(records)) {
                // A record without the field counts as not free, and the value is accepted in any
                // letter case.
                const bool isFree = mdlFileFormat::GetField(r, QStringLiteral("free"), QStringLiteral("false")).toUpper()
                    == QLatin1String("TRUE");
                const QString name = mdlFileFormat::GetField(r, QStringLiteral("name"), QString());
                const QString title = mdlFileFormat::GetField(r, QStringLiteral("title"), QString());
                // A name that is not a folder key cannot be one of this
                // project's folders: it counts as missing and is never looked up.
                if (!cv::fs::IsFolderKey(name) || cv::fs::Stat(FolderPath + name).kind == cv::fs::Kind::Missing) {
                    UnexpectedFoldersMissing << name + kSep + title;
                    continue;
                }
                const QString parent = mdlFileFormat::GetField(r, QStringLiteral("parent"), QString());
                const bool top = parent == QLatin1String("(root)");
                // The image pairs carry meaning: 1 and 2 for an ordinary folder, 3 and 4 for a
                // free one. LoadItems later recognises a free folder by its selected image, 4.
                FolderNode* node = tvFolders.AddNode(parent, top ? FolderTree::Relation::TopLevel : FolderTree::Relation::Child,
                    name, title, isFree ? 3 : 1, isFree ? 4 : 2,
                    mdlFileFormat::GetField(r, QStringLiteral("default opened"), QString()));
                // Kept in upper case because the disk may spell the same folder in other letters.
                // The check of the listing below uppercases its side too.
                listedKeys.insert(name.toUpper());
                if (node)
                    node->Expanded = true;
            }
        }
        // The eight question marks match any characters, so IsFolderKey still has to screen each
        // name that comes back.
        const cv::fs::Listing listing = cv::fs::List(FolderPath, QStringLiteral("FILES????????"));
        for (const cv::fs::Entry& e : listing.entries)
            if (cv::fs::IsFolderKey(e.name) && !listedKeys.contains(e.name.toUpper()))
                UnexpectedFoldersFound << e.name;
        // Folders the list did not name go in after the listed ones, at top level. Two of them are
        // titled "Unexpected 1" and "Unexpected 2".
        for (qsizetype i = 0; i < UnexpectedFoldersFound.size(); ++i)
            tvFolders.AddNode(QString(), FolderTree::Relation::TopLevel, UnexpectedFoldersFound[i],
                QStringLiteral("Unexpected ") + QString::number(i + 1), 1, 2, QString());
        tvFolders.EndUpdate();
        // Before anything else is shown or written, the damaged list is kept
        // as it was and the user told so.
        const bool writable = !listEnd.damaged
            || KeepDamagedList(listPath, listBytes, QStringLiteral("The folder list of this project"));

        if (tvFolders.Count() == 0) {
            NoFolders();
        } else {
            FolderNode* first = tvFolders.Node(1);
            tvFolders.Select(first);
            // Selecting alone shows no items. The click handler sets CurrentFolderPath and runs
            // LoadItems, unless this folder is already the current one.
            tvFolders_NodeClick(first);
        }
        const bool unexpected = !UnexpectedFoldersFound.isEmpty() || !UnexpectedFoldersMissing.isEmpty();
        if (unexpected)
            m_host.ShowUnexpectedReport();
        // A whole list that matched the disk is left untouched. A damaged one is overwritten only
        // if KeepDamagedList answered true.
        if ((unexpected || listEnd.damaged) && writable)
            SaveFolders();
    } catch (const std::exception& e) {
        // A throw after BeginUpdate skips the EndUpdate above, and the tree would otherwise stay
        // in its update state.
        tvFolders.EndUpdate();
        const StepError f = FromException(e);
        cv::ReportError(QStringLiteral("LoadFolders"), f.number, f.description, QString(), false);
    }
}

// Puts the window in the state for an empty tree. The disabled tree is also the sign by which
// cmdAddFolder_Click knows that it must call LeaveNoFolders.
void ProjectStore::NoFolders()
{
    m_host.ShowNoFolders(true, QStringLiteral("(no folders)\nClick below to add"));
    tvFolders.SetEnabled(false);
    lstFiles.Clear();
    m_host.SetItemsTitle(QStringLiteral("Items in Folder"));
    m_host.SetAddItemEnabled(false);
    m_host.SetItemTaskEnabled(14, false);
    m_host.SetItemTaskEnabled(19, false);
    m_host.ShowPreviewNone();
    m_host.CheckListEnables();
}

// Undoes part of NoFolders once a first folder exists. The items title is not restored here, since
// the tvFolders_NodeClick that follows sets it.
void ProjectStore::LeaveNoFolders()
{
    m_host.ShowNoFolders(false, QString());
    tvFolders.SetEnabled(true);
    m_host.SetItemTaskEnabled(14, true);
    m_host.SetItemTaskEnabled(19, true);
}

// --- Items -----------------------------------------------------------------------

void ProjectStore::LoadItems()
{
    // Marks how far the load has come. The report lambda captures it by reference, so the log
    // shows the step that was running when the exception was thrown.
    int step = 0;
    auto report = [&](const std::exception& e) {
        const StepError f = FromException(e);
        cv::ReportError(QStringLiteral("LoadItems"), f.number, f.description,
            QStringLiteral("LogNumber: ") + QString::number(step), false);
    };
    try {
        // Every row looks up its side files (the designer source, the
        // thumbnails) in the same few folders: one listing each serves them
        // all, even in a folder changed a moment ago.
        const cv::fs::LookupBurst burst;
        m_host.ShowUnexpectedLabel(false);
        step = 1;
        UnexpectedItemsFound.clear();
        UnexpectedItemsMissing.clear();
        step = 2;
        // The thumbnails and the rows are cleared together because row tags refer to entries of
        // Thumbnails: a row kept from before would point at another picture.
        Thumbnails.Reset();
        // While this is off, AddItemRecord skips its notice to the views for each row. Both the
        // normal path and the catch turn it on again.
        lstFiles.SetRedraw(false);
        lstFiles.Clear();
        step = 3;
        // AddItemRecord fills this set with the names it listed, and the disk check further down
        // reads it.
        ListedFileKeys.clear();
        IndexFound = false;
        // Only a FILES folder of this project is listed or read.
        const bool ownFolder = cv::fs::IsFolderKey(CurrentFolderPath);
        // CurrentFolderPath holds only the folder key, such as "FILES00000003", so the full path
        // has to be put together here.
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        const QString listPath = folder + QStringLiteral("Items.knvl");
        step = 4;
        const bool listed = ownFolder && mdlKNVL::FileExists(listPath);
        QByteArray listBytes;
        mdlFileFormat::ObjectsEnd listEnd;
        if (listed) {
            IndexFound = true;
            mdlFileFormat::ReadFileBytes(listPath, listBytes);
        }
        step = 5;
        // This has to come before the first row, because AddItemRecord asks HasNarration for every
        // item it adds.
        if (ownFolder)
            BeginNarrationLookup(folder);
        // Item by item, straight from the file: a long list is neither held
        // whole as text nor copied once more as a list of bodies.
        if (listed) {
            // The object's name is ignored, so each object in this file is taken as an item,
            // unlike in LoadFolders, which picks out those named "Folder".
            mdlFileFormat::ForEachObjectInBytes(
                listBytes, [&](const QString&, QStringView body) { AddItemToList(body, folder); }, 0, &listEnd);
            // A record that a cut left open gives what of it reached the disk
            // (nothing without its file name).
            if (!listEnd.openObject.isEmpty()) {
                // The cut body comes back already parsed, so it goes straight to AddItemRecord
                // instead of through AddItemToList.
                const ParsedRecord cut = mdlFileFormat::ReadableCutBody(listEnd.openBody);
                if (!mdlFileFormat::GetField(cut, QStringLiteral("filename"), QString()).isEmpty())
                    AddItemRecord(cut, folder);
            }
        }
        step = 6;
        CheckIfNoItems();
        m_host.HideWait();
        step = 7;
        // Placing the cursor on the first row is not essential: if it throws, the load carries on.
        try {
            if (lstFiles.RowCount() > 0)
                lstFiles.SetCurrentCell(1, ItemList::colIcon);
        } catch (...) {
        }
        step = 8;
        // Applies the column and row heights. It has to follow the filling of the grid, since a
        // row's height depends on the tag it was given there.
        chkThumbnails_Click();
        step = 9;
        lstFiles.SetRedraw(true);
        step = 10;
        const FolderNode* selected = tvFolders.Selected();
        // Files that the list does not name are taken in only for folders that are not free.
        // Listed files that are gone are recorded in either case.
        const bool isFree = selected && selected->SelectedImage == 4;
        if (!isFree && ownFolder) {
            step = 11;
            const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*.*"), cv::fs::ListFlag::Files);
            step = 12;
            for (const cv::fs::Entry& e : listing.entries) {
                // Upper case on both sides makes "Scan.JPG" on the disk match "scan.jpg" in the
                // list. The list files themselves are skipped as well, or each load would take
                // them in as items.
                const QString upper = e.name.toUpper();
                // The copies of a damaged list kept beside it are no items.
                if (upper.contains(QLatin1String(".CORVANTAFILE.")) || upper == QLatin1String("ITEMS.KNVL")
                    || upper == QLatin1String("ITEMS.LST") || upper.startsWith(QLatin1String("ITEMS.KNVL.DAMAGED")))
                    continue;
                if (!ListedFileKeys.contains(upper))
                    UnexpectedItemsFound << e.name;
            }
        }
        step = 13;
        for (const QString& name : std::as_const(UnexpectedItemsFound))
            AddItem(name, QString(), QString(), true);
        // From here on HasNarration asks the disk again, so it can see sounds that are added after
        // the load.
        EndNarrationLookup();
        step = 14;
        // The missing names were collected by AddItemRecord while the list was being read.
        const bool changed = !UnexpectedItemsFound.isEmpty() || !UnexpectedItemsMissing.isEmpty();
        if (changed)
            m_host.ShowUnexpectedLabel(true);
        step = 15;
        // A damaged list is kept as it was and the user told so before it is
        // written with what could be read.
        bool writable = true;
        if (listEnd.damaged)
            writable = KeepDamagedList(listPath, listBytes,
                QStringLiteral("The item list of the folder \"") + (selected ? selected->StoredTitle() : CurrentFolderPath)
                    + QLatin1Char('"'));
        // The missing items have no row in the grid, and a whole list that agrees with the disk is
        // not rewritten.
        if ((changed || listEnd.damaged) && writable)
            SaveItems();
    } catch (const std::exception& e) {
        // A throw may have skipped both of the calls above. Without this one, HasNarration would
        // go on answering from this folder's set after another folder is shown. Ending the lookup
        // twice does no harm.
        EndNarrationLookup();
        lstFiles.SetRedraw(true);
        report(e);
    }
}

void ProjectStore::BeginNarrationLookup(const QString& folder)
{
    // One listing of the folder's narrations serves every row: "name.*"
    // matches "name" itself and every "name.<anything>".
    const QString sounds = folder + QStringLiteral("Sounds");
    // The folder is created when it is absent, so the listing below then simply comes back without
    // narrations.
    if (!mdlKNVL::FolderExists(sounds))
        mdlKNVL::MakeFolderQuiet(sounds);
    // This replaces an earlier set with an empty one. That it exists at all is what counts: even
    // when empty it makes HasNarration answer from memory.
    m_narrations.emplace();
    const cv::fs::Listing listing = cv::fs::List(sounds, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        const QString upper = e.name.toUpper();
        m_narrations->insert(upper);
        // Each dot ends one more prefix. "scan.jpg.wav" enters "SCAN.JPG.WAV", then "SCAN" and
        // "SCAN.JPG", so the item "scan.jpg" is found to have a narration.
        for (qsizetype at = upper.indexOf(QLatin1Char('.')); at >= 0; at = upper.indexOf(QLatin1Char('.'), at + 1))
            m_narrations->insert(upper.left(at));
    }
}

void ProjectStore::EndNarrationLookup() { m_narrations.reset(); }

// During a load the answer comes from the set and the folder argument is not looked at, so the set
// must have been built for that same folder.
bool ProjectStore::HasNarration(const QString& folder, const QString& fileName) const
{
    if (m_narrations)
        return m_narrations->contains(fileName.toUpper());
    return mdlKNVL::FileExists(mdlKNVL::AutoPlaySoundFile(folder + fileName, false));
}

int ProjectStore::AddItemToList(QStringView objectText, const QString& folderPath)
{
    return AddItemRecord(mdlFileFormat::ParseRecord(objectText), folderPath);
}

// Returns the number of the new row, counted from 1, or 0 when the item has no usable file and
// went to the missing list. Exceptions are reported here and not passed on, so one bad record does
// not end the load of the others.
int ProjectStore::AddItemRecord(const ParsedRecord& r, const QString& folderPath)
{
    int row = 0;
    try {
        QString faces;
        // Searching from the end makes the last "Face Labels" object win if there are several. Its
        // body is kept as unparsed text.
        for (qsizetype i = r.ObjectCount - 1; i >= 0; --i)
            if (r.ObjectNames[i] == QLatin1String("Face Labels")) {
                faces = r.ObjectBodies[i];
                break;
            }
        const QString fileName = mdlFileFormat::GetField(r, QStringLiteral("filename"), QString());
        const QString title = mdlFileFormat::GetField(r, QStringLiteral("title"), QString());
        const QString path = folderPath + fileName;
        // A name with a path in it would reach outside the folder: it counts
        // as missing.
        const cv::fs::Info info = cv::fs::IsBareName(fileName) ? cv::fs::Stat(path) : cv::fs::Info();
        // The kind must be File, so a directory that bears the item's name counts as missing too.
        if (info.kind != cv::fs::Kind::File || cv::fs::IsHiddenName(fileName)) {
            UnexpectedItemsMissing << fileName + kSep + title;
            return 0;
        }
        row = lstFiles.AddRow();
        ItemList::Row& cells = lstFiles.MutableRow(row);
        // Columns are numbered from 1 but the array starts at 0, hence the subtraction.
        auto set = [&](int column, const QString& text) { cells.cells[static_cast<size_t>(column - 1)] = text; };
        set(ItemList::colFilename, fileName);
        QString type = mdlKNVL::GetExtension(fileName).toLower();
        // Items with this extension show an empty type.
        if (type == QLatin1String("cslid"))
            type.clear();
        set(ItemList::colType, type);
        set(ItemList::colTitle, title);
        cells.titleFontSize = 10;
        set(ItemList::colDescription, mdlFileFormat::GetField(r, QStringLiteral("description"), QString()));
        const QString date = mdlFileFormat::GetField(r, QStringLiteral("date"), QString());
        set(ItemList::colPicdate, date);
        set(ItemList::colPictureDate, date);
        set(ItemList::colFacelabels, faces);
        set(ItemList::colOriginalFilename, mdlFileFormat::GetField(r, QStringLiteral("original filename"), QString()));
        set(ItemList::colFileSize, QLocale().toString(info.size / 1000 + 1) + QStringLiteral(" KB"));
        cells.fileDate = QDateTime::fromMSecsSinceEpoch(info.modifiedMs);
        set(ItemList::colFileDate, ItemList::FileDateText(cells.fileDate));
        set(ItemList::colSort, QString::number(row));
        set(ItemList::colItemThumbnail, mdlFileFormat::GetField(r, QStringLiteral("item thumbnail"), QString()));
        // No thumbnail yet. The tag is replaced below only if a thumbnail file is really there.
        cells.tag = -1;
        set(ItemList::colIcon, mdlRaredo::ItemTypeName(path));

        QString thumbnail;
        // A picture gets a thumbnail of its own beside it. Other items can only borrow one through
        // the reference stored in their record, and that may be empty.
        if (mdlKNVL::GetFileClass(fileName) == mdlKNVL::FileClass::Picture) {
            mdlRaredo::CreateThumbnail(&m_host, path, title, true, -50, -50);
            thumbnail = ItemFiles::SmallThumb(folderPath, fileName);
        } else {
            thumbnail = ReferencedThumbnail(lstFiles.Cell(row, ItemList::colItemThumbnail));
        }
        // An empty path fails the length test, so the disk is not asked about it. The tag takes
        // the value Append returns, which later finds the picture in Thumbnails.
        if (thumbnail.size() > 5 && mdlKNVL::FileExists(thumbnail))
            lstFiles.MutableRow(row).tag = Thumbnails.Append(thumbnail);

        lstFiles.MutableRow(row).cells[ItemList::colAutoplaySound - 1]
            = HasNarration(folderPath, fileName) ? QStringLiteral("play") : QString();
        // Tells LoadItems that this file is listed, so it is not added a second time as
        // unexpected.
        ListedFileKeys.insert(fileName.toUpper());
        if (lstFiles.Redraw())
            lstFiles.SetRowTag(row, lstFiles.RowTag(row)); // tells the views once the row is whole
    } catch (const std::exception& e) {
        const StepError f = FromException(e);
        cv::ReportError(QStringLiteral("AddItemToList"), f.number, f.description, QString(), false);
    }
    return row;
}

// "FILES00000003\scan.jpg" becomes the small thumbnail of scan.jpg in that folder. An empty result
// means the reference has the wrong form. Whether the file exists is left for the caller to check.
QString ProjectStore::ReferencedThumbnail(const QString& reference) const
{
    // Only "FILES########\name" of this project: nothing outside its FILES
    // folders is read.
    const QString trimmed = reference.trimmed();
    QString key;
    QString name;
    if (trimmed.size() <= 5 || !IsThumbnailReference(trimmed, key, name))
        return QString();
    return ItemFiles::SmallThumb(FolderPath + key + QLatin1Char('/'), name);
}

void ProjectStore::CheckIfNoItems()
{
    m_host.ShowNoItems(lstFiles.RowCount() == 0);
    m_host.SetItemCount(mdlKNVL::ItemCountText(lstFiles.RowCount()));
}

void ProjectStore::SelectNoItems()
{
    // Rows are numbered from 1, so cell 0, 0 belongs to no item. A grid that refuses it is left as
    // it is.
    try {
        lstFiles.SetCurrentCell(0, 0);
    } catch (...) {
    }
}

// Brings a row in line with its stored reference: the tag, the entry in Thumbnails and the row
// height.
void ProjectStore::UpdateItemThumbnail(int row)
{
    if (row < 1 || row > lstFiles.RowCount())
        return;
    const QString path = ReferencedThumbnail(lstFiles.Cell(row, ItemList::colItemThumbnail));
    const bool found = !path.isEmpty() && mdlKNVL::FileExists(path);
    if (found) {
        // A row without a picture gets a new entry. One that has an entry keeps its tag and only
        // the picture behind it changes, so the tags of other rows stay valid.
        if (lstFiles.RowTag(row) == -1)
            lstFiles.SetRowTag(row, Thumbnails.Append(path));
        else
            Thumbnails.Replace(lstFiles.RowTag(row), path);
    } else {
        // Only the row's link is dropped. The entry stays in Thumbnails, so no other tag shifts.
        lstFiles.SetRowTag(row, -1);
    }
    lstFiles.SetRowHeight(row, ShowThumbnails && lstFiles.RowTag(row) != -1 ? ItemList::ThumbnailRowHeight
                                                                            : ItemList::DefaultRowHeight);
}

// Reads ShowThumbnails without changing it, so LoadItems can call this just to apply the present
// setting. Only rows that have a thumbnail grow taller.
void ProjectStore::chkThumbnails_Click()
{
    lstFiles.SetColumnVisible(ItemList::colThumb, ShowThumbnails);
    for (int row = 1; row <= lstFiles.RowCount(); ++row)
        lstFiles.SetRowHeight(row, ShowThumbnails && lstFiles.RowTag(row) != -1 ? ItemList::ThumbnailRowHeight
                                                                                : ItemList::DefaultRowHeight);
}
