// "Create Simple Viewer Slideshow": the shown folder's pictures as a web
// gallery (fitted pictures, square thumbnails, the description, the gallery
// page that shows them in any browser and the site page round it) in a
// "Simple" folder below a folder the user chooses.
#include "frmOrganizer.h"

#include "ErrorReport.h"
#include "FolderNode.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "ItemList.h"
#include "Module3.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "RichText.h"
#include "ProjectState.h"
#include "WebGallery.h"
#include "mdlFileFormat.h"
#include "mdlFolderSelect.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QGuiApplication>

#include <stdexcept>

namespace {

// Both JPEG saves in ExportPicture take this value, so full pictures and thumbnails change
// together.
constexpr int kJpegQuality = 5;

// Turns a nonzero status into a RaisedError, which the click handler catches and reports. A
// picture that loads but then can't be resized or saved therefore ends the whole export instead of
// being skipped.
void Check(int status, const QString& what)
{
    if (status != 0)
        throw cv::RaisedError(status, QStringLiteral("mnuSimpleViewer"), what);
}

// A stored caption or date of "(none)" is no text at all.
QString ShownText(const QString& stored)
{
    // Trimming comes first so that a "(none)" with blanks around it is also dropped; the
    // comparison itself is case-sensitive.
    const QString text = stored.trimmed();
    return text == QLatin1String("(none)") ? QString() : text;
}

// Looks for the marker file on disk at each call and keeps no result, so two calls during one
// export can give different answers.
bool SecondFormat()
{
    return mdlKNVL::FileExists(Module3::GetDataFolder(1) + QString::fromLatin1(WebGallery::kFormatMarker));
}

// One picture into the gallery's images and thumbs; false when the file is
// no picture the image component reads.
bool ExportPicture(const QString& source, const QString& gallery, const QString& fileName, int t, QSize& shown)
{
    cv::ImageControl picture;
    // This is the one failure that returns false, before anything has been written; the caller
    // then lists the item as skipped.
    if (picture.LoadImageFile(source, 32) != 0)
        return false;
    const QSize fitted = WebGallery::FittedSize(QSize(picture.ImageWidth(), picture.ImageHeight()));
    // A picture that already has the fitted size is saved without being resampled.
    if (fitted.width() != picture.ImageWidth() || fitted.height() != picture.ImageHeight())
        Check(picture.ResizeImage(fitted.width(), fitted.height(), cv::ImgResizeBicubic), source);
    // The full picture must be saved before the thumbnail steps, because they shrink this same
    // picture object in place.
    Check(picture.SaveImageFile(gallery + QStringLiteral("images/") + fileName, cv::ImgFormatJpeg, 24, kJpegQuality),
        fileName);
    shown = fitted;
    // The thumbnail is made from the fitted picture, not from the source size. The step's two
    // sides can differ, so each axis gets its own offset when the step is combined into the t by t
    // square.
    const QSize step = WebGallery::ThumbnailStep(fitted, t);
    Check(picture.ResizeImage(step.width(), step.height(), cv::ImgResizeBicubic), source);
    cv::ImageControl square;
    Check(square.CreateImage(t, t, 32), fileName);
    Check(square.CombineImages(WebGallery::ThumbnailOffset(t, step.width()), WebGallery::ThumbnailOffset(t, step.height()),
              step.width(), step.height(), picture.ImageHandle(), 0, 0, cv::kImgCombineCopy),
        fileName);
    Check(square.SaveImageFile(gallery + QStringLiteral("thumbs/") + fileName, cv::ImgFormatJpeg, 24, kJpegQuality),
        fileName);
    return true;
}

} // namespace

