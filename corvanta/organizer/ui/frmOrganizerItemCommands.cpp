// The organizer's item commands: opening, renaming, rotating, shrinking,
// copying to the clipboard, converting sounds, and adding items from the file
// chooser, the clipboard, the sound library and an audio CD.
#include "frmOrganizer.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileChooser.h"
#include "ImageControl.h"
#include "ItemGridView.h"
#include "Module1.h"
#include "Module3.h"
#include "OrganizerPeers.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "ScanOptionsDialog.h"
#include "Scanner.h"
#include "SoundSourceWindows.h"
#include "cClipFiles.h"
#include "mdlGeneralTheme.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// An image operation that did not answer 0 ends the procedure.
void Lead(int status)
{
    // Zero means the image call succeeded. Any other answer becomes an exception that carries the
    // number, so the caller's remaining steps are skipped: a picture that failed to load or rotate
    // is not written back over its file.
    if (status != 0)
        throw cv::RaisedError(status, QStringLiteral("Lead"),
            QStringLiteral("The picture could not be changed (image error %1).").arg(status));
}

// PNG keeps its quality factor 2; every other format 10.
int SaveQualityForFormat(int format) { return format == cv::ImgFormatPng ? 2 : 10; }

// The picture resized to fit inside maxWidth x maxHeight, proportions kept.
int LoadPictureToFit(cv::ImageControl& lead, const QString& file, int maxWidth, int maxHeight)
{
    // The dimensions must be known before the scale can be worked out. A failure is handed back as
    // a status and not thrown, so the caller wraps this function in Lead like a plain image call.
    const int status = lead.ReadFileInfo(file);
    if (status != 0)
        return status;
    const double w = lead.FileInfoWidth();
    const double h = lead.FileInfoHeight();
    // The smaller of the two ratios wins so that both sides fit, and the 1.0 stops a small picture
    // from being enlarged. A 4000x1000 picture in a 1000x600 box gives min(1, 0.25, 0.6) = 0.25,
    // and so 1000x250.
    const double scale = std::min({1.0, maxWidth / w, maxHeight / h});
    // Both sides are cut down to whole pixels but held at one or more, because a very thin picture
    // could reach zero. At scale 0.25 a height of 2 becomes 0.5, is cut to 0 and is lifted to 1.
    return lead.LoadImageFileAtSize(file, std::max(1, static_cast<int>(w * scale)),
        std::max(1, static_cast<int>(h * scale)), cv::ImgResizeBicubic, 32);
}

} // namespace

// Asks the designer on each call and keeps no copy here, so the commands that test it follow a
// change of mode at once.
bool frmOrganizer::SelectionMode() const { return OrganizerPeers::Designer().ButtonFunctionSelectionMode(); }

// --- Opening ------------------------------------------------------------------------

void frmOrganizer::mnuOpenItem_Click()
{
    if (SelectionMode())
        return;
    RunGuarded(QStringLiteral("mnuOpenItem_Click"), [&] {
        // Every selected row is opened, not just the current one; with no selection the loop does
        // nothing.
        for (int r : m_store->lstFiles.SelectedRows())
            mdlKNVL::OpenDocument(ItemPath(r), false, QStringLiteral("open"));
    });
}

// Runs the same walk over the selected rows as mnuOpenItem_Click; the second argument to
// OpenDocument, true here and false there, is the one difference.
void frmOrganizer::mnuOpenWith_Click()
{
    if (SelectionMode())
        return;
    RunGuarded(QStringLiteral("mnuOpenWith_Click"), [&] {
        for (int r : m_store->lstFiles.SelectedRows())
            mdlKNVL::OpenDocument(ItemPath(r), true, QStringLiteral("open"));
    });
}

// --- Title, selection, deleting and details -----------------------------------------

void frmOrganizer::mnuRenamePicture_Click()
{
    if (SelectionMode())
        return;
    RunGuarded(QStringLiteral("mnuRenamePicture_Click"), [&] {
        ItemList& list = m_store->lstFiles;
        const int row = list.CurRow();
        // The current row counts from 1, so zero or a number past the end means there is no row to
        // rename.
        if (row < 1 || row > list.RowCount())
            return;
        // The list is the source and the grid follows it: the title cell is made current in the
        // list first, then the grid is synchronised, and after that the editor is opened in the
        // grid.
        list.SetCurrentCell(row, ItemList::colTitle);
        SyncGridFromList();
        lstFiles->setFocus();
        // The grid model counts from 0 while the list counts from 1, hence both subtractions: list
        // row 3 is model row 2.
        lstFiles->edit(m_gridModel->index(row - 1, ItemList::colTitle - 1));
    });
}

