/*
 * Sends the current list row to one of three editors, chosen by the class of its file, after
 * pointing the sound panel at the item's narration. Only the picture branch changes cells here;
 * the other two set the shared EditorState before they open their editor. The list is saved and
 * the menus refreshed at the end, which the early returns skip.
 */
#include "ProjectStore.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ItemFiles.h"
#include "RaisedError.h"
#include "mdlKNVL.h"

// Details: the current item goes to the editor of its kind. A picture comes
// back at once from the modal picture editor; the slideshow editor and the
// item editor are modeless and write the row back themselves.

void ProjectStore::ShowItemDetails()
{
    // Reported as lognum when something throws. 103 to 109 belong to the slideshow branch, 4, 401
    // to 404 and 7 to 9 to the item editor, and the picture branch stays at 3, so the number tells
    // which way the call went.
    int step = 0;
    try {
        // Rows count from 1, so a current row of 0, as in an empty list, ends here.
        const int row = lstFiles.CurRow();
        if (row < 1 || row > lstFiles.RowCount())
            return;
        step = 1;
        m_host.StopSound();
        step = 2;
        const QString fileName = lstFiles.Cell(row, ItemList::colFilename);
        if (!cv::fs::IsFolderKey(CurrentFolderPath) || !cv::fs::IsBareName(fileName))
            return;
        const QString folder = FolderPath + CurrentFolderPath + QLatin1Char('/');
        const QString path = folder + fileName;
        const mdlKNVL::FileClass kind = mdlKNVL::GetFileClass(fileName);
        step = 3;
        // Searches anew at each call, because the picture editor can change the narration in
        // between. The cell gets the word play or nothing, not a path.
        auto narration = [&] {
            return ItemFiles::FindNarration(folder, fileName).isEmpty() ? QString() : QStringLiteral("play");
        };
        if (kind == mdlKNVL::FileClass::Picture) {
            if (!PicEdit)
                return;
            const PictureDetails current {lstFiles.Cell(row, ItemList::colDescription),
                lstFiles.Cell(row, ItemList::colTitle), lstFiles.Cell(row, ItemList::colPicdate),
                lstFiles.Cell(row, ItemList::colFacelabels)};
            // Has to happen before EditPicture, which returns only after the modal editor has
            // closed.
            if (SoundPanel)
                SoundPanel->SetTarget(SoundPanelSeam::Host::PictureEditor, mdlKNVL::AutoPlaySoundFile(path, false));
            const std::optional<PictureDetails> edited = PicEdit->EditPicture(path, current, QString());
            if (!edited) {
                // The editor may have recorded or erased the narration.
                lstFiles.SetCell(row, ItemList::colAutoplaySound, narration());
                return;
            }
            tmrCheckForItemUpdates_Timer();
            lstFiles.SetCell(row, ItemList::colDescription, edited->caption);
            lstFiles.SetCell(row, ItemList::colTitle, edited->title);
            // The date is kept in two columns, and both have to be written for them to agree.
            lstFiles.SetCell(row, ItemList::colPicdate, edited->date);
            lstFiles.SetCell(row, ItemList::colPictureDate, edited->date);
            lstFiles.SetCell(row, ItemList::colFacelabels, edited->faces);
            lstFiles.SetCell(row, ItemList::colAutoplaySound, narration());
            // The cells were written directly, so the handler for the current cell is called by
            // hand.
            m_host.CurCellChange(lstFiles.CurRow(), lstFiles.CurCol());
        } else if (kind == mdlKNVL::FileClass::Slideshow) {
            step = 103;
            if (SoundPanel)
                SoundPanel->SetSoundFile(mdlKNVL::AutoPlaySoundFile(path, false));
            step = 104;
            const QString title = lstFiles.Cell(row, ItemList::colTitle);
            step = 105;
            // The shared state is filled in before OpenSlideshow, so the folder and file name are
            // in place when the editor starts.
            EditorState::SlideshowFolder = CurrentFolderPath;
            step = 106;
            EditorState::SlideshowFileName = fileName;
            step = 107;
            EditorState::SlideshowEditorOpen = true;
            step = 108;
            if (SlideshowEditor)
                SlideshowEditor->OpenSlideshow(CurrentFolderPath, fileName, title);
            step = 109;
        } else {
            step = 4;
            // The request holds three forms of the location. With FolderPath /p/, the key Trip and
            // the file a.pdf, itemPath is /p/Trip/a.pdf, soundDir is /p/Trip/ with its closing
            // slash, and folder is just Trip.
            ItemEditorRequest request;
            request.itemPath = path;
            step = 401;
            request.description = lstFiles.Cell(row, ItemList::colDescription);
            step = 402;
            request.title = lstFiles.Cell(row, ItemList::colTitle);
            step = 403;
            request.itemThumbnail = lstFiles.Cell(row, ItemList::colItemThumbnail);
            step = 404;
            request.soundDir = folder;
            if (SoundPanel) {
                SoundPanel->SetTarget(SoundPanelSeam::Host::ItemEditor, mdlKNVL::AutoPlaySoundFile(path, false));
                SoundPanel->CheckForFile(false, request.soundDir);
            }
            step = 7;
            request.folder = CurrentFolderPath;
            request.fileName = fileName;
            EditorState::ItemEditorOpen = true;
            step = 8;
            if (ItemEditor)
                ItemEditor->OpenItem(request);
            step = 9;
        }
        // The modeless editors may still be open at this point, so for them this saves the row as
        // it stood before editing.
        SaveItems();
        m_host.CheckListEnables();
        m_host.SetMenuVisibilities();
    } catch (const std::exception& e) {
        const auto* raised = dynamic_cast<const cv::RaisedError*>(&e);
        cv::ReportError(QStringLiteral("cmdDetails_Click"),
            raised ? static_cast<int>(raised->number()) : static_cast<int>(cv::ErrInvalidProcedureCall),
            raised ? raised->description() : QString::fromUtf8(e.what()), QStringLiteral("lognum: ") + QString::number(step),
            false);
    }
}