// Asks its questions first, then prepares the folders, exports the pictures row by row and writes
// the three text files last, since the description and the gallery page need the list of pictures
// that really were exported. Cancelling a question leaves existing gallery files untouched.
void frmOrganizer::mnuSimpleViewer_Click()
{
    const cv::PromptAnswer site = cv::Ask(
        QStringLiteral("Is this for the CV web site?"), cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
    if (site == cv::PromptAnswer::Cancel)
        return;
    WebGallery::Options options;
    options.webSite = site == cv::PromptAnswer::Yes;
    const int t = WebGallery::ThumbnailSize(SecondFormat());

    QString parent = mdlSettings::GetStringSetting(QString::fromLatin1(WebGallery::kFolderSetting), QString());
    // With no remembered folder the confirmation is skipped and browsing starts at once; with one,
    // Yes keeps it, No browses and Cancel stops.
    bool browse = parent.isEmpty();
    if (!browse) {
        const cv::PromptAnswer keep = cv::Ask(QStringLiteral("Export to \"") + parent + QStringLiteral("\"?"),
            cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
        if (keep == cv::PromptAnswer::Cancel)
            return;
        browse = keep == cv::PromptAnswer::No;
    }
    if (browse) {
        parent = mdlFolderSelect::BrowseForFolder(
            this, QStringLiteral("Please select the folder where you would like to add your \"simple\" folder."));
        if (parent.isEmpty())
            return;
    }
    // The later paths are built by plain concatenation, so parent has to end in a slash from here
    // on.
    if (!parent.endsWith(QLatin1Char('/')))
        parent += QLatin1Char('/');
    // Choosing a gallery folder itself means its parent.
    const QString galleryTail = QString::fromLatin1(WebGallery::kGalleryFolder) + QLatin1Char('/');
    if (parent.size() > galleryTail.size() && parent.endsWith(galleryTail, Qt::CaseInsensitive))
        parent.chop(galleryTail.size());
    if (!mdlKNVL::FolderExists(parent)) {
        cv::ShowMessage(QStringLiteral("Couldn't find ") + parent, cv::PromptIcon::Exclamation);
        return;
    }
    // Saved only after the folder was found to exist, so a missing one is not remembered.
    // Cancelling the next question still keeps this choice.
    mdlSettings::SaveStringSetting(QString::fromLatin1(WebGallery::kFolderSetting), parent);
    if (!options.webSite) {
        const cv::PromptAnswer session = cv::Ask(
            QStringLiteral("Is this a \"Your Session\" gallery?"), cv::PromptButtons::YesNoCancel, cv::PromptIcon::None);
        if (session == cv::PromptAnswer::Cancel)
            return;
        // Set only for galleries not meant for the web site; otherwise the text colour keeps the
        // default from Options.
        options.textColor = session == cv::PromptAnswer::Yes ? QStringLiteral("0x666666") : QStringLiteral("0xFFFFFF");
    }
    // The format is looked at again where the texts differ.
    options.secondFormat = SecondFormat();

    // Qt stacks override cursors, so each set needs exactly one restore. This flag tells the catch
    // blocks whether one is still outstanding.
    bool waitCursor = false;
    try {
        // An existing gallery folder is found whatever its capitals.
        QString gallery = cv::fs::ResolvePath(parent + QString::fromLatin1(WebGallery::kGalleryFolder));
        if (gallery.isEmpty())
            gallery = parent + QString::fromLatin1(WebGallery::kGalleryFolder);
        gallery += QLatin1Char('/');
        const QString shownGallery = gallery.chopped(1);
        const QStringList folders {gallery, gallery + QStringLiteral("images/"), gallery + QStringLiteral("thumbs/")};
        // Files in any of the three are written over.
        bool filesThere = false;
        for (const QString& folder : folders)
            filesThere = filesThere || mdlKNVL::FileExists(folder);
        // Asked only when files were found, and any answer but Yes leaves before a folder is made
        // or a file deleted.
        if (filesThere
            && cv::Ask(QStringLiteral("File(s) exist in folder \"") + shownGallery
                       + QStringLiteral("\".  This will overwrite everything.  Continue?"),
                   cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation)
                != cv::PromptAnswer::Yes)
            return;
        for (const QString& folder : folders) {
            if (!mdlKNVL::FolderExists(folder) && !mdlKNVL::MakeAllFolders(folder))
                throw cv::RaisedError(cv::ErrPathNotFound, QStringLiteral("mnuSimpleViewer"),
                    QStringLiteral("Could not make ") + folder);
        }
        // Runs after all three folders are known to exist, so a folder that can't be made raises
        // its error while the old files are still there.
        for (const QString& folder : folders)
            mdlKNVL::DeleteFiles(folder, QStringLiteral("*"));

        // Set after the last question, so that no prompt appears under the wait cursor.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor = true;
        QString description = WebGallery::DescriptionHead(options);
        QList<WebGallery::GalleryPicture> shown;
        QStringList skipped;
        const ItemList& list = m_store->lstFiles;
        const QString source = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
        // Rows count from 1, so the last one is RowCount itself.
        for (int row = 1; row <= list.RowCount(); ++row) {
            const QString fileName = list.Cell(row, ItemList::colFilename);
            const QString title = list.Cell(row, ItemList::colTitle);
            // Only a picture the image component reads joins the gallery; the
            // others are named at the end.
            QSize size;
            // The order matters: the name is tested before it is joined to the source and gallery
            // paths, and ExportPicture comes last because it writes files. The size is used only
            // when all three tests succeed.
            const bool picture = cv::fs::IsBareName(fileName)
                && mdlKNVL::GetFileClass(fileName) == mdlKNVL::FileClass::Picture
                && ExportPicture(source + fileName, gallery, fileName, t, size);
            if (!picture) {
                skipped << (title.isEmpty() ? fileName : title);
                continue;
            }
            // Description and page list are extended in the same pass, so both hold the same
            // pictures in the same order.
            description += WebGallery::DescriptionItem(options, fileName, title);
            shown.append({fileName, title, ShownText(cv::RichText::PlainText(list.Cell(row, ItemList::colDescription))),
                ShownText(list.Cell(row, ItemList::colPicdate)), size});
        }
        // Restored before the text files are saved, since a failing save shows its own report.
        // Clearing the flag keeps a later exception from restoring a second time.
        QGuiApplication::restoreOverrideCursor();
        waitCursor = false;
        description += WebGallery::DescriptionTail(options);
        // The writer reports its own failure.
        if (!mdlFileFormat::SaveFile(gallery + QStringLiteral("imageData.xml"), description))
            return;
        // Nothing may be selected, in which case the page gets an empty title.
        const FolderNode* folder = m_store->tvFolders.Selected();
        if (!mdlFileFormat::SaveFile(gallery + QString::fromLatin1(WebGallery::kGalleryPage),
                WebGallery::GalleryPage(options, folder ? folder->StoredTitle() : QString(), shown)))
            return;
        if (!mdlFileFormat::SaveFile(gallery + QStringLiteral("index.php"), WebGallery::IndexPage()))
            return;
        // Reached only when all three text files were saved; an earlier return drops this list.
        if (!skipped.isEmpty())
            cv::ShowMessage(QStringLiteral("These items are not pictures that can be read, so they were left out of "
                                           "the web gallery:\n\n")
                    + skipped.join(QLatin1Char('\n')),
                cv::PromptIcon::Information);
    } catch (const cv::RaisedError& e) {
        if (waitCursor)
            QGuiApplication::restoreOverrideCursor();
        cv::ReportError(QStringLiteral("mnuSimpleViewer"), static_cast<int>(e.number()), e.description());
    } catch (const std::exception& e) {
        if (waitCursor)
            QGuiApplication::restoreOverrideCursor();
        // A standard exception carries no error number, so a fixed one is reported with its text.
        cv::ReportError(QStringLiteral("mnuSimpleViewer"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}