void frmOrganizer::mnuSelectAll_Click()
{
    if (SelectionMode())
        return;
    ItemList& list = m_store->lstFiles;
    // The selection is made in the list's own rows and then carried to the grid in one
    // synchronisation after the loop. The command states are refreshed last, when the new
    // selection is in place.
    for (int r = 1; r <= list.RowCount(); ++r)
        list.SetRowSelected(r, true);
    SyncGridFromList();
    CheckListEnables();
}

void frmOrganizer::mnuRemovePicture_Click()
{
    if (SelectionMode())
        return;
    // Deleting belongs to the store's own remove command; this menu entry adds just the selection
    // mode test.
    OrganizerPeers::Store().cmdRemoveItem_Click();
}

void frmOrganizer::mnuDetails_Click()
{
    if (SelectionMode())
        return;
    cmdDetails_Click();
}

// --- The clipboard ------------------------------------------------------------------

void frmOrganizer::mnuCopyPicture_Click()
{
    if (SelectionMode())
        return;
    const ItemList& list = m_store->lstFiles;
    // Without a current cell nothing is copied, even if rows are selected. Past this test the
    // current cell no longer matters: the paths come from the selected rows, in list order.
    if (list.CurRow() < 1 || list.CurCol() < 1)
        return;
    QStringList paths;
    for (int r = 1; r <= list.RowCount(); ++r)
        if (list.IsRowSelected(r))
            paths << ItemPath(r);
    // A failed copy (no clipboard) shows nothing.
    Module1::CopyFilesToClipboard(paths);
}

void frmOrganizer::mnuPastePictures_Click()
{
    if (SelectionMode())
        return;
    // Takes either a picture or files from the clipboard. A picture is first written to a file,
    // because the store adds items by path; files are handed over as a list of names.
    RunGuarded(QStringLiteral("mnuPastePictures"), [&] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // An image comes before files: when the clipboard offers both, the image is pasted and the
        // file list is not looked at.
        if (data && data->hasImage()) {
            const QImage image = qvariant_cast<QImage>(data->imageData());
            // The clipboard may announce an image that cannot be converted to a QImage. The paste
            // then ends here and does not fall back to the files.
            if (image.isNull())
                return;
            cv::ImageControl work;
            if (work.SetImageAsPicture(image) != 0)
                return;
            // The name is fixed, so each pasted picture is written to this same path before it is
            // added.
            const QString file = Module3::GetDataFolder(1) + QStringLiteral("Screen Capture.jpg");
            // The last two arguments are the bits per pixel and the quality factor, as in
            // RotatePicture. Captures pass 2 directly, where SaveQualityForFormat would give 10
            // for a JPEG.
            if (work.SaveImageFile(file, cv::ImgFormatJpeg, 24, 2) != 0)
                return;
            // The picture is on disk by now, so the control gets an empty bitmap in its place
            // before the store works with the file.
            work.SetImageHandle(cv::ImageBitmap());
            m_store->AddItem(file, QString(), QString(), false);
            return;
        }
        cClipFiles clip;
        // The null test must stay first, as the clipboard may have no data to pass to
        // GetFilesFrom.
        if (!data || !clip.GetFilesFrom(data)) {
            clip.Clear();
            return;
        }
        QStringList files;
        for (const cFileInfo& f : clip)
            files << f.Name();
        m_store->AddItems(files);
    });
}

// --- Pictures -------------------------------------------------------------------------

void frmOrganizer::mnuRotatePic_Click(int index)
{
    // Picks an angle for the menu index and applies it to each selected row. Cases 0 and 1 turn by
    // the same amount in opposite directions, and case 2 by twice that amount; the number goes to
    // RotateImage unchanged.
    int angle = 0;
    switch (index) {
    case 0: angle = 9000; break;
    case 1: angle = -9000; break;
    case 2: angle = 18000; break;
    default:
        // An index outside 0 to 2 rotates nothing and points the user to the details window
        // instead.
        cv::ShowMessage(QStringLiteral("For more image-editing options, go into this picture's details."),
            cv::PromptIcon::Information);
        return;
    }
    const ItemList& list = m_store->lstFiles;
    for (int r = 1; r <= list.RowCount(); ++r)
        if (list.IsRowSelected(r))
            RotatePicture(r, angle);
    // RotatePicture puts up the wait message but does not take it down, on any of its ways out.
    // Hiding it once here keeps it on screen between pictures and also covers rows that ended
    // early.
    HideWait();
}

void frmOrganizer::mnuMaxSize_Click()
{
    const ItemList& list = m_store->lstFiles;
    // Rows are handled one at a time, each inside ApplyMaxSize's own guarded block. As with
    // rotating, the wait message is left to this method to hide.
    for (int r = 1; r <= list.RowCount(); ++r)
        if (list.IsRowSelected(r))
            ApplyMaxSize(r);
    HideWait();
}

void frmOrganizer::RotatePicture(int row, int degrees)
{
    RunGuarded(QStringLiteral("RotatePicture"), [&] {
        const ItemList& list = m_store->lstFiles;
        if (row < 1 || row > list.RowCount())
            return;
        const QString path = ItemPath(row);
        // The selection may mix sounds, documents and pictures; rows of another class are passed
        // over without a message.
        if (mdlKNVL::GetFileClass(path) != mdlKNVL::FileClass::Picture)
            return;
        ShowWait(QStringLiteral("Rotating ") + list.Cell(row, ItemList::colTitle) + QStringLiteral("..."),
            mdlRaredo::NoProgress, mdlRaredo::NoProgress);
        cv::ImageControl lead;
        // Depth and format are taken from the file before loading, so that the rotated picture is
        // saved as the kind of file it was.
        Lead(lead.ReadFileInfo(path));
        const int bits = lead.FileInfoBitsPerPixel();
        const int format = lead.FileInfoFormat();
        Lead(lead.LoadImageFile(path, 0));
        // The read-only mark has to be gone before the save further down writes to the same path.
        // It is cleared after a successful load, so an unreadable picture keeps its mark.
        mdlKNVL::ClearReadOnly(path);
        Lead(lead.RotateImage(degrees, cv::ImgRotateResize, 0));
        // The file is replaced whole, or not at all.
        Lead(lead.SaveImageFile(path, format, bits, SaveQualityForFormat(format)));
        lead.SetImageHandle(cv::ImageBitmap());
        // The store's timer handler is called directly, so the check for changed items runs now
        // and does not wait for the next tick.
        m_store->tmrCheckForItemUpdates_Timer();
    });
}

void frmOrganizer::ApplyMaxSize(int row)
{
    RunGuarded(QStringLiteral("ApplyMaxSize"), [&] {
        const int maxW = Preferences.PictureMaxWidth;
        const int maxH = Preferences.PictureMaxHeight;
        // A limit under 10 in either direction counts as no usable maximum, and the file is left
        // as it is.
        if (maxW < 10 || maxH < 10)
            return;
        const ItemList& list = m_store->lstFiles;
        if (row < 1 || row > list.RowCount())
            return;
        const QString path = ItemPath(row);
        if (mdlKNVL::GetFileClass(path) != mdlKNVL::FileClass::Picture)
            return;
        ShowWait(QStringLiteral("Applying maximum size (%1x%2) to ").arg(maxW).arg(maxH)
                + list.Cell(row, ItemList::colTitle) + QStringLiteral("..."),
            mdlRaredo::NoProgress, mdlRaredo::NoProgress);
        cv::ImageControl lead;
        Lead(lead.ReadFileInfo(path));
        // A picture that already fits is not saved again, which spares it another round of
        // compression. With a limit of 1024x768, a 1024x768 picture is left alone while a 1025x700
        // one goes on. The wait message is already up; mnuMaxSize_Click hides it.
        if (lead.FileInfoWidth() <= maxW && lead.FileInfoHeight() <= maxH)
            return;
        // The file's own depth and format are noted before the resized load, which asks for 32
        // bits. The save then uses the noted values, so the file keeps its depth and format.
        const int bits = lead.FileInfoBitsPerPixel();
        const int format = lead.FileInfoFormat();
        // The resized picture replaces the original under the same path, so the larger version is
        // gone afterwards. A failed load throws here, before the file is touched.
        Lead(LoadPictureToFit(lead, path, maxW, maxH));
        mdlKNVL::ClearReadOnly(path);
        Lead(lead.SaveImageFile(path, format, bits, SaveQualityForFormat(format)));
        lead.SetImageHandle(cv::ImageBitmap());
    });
}

// --- Sounds -----------------------------------------------------------------------------

void frmOrganizer::cmdConvertToWMA_Click()
{
    // Converts the selected sounds one by one. For each row the list entry is renamed, the old
    // file removed and the narration renamed to match, in an order that keeps the saved list
    // pointing at an existing file.
    RunGuarded(QStringLiteral("cmdConvertToWav_Click"), [&] {
        ItemList& list = m_store->lstFiles;
        const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
        for (int r = 1; r <= list.RowCount(); ++r) {
            if (!list.IsRowSelected(r))
                continue;
            const QString oldName = list.Cell(r, ItemList::colFilename);
            // The name is joined to the folder and the result may be deleted further down, so a
            // name that is not bare is skipped: it could lead outside the project folder.
            if (!cv::fs::IsBareName(oldName))
                continue;
            const QString path = folder + oldName;
            // The extension is raised to capitals first, so "mp3" and "Mp3" are caught as well.
            if (mdlKNVL::GetExtension(oldName).toUpper() == QLatin1String("MP3")) {
                const QString text = QStringLiteral("Because of royalty reasons, ") + mdlGeneralTheme::ProgramTitle()
                    + QStringLiteral(" currently cannot directly read or convert mp3 files.\n\n"
                                     "Other software can convert MP3 to Ogg-Vorbis for you.");
                const QString page = mdlSettings::GetStringSetting(QStringLiteral("MP3 Converter Page"), QString()).trimmed();
                const QUrl address(page);
                // The page comes from the settings and is later passed to RunFile, which could
                // start something other than a web page. Only http and https addresses are
                // offered; with anything else the plain message is shown.
                const bool web = address.isValid()
                    && (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
                if (!web) {
                    cv::ShowMessage(text, cv::PromptIcon::Information);
                } else if (cv::Ask(text + QStringLiteral("  Would you like to visit its web site?"),
                               cv::PromptButtons::YesNo, cv::PromptIcon::Information)
                    == cv::PromptAnswer::Yes) {
                    mdlKNVL::RunFile(address.toString());
                }
                // One MP3 ends the whole run, so the message appears once. Rows converted before
                // it stay converted, and selected rows after it are not reached.
                break;
            }
            OrganizerPeers::SoundConverter& converter = OrganizerPeers::Converter();
            // Recording format 0 means OGG; every other value gives WAV.
            const QString result = Preferences.AudioRecordingFormat == 0 ? converter.ConvertToOGG(path)
                                                                         : converter.ConvertToWAV(path);
            // Both "none" and an empty answer mean that no new file came out, so the row and its
            // file stay as they were.
            if (result == QLatin1String("none") || result.isEmpty())
                continue;
            const QString newName = mdlKNVL::GetFileNamePart(result);
            // The new name is stored and saved before the old file is removed. If the work stops
            // in between, the list names the converted file and not one that has been deleted.
            list.SetCell(r, ItemList::colFilename, newName);
            m_store->SaveItems();
            // Exactly the old name goes, should the converter have left it.
            if (newName != oldName && QFileInfo(path).isFile()) {
                mdlKNVL::ClearReadOnly(path);
                QFile::remove(path);
            }
            // The narration follows its item.
            QDir sounds(folder + QStringLiteral("Sounds"));
            if (sounds.exists()) {
                for (const QString& n : sounds.entryList(QDir::Files, QDir::Name)) {
                    // A narration is the item's full file name, a dot and one extension. For
                    // "song.wav", the file "song.wav.ogg" matches, while "song.wav.old.ogg" has a
                    // further dot after position 9 and is refused, as it belongs to another name.
                    if (!n.startsWith(oldName + QLatin1Char('.'), Qt::CaseInsensitive)
                        || n.indexOf(QLatin1Char('.'), oldName.size() + 1) >= 0)
                        continue;
                    // Skips the old name and its dot: for "song.wav" that is 9 characters, which
                    // leaves "ogg". If the item is now "song.ogg", its narration becomes
                    // "song.ogg.ogg".
                    const QString extension = n.mid(oldName.size() + 1);
                    sounds.rename(n, newName + QLatin1Char('.') + extension);
                    // The search stops at the first match in name order, so one narration is
                    // renamed for each item.
                    break;
                }
            }
            // The type column is derived from the new name and needs a second save, because the
            // first was done before the old file was removed.
            list.SetCell(r, ItemList::colType, mdlKNVL::GetExtension(newName).toLower());
            m_store->SaveItems();
        }
        // The current row may now name a different file of a different class, so the preview is
        // filled again. This also runs after the MP3 message has ended the loop.
        lstFiles_CurCellChange();
    });
}

// --- Adding -------------------------------------------------------------------------------

void frmOrganizer::mnuAddItem_Click()
{
    // Sound stops before the mode is tested, so it falls silent even when selection mode then
    // refuses the command.
    StopSound();
    if (SelectionMode())
        return;
    RunGuarded(QStringLiteral("mnuAddItem_Click"), [&] {
        const QStringList files
            = cv::CurrentFileChooser().ChooseOpenFiles(this, QStringLiteral("Select File(s) to Add"), QString());
        m_store->AddItems(files);
    });
    CheckListEnables();
}

// Takes the same path as adding any item; the chooser is not narrowed to sounds.
void frmOrganizer::mnuAddSoundFromFile_Click() { mnuAddItem_Click(); }

void frmOrganizer::mnuAddFromSoundLibrary_Click()
{
    StopSound();
    RunGuarded(QStringLiteral("mnuAddFromSoundLibrary_Click"), [&] {
        const QString file = CurrentSoundSourceWindows().ChooseFromSoundLibrary(this);
        // An empty name or a file that does not exist leaves the list unchanged.
        if (file.isEmpty() || !mdlKNVL::FileExists(file))
            return;
        m_store->AddItem(file, QString(), QString(), false);
    });
}

void frmOrganizer::mnuAddSoundGrabTrack_Click()
{
    StopSound();
    RunGuarded(QStringLiteral("mnuAddSoundGrabTrack_Click"), [&] {
        const SoundSourceWindows::Grab grab = GrabTrackFromCD(this);
        // A grabbed track brings its own title and description, where the sound library passes
        // empty ones. Nothing is added unless the grab reports that it is done.
        if (grab.done)
            m_store->AddItem(grab.file, grab.title, grab.description, false);
    });
}

void frmOrganizer::mnuImportFolder_Click()
{
    // The store's program folder is used when it is set, otherwise the running program's own
    // directory. Qt returns that directory without a closing slash, so one is added before the
    // name.
    const QString program = (m_store->ProgramFolderPath.isEmpty()
            ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
            : m_store->ProgramFolderPath)
        + QStringLiteral("Pull Folder");
    // The helper is looked for first, so that a missing one gives a clear message and pullFolder
    // is not called.
    if (!mdlKNVL::FileExists(program)) {
        cv::ShowMessage(QStringLiteral("The Folder Import program could not be found."), cv::PromptIcon::Exclamation);
        return;
    }
    m_store->pullFolder(QStringLiteral("(root)"), QString());
}

// --- Scanning --------------------------------------------------------------------------

void frmOrganizer::mnuScanImage_Click()
{
    if (SelectionMode())
        return;
    StopSound();
    RunGuarded(QStringLiteral("mnuScanImage_Click"), [&] {
        // The scanner object is made on first use and kept in the form for later scans; its
        // session is started anew on each call.
        if (!m_scanner)
            m_scanner = cv::NewScanner();
        if (!m_scanner->Start()) {
            cv::ShowMessage(QStringLiteral("Scanning not enabled."), cv::PromptIcon::Exclamation);
            return;
        }
        const QStringList sources = m_scanner->Sources();
        QString chosen;
        // A single source is used whatever the settings say. With several, the one saved in the
        // settings must match by name exactly. No source or no match leaves the choice empty,
        // which leads to the settings window.
        if (sources.size() == 1)
            chosen = sources.front();
        else
            for (const QString& s : sources)
                if (s == Preferences.TwainName)
                    chosen = s;
        if (chosen.isEmpty()) {
            // The settings look for the scanners themselves: our session
            // ends while they show.
            m_scanner->Close();
            ShowOrganizerSettings(this, QStringLiteral("Scanning (TWAIN)"));
            // The session was closed for the settings window, so it has to be started again before
            // the sources can be read.
            if (!m_scanner->Start()) {
                cv::ShowMessage(QStringLiteral("Scanning not enabled."), cv::PromptIcon::Exclamation);
                return;
            }
            // The current source: the first one stands for it.
            chosen = m_scanner->Sources().value(0);
        }
        // The list may still be empty, in which case value(0) gave an empty name. That ends up as
        // a null device, just like a source that failed to open, and both get the same message.
        std::unique_ptr<cv::ScanDevice> device = chosen.isEmpty() ? nullptr : m_scanner->Open(chosen);
        if (!device) {
            cv::ShowMessage(QStringLiteral("Couldn't scan image."), cv::PromptIcon::Exclamation);
            return;
        }
        // The options window appears only if the settings ask for it. Leaving it without agreeing
        // ends the command silently, and the device is released as the pointer goes out of scope.
        if (Preferences.TwainShowBox && !ShowScanOptions(this, *device))
            return;
        // Acquire hands the pages over through this callback. The page handler catches standard
        // exceptions itself, so they do not travel back through the scanner's code.
        const int result = device->Acquire([this](const QImage& page) { RasterTwain_AcquirePageEvent(page); });
        if (result != 0)
            cv::ShowMessage(QStringLiteral("Couldn't scan image."), cv::PromptIcon::Exclamation);
    });
}

void frmOrganizer::RasterTwain_AcquirePageEvent(const QImage& page)
{
    bool saveFailed = false;
    try {
        cv::ImageControl work;
        // All pages share this one path, so each is added from within its own callback. Adding
        // them after the scan would find just the last page there.
        const QString file = Module3::GetDataFolder(1) + QStringLiteral("Scan.jpg");
        if (work.SetImageAsPicture(page) != 0 || work.SaveImageFile(file, cv::ImgFormatJpeg, 24, 2) != 0) {
            // Set ahead of the message, so that an exception raised while showing it is still told
            // as a failed save and not as a general error.
            saveFailed = true;
            cv::ShowMessage(QStringLiteral("Error saving scan"), cv::PromptIcon::Exclamation);
            return;
        }
        work.SetImageHandle(cv::ImageBitmap());
        m_store->AddItem(file, QString(), QString(), false);
    } catch (const std::exception& e) {
        if (saveFailed)
            cv::ShowMessage(QStringLiteral("Error saving scan"), cv::PromptIcon::Exclamation);
        else
            cv::ReportError(QStringLiteral("RasterTwain_AcquirePageEvent"), cv::ErrInvalidProcedureCall,
                QString::fromUtf8(e.what()));
    }
}

// --- Slideshows ----------------------------------------------------------------------

bool frmOrganizer::AddThisFolderToSlideshow(const QString& theFolder, bool allTypes, bool onlyIfDoesntExist)
{
    // Reads a folder's saved item list and adds its matching pictures and sounds to the slideshow.
    // The result tells the caller whether anything was added. The wait message is left on screen,
    // because callers may go through many folders; they hide it at the end.
    bool added = false;
    try {
        if (m_store->tvFolders.Count() == 0 || !cv::fs::IsFolderKey(theFolder))
            return false;
        // The folder's item list, not the grid.
        const QString file = m_store->FolderPath + theFolder + QStringLiteral("/Items.knvl");
        if (!mdlKNVL::FileExists(file))
            return false;
        OrganizerPeers::SlideshowEditor& editor = OrganizerPeers::Slideshow();
        // With allTypes off, the list currently chosen in the editor decides: 0 lets pictures
        // through and 1 lets sounds through. With allTypes on, the value is ignored and both kinds
        // are taken.
        const int list = editor.SelectedItemType();
        struct Item {
            QString fileName;
            QString title;
        };
        // The items are gathered first and added afterwards, so reading the file is finished
        // before the loop below starts to process events.
        std::vector<Item> items;
        mdlFileFormat::ForEachObjectInFile(file, [&](const QString&, QStringView body) {
            const auto record = mdlFileFormat::ParseRecord(body);
            items.push_back({mdlFileFormat::GetField(record, QStringLiteral("filename"), QString()),
                mdlFileFormat::GetField(record, QStringLiteral("title"), QString())});
        });
        for (const Item& item : items) {
            const mdlKNVL::FileClass kind = mdlKNVL::GetFileClass(item.fileName);
            const bool picture = kind == mdlKNVL::FileClass::Picture && (allTypes || list == 0);
            const bool sound = kind == mdlKNVL::FileClass::NativeSound && (allTypes || list == 1);
            if ((!picture && !sound) || !cv::fs::IsBareName(item.fileName))
                continue;
            // The slideshow refers to items with a backslash after the folder key, unlike the
            // slash used for the path on disk. Holds has to be asked with the same form that is
            // added, or duplicates would not be recognised.
            const QString reference = theFolder + QLatin1Char('\\') + item.fileName;
            if (onlyIfDoesntExist && editor.Holds(reference))
                continue;
            ShowWait(QStringLiteral("Adding ") + item.title + QStringLiteral(" to slideshow..."), mdlRaredo::NoProgress,
                mdlRaredo::NoProgress);
            // Lets the wait message repaint during a long run. Other pending events are handled
            // here as well, so tree nodes held by callers should not be relied on afterwards.
            QCoreApplication::processEvents();
            if (picture)
                AddSlide(editor, reference, item.title);
            else
                editor.AddSoundToSlideshow(reference, item.title, -1, -1);
            added = true;
        }
        // The slideshow is marked as changed once per folder, and not at all if every item was
        // skipped.
        if (added)
            editor.MarkChanged();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("AddThisFolderToSlideshow"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    return added;
}

void frmOrganizer::AddEverythingToSlideshow(bool onlyIfDoesntExist)
{
    bool added = false;
    for (const FolderNode* node : m_store->tvFolders.PreOrder())
        added = AddThisFolderToSlideshow(node->Key, false, onlyIfDoesntExist) || added;
    HideWait();
    if (!added)
        cv::ShowMessage(QStringLiteral("Nothing found in project to add to slideshow."), cv::PromptIcon::Exclamation);
}

void frmOrganizer::mnuAddFolderSlide_Click()
{
    bool subfolders = false;
    try {
        // Adds the selected folder, and its subfolders if the user agrees, taking both pictures
        // and sounds whichever list the editor shows.
        const FolderNode* node = m_store->tvFolders.Selected();
        if (!node) {
            HideWait();
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back on every way out of the try block, exceptions
        // included. On an exception this happens before the handler below reports the error.
        const struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        // The question is asked only where there are subfolders; otherwise the answer stays no.
        if (!node->Children.empty())
            subfolders = cv::Ask(QStringLiteral("Add subfolders as well?"), cv::PromptButtons::YesNo,
                             cv::PromptIcon::Question)
                == cv::PromptAnswer::Yes;
        // Copied out of the node, because adding a folder processes events and the node pointer is
        // not used after that.
        const QString key = node->Key;
        bool added = AddThisFolderToSlideshow(key, true);
        if (subfolders) {
            // The tree's nodes in the order they were added.
            for (int i = 1; i <= m_store->tvFolders.Count(); ++i) {
                const FolderNode* below = m_store->tvFolders.Node(i);
                // The walk covers the whole tree and picks out the nodes below the chosen folder.
                // The count and each node are fetched afresh on every pass, and a missing node is
                // skipped.
                if (below && m_store->tvFolders.IsNodeBelow(below->Key, key))
                    added = AddThisFolderToSlideshow(below->Key, true) || added;
            }
        }
        if (!added)
            cv::ShowMessage(QStringLiteral("Nothing found in ")
                    + (subfolders ? QStringLiteral("these folders") : QStringLiteral("this folder"))
                    + QStringLiteral(" to add to slideshow."),
                cv::PromptIcon::Exclamation);
        HideWait();
        if (added) {
            EditorState::SlideshowEditorOpen = true;
            OrganizerPeers::Slideshow().Show();
        }
    } catch (const std::exception& e) {
        HideWait();
        cv::ReportError(QStringLiteral("mnuAddFolderSlide"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}
