/*
 * Saves the edited page and exports it. SaveFrontPage repaints without grid and guide where
 * needed, writes Image.knvl into the working folder, then branches: a menu or disc label is
 * assembled in a hidden staging folder and swapped in by renaming, while an Image Designer picture
 * becomes a JPEG with a template and, when new, a record in Items.knvl. Helpers turn failed file
 * and image results into RaisedError, which SaveFrontPage reports before it restores the canvas.
 * The painter's last bitmap is shared state, so a paint has to come before the step that copies
 * it. The DVD check just reads button records and looks for movie files.
 */
#include "PageSaver.h"

#include "ErrorReport.h"
#include "FileChooser.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "PageTemplates.h"
#include "PageWriter.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"

#include <QFileInfo>

namespace cv::menu {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The raised text is "message: path", so the error report names the file or folder that failed.
[[noreturn]] void Raise(const cv::fs::Result& r)
{
    throw cv::RaisedError(r.errorNumber, QStringLiteral("SaveFrontPage"), r.message + QStringLiteral(": ") + r.path);
}

void Check(const cv::fs::Result& r)
{
    if (!r.ok)
        Raise(r);
}

void CheckImage(int status, const QString& file)
{
    if (status != 0)
        throw cv::RaisedError(status, QStringLiteral("SaveFrontPage"), cv::ImageStatusText(status) + QStringLiteral(": ") + file);
}

// StaleFiles is one text holding names between "~!~" marks. Searching with both marks matches
// whole names: "Over1.jpg" is not found inside "~!~ButtonOver1.jpg~!~". Upper and lower case count
// as equal.
bool Stale(const MenuPage& page, const QString& name)
{
    return page.StaleFiles.contains(QStringLiteral("~!~") + name + QStringLiteral("~!~"), Qt::CaseInsensitive);
}

QStringList FilesMatching(const QString& folder, const QString& pattern)
{
    QStringList out;
    const cv::fs::Listing listing = cv::fs::List(folder, pattern, cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries)
        if (e.kind == cv::fs::Kind::File && !e.isLink)
            out << e.name;
    return out;
}

// The page bitmap in a control of its own (the painter's stays as it is).
void PageCopy(const PagePainter& painter, cv::ImageControl& work)
{
    work.SetImageHandle(painter.PageBitmap().ImageHandle());
}

// Takes off one closing slash. QFileInfo::fileName needs that: for "/p/Menu/" it is empty, for
// "/p/Menu" it is "Menu".
QString Chopped(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

PageSaver::PageSaver(MenuPage& page, PageHost& host, PagePainter& painter)
    : m_page(page), m_host(host), m_painter(painter)
{
}

QString PageSaver::PageFolder(qint32 mode)
{
    switch (mode) {
    case ModePresentationMenu:
        return mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject);
    case ModeDvdMenu:
        return mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject);
    case ModeDiscLabel:
        return mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, CurrentProject);
    default:
        return QString();
    }
}

// Makes the painter's last bitmap fit to be saved. The canvas stays as painted for the save, with
// the buttons switched on if asked, so the caller has to set the hidden state back and repaint
// when this returns true.
bool PageSaver::PaintForSave(bool showButtons)
{
    const bool hidden = showButtons && m_painter.ButtonsHidden();
    if (!m_painter.GridShown() && !m_painter.GuideShown() && !hidden)
        return false;
    if (hidden)
        m_painter.SetButtonsHidden(false);
    m_painter.SetPaintingForSave(true);
    m_painter.StartPainting();
    m_painter.SetPaintingForSave(false);
    return true;
}

// Runs in a fixed order: paint, page file, then the page folder or the picture's folder. Both
// branches signal failure by exception, so the code after the catch blocks runs on success and
// failure alike and brings canvas and pointer back.
bool PageSaver::SaveFrontPage()
{
    const qint32 mode = m_page.DesignerMode;
    // Read before PaintForSave, which may switch hidden buttons on and so lose the state to go
    // back to.
    const bool buttonsHidden = m_painter.ButtonsHidden();
    bool repainted = false;
    bool saved = false;
    try {
        const QString pageFolder = PageFolder(mode);
        // The saved images and the button map always carry the buttons, even
        // while they are hidden on the canvas.
        repainted = PaintForSave(true);
        m_host.SetBusyPointer(true);
        m_host.EnableSaveButton(false, true);
        // Comes before SavePageFolder, which copies Image.knvl from the working folder into the
        // new set.
        PageWriter(m_page).SaveFrontPageKNVL(MenuPage::WorkingFolder() + QStringLiteral("Image.knvl"), false);
        if (mode == ModeImageDesigner)
            SaveImageDesignerPicture();
        else
            SavePageFolder(pageFolder);
        saved = true;
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("SaveFrontPage"), int(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("SaveFrontPage"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    // An exception may have come while the save mode was on, so it is switched off before the
    // repaint. The buttons are hidden again before it too, or the canvas would go on showing them.
    m_painter.SetPaintingForSave(false);
    if (buttonsHidden)
        m_painter.SetButtonsHidden(true);
    if (repainted)
        m_painter.StartPainting();
    if (saved && mode == ModeDiscLabel) {
        // This thumbnail shows the page as the canvas does, guide included.
        PageTemplates(m_page, m_host, m_painter).SaveFrontPageThumbnail(PageFolder(ModeDiscLabel) + QStringLiteral("FrontPageThumb.jpg"));
    }
    // A failed save leaves the page unsaved, so Save stays available.
    if (!saved)
        m_host.EnableSaveButton(true, false);
    m_host.SetBusyPointer(false);
    return saved;
}

void PageSaver::SavePageFolder(const QString& pageFolder)
{
    const QString target = Chopped(pageFolder);
    if (target.isEmpty() || !cv::fs::IsFolder(target))
        throw cv::RaisedError(cv::ErrPathNotFound, QStringLiteral("SaveFrontPage"), QStringLiteral("Path not found: ") + pageFolder);
    // For a page folder "/p/Menu/" the new set is built in "/p/.Menu.saving/" and the folder it
    // replaces is renamed "/p/.Menu.old". Sharing one parent folder lets the swap be done by plain
    // renames.
    const QFileInfo info(target);
    const QString parent = info.path() + QLatin1Char('/');
    const QString staging = parent + QLatin1Char('.') + info.fileName() + QStringLiteral(".saving/");
    const QString old = parent + QLatin1Char('.') + info.fileName() + QStringLiteral(".old");
    if (cv::fs::Stat(Chopped(staging)).kind != cv::fs::Kind::Missing)
        Check(cv::fs::RemoveTree(Chopped(staging)));
    if (cv::fs::Stat(old).kind != cv::fs::Kind::Missing)
        Check(cv::fs::RemoveTree(old));
    Check(cv::fs::MakeFolder(Chopped(staging)));

    // Everything below is written into the hidden folder; any failure
    // removes it and leaves the page folder as it was.
    try {
        const QString working = MenuPage::WorkingFolder();
        auto copy = [&](const QString& name) { Check(cv::fs::CopyFile(working + name, staging + name)); };
        // The thumbnail is left behind because a new one is written below; a FrontPage.jpg copied
        // here is replaced by the fresh page image.
        for (const QString& name : FilesMatching(working, QStringLiteral("*.jpg")))
            if (name != QLatin1String("FrontPageThumb.jpg") && !Stale(m_page, name))
                copy(name);
        for (const QString& pattern : {QStringLiteral("ButtonOver*"), QStringLiteral("ButtonClick*")})
            for (const QString& name : FilesMatching(working, pattern))
                if (!Stale(m_page, name))
                    copy(name);
        // Renderings under names such as "PictureCO3.cache.png" go along, so that a later open can
        // load them through QuickLoad instead of drawing the objects again.
        for (const QString& name : FilesMatching(working, QStringLiteral("*.cache.png")))
            copy(name);
        // Works from the last paint, so it has to follow the repaint that brought hidden buttons
        // back and come before the copy just below.
        m_painter.CreateButtonAlpha();
        if (cv::fs::IsFile(working + QStringLiteral("ButtonAlpha.gif")) && !Stale(m_page, QStringLiteral("ButtonAlpha.gif")))
            copy(QStringLiteral("ButtonAlpha.gif"));
        if (cv::fs::IsFile(working + QStringLiteral("Image.knvl")))
            copy(QStringLiteral("Image.knvl"));
        // At most one file per pattern is kept, the first that the listing gives.
        for (const QString& pattern : {QStringLiteral("BackgroundMusic.*"), QStringLiteral("Welcome*")}) {
            const QStringList sounds = FilesMatching(working, pattern);
            if (!sounds.isEmpty())
                copy(sounds.first());
        }

        // Paints without grid and guide, with the staging folder as target for
        // FrontPageNoButtons.jpg; the path must keep its closing "/". The bitmap left by this
        // paint is also the one saved as FrontPage.jpg below, so the two steps cannot change
        // places.
        m_painter.SetPaintingForSave(true);
        m_painter.PaintFrontPage(true, staging);
        m_painter.SetPaintingForSave(false);
        bool anyButton = false;
        for (int b = 0; b < kObjectSlots && !anyButton; ++b)
            anyButton = m_page.IsLoaded(ItemButton, b);
        // The paint reported its own failure; the save must not go on
        // without the picture the player shows under its buttons.
        if (anyButton && !cv::fs::IsFile(staging + QStringLiteral("FrontPageNoButtons.jpg")))
            throw cv::RaisedError(cv::ErrPathFileAccess, QStringLiteral("SaveFrontPage"),
                QStringLiteral("FrontPageNoButtons.jpg was not written"));
        cv::ImageControl work;
        PageCopy(m_painter, work);
        CheckImage(work.SaveImageFile(staging + QStringLiteral("FrontPage.jpg"), cv::ImgFormatJpeg, 24, 5),
            QStringLiteral("FrontPage.jpg"));
        if (!PageTemplates(m_page, m_host, m_painter).SaveFrontPageThumbnail(staging + QStringLiteral("FrontPageThumb.jpg")))
            throw cv::RaisedError(cv::ErrPathFileAccess, QStringLiteral("SaveFrontPage"),
                QStringLiteral("FrontPageThumb.jpg was not written"));

        // The swap: the complete new set takes the page folder's name; the
        // old folder's subfolders move over, then the old folder goes.
        Check(cv::fs::Rename(target, old));
        const cv::fs::Result in = cv::fs::Rename(Chopped(staging), target);
        // Between the two renames no folder carries the page folder's name, so a failed second
        // rename is answered by renaming the old folder back.
        if (!in.ok) {
            cv::fs::Rename(old, target);
            Raise(in);
        }
    } catch (...) {
        // The exception may stem from the paint, with the save mode still on. After the half-built
        // set is removed, the rethrow takes the error to SaveFrontPage, which reports it.
        m_painter.SetPaintingForSave(false);
        cv::fs::RemoveTree(Chopped(staging));
        throw;
    }
    bool allMoved = true;
    const cv::fs::Listing subfolders = cv::fs::List(old, QStringLiteral("*"), cv::fs::ListFlags(cv::fs::ListFlag::Folders) | cv::fs::ListFlag::Hidden);
    // The rename stands left of "&&", so the remaining subfolders are still tried after one has
    // failed. The new folder is already in place, and a failure here does not fail the save.
    for (const cv::fs::Entry& e : subfolders.entries)
        if (e.kind == cv::fs::Kind::Folder)
            allMoved = cv::fs::Rename(old + QLatin1Char('/') + e.name, target + QLatin1Char('/') + e.name).ok && allMoved;
    if (allMoved)
        cv::fs::RemoveTree(old);
    m_host.PagePreviewsChanged();
}

void PageSaver::SaveImageDesignerPicture()
{
    // A reference, so the closing slash added below stays in the page's own folder field.
    QString& folder = m_page.ImageDesignerFolder;
    if (folder.isEmpty() || !cv::fs::IsFolder(folder))
        throw cv::RaisedError(cv::ErrPathNotFound, QStringLiteral("SaveFrontPage"), QStringLiteral("ImageDesignerFolder is blank or invalid"));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Noted before the search below fills in the name, since the test would answer false
    // afterwards.
    const bool isNew = m_page.ImageDesignerFile.isEmpty();
    if (isNew) {
        // Takes the first free number: with "Image Designer 0.jpg" and "Image Designer 1.jpg"
        // present, the name becomes "Image Designer 2.jpg". With no free number up to 32767 the
        // save ends in an overflow error.
        for (int n = 0; n <= 32767 && m_page.ImageDesignerFile.isEmpty(); ++n) {
            const QString name = QStringLiteral("Image Designer %1.jpg").arg(n);
            if (cv::fs::Stat(folder + name).kind == cv::fs::Kind::Missing)
                m_page.ImageDesignerFile = name;
        }
        if (m_page.ImageDesignerFile.isEmpty())
            throw cv::RaisedError(cv::ErrOverflow, QStringLiteral("SaveFrontPage"), QStringLiteral("Overflow"));
    }
    const QString file = m_page.ImageDesignerFile;
    cv::ImageControl work;
        PageCopy(m_painter, work);
    CheckImage(work.SaveImageFile(folder + file, cv::ImgFormatJpeg, 24, 5), file);

    const QString containerFolder = folder + QStringLiteral("ImageDesigner/");
    Check(cv::fs::MakeFolders(Chopped(containerFolder)));
    if (cv::fs::IsFile(containerFolder + file + QStringLiteral(".fim")))
        mdlKNVL::DeleteFiles(containerFolder, file + QStringLiteral(".fim"));
    PageTemplates(m_page, m_host, m_painter).SaveToTemplate(containerFolder + file + QStringLiteral(".fim"));

    if (ImageTitle.isEmpty())
        ImageTitle = file.left(file.size() - 4);
    // Just a new picture gets a record, so saving again does not add a second one for the same
    // file.
    if (!isNew)
        return;
    const QString items = folder + QStringLiteral("Items.knvl");
    if (cv::fs::IsFile(items))
        cv::fs::SetReadOnly(items, false);
    mdlFileFormat::ResetDepth();
    QString record = mdlFileFormat::BeginObject(QStringLiteral("Picture"));
    record += mdlFileFormat::FieldLine(QStringLiteral("filename"), file);
    record += mdlFileFormat::FieldLine(QStringLiteral("title"), ImageTitle);
    record += mdlFileFormat::FieldLine(QStringLiteral("description"), QStringLiteral("(none)"));
    record += mdlFileFormat::FieldLine(QStringLiteral("date"), QStringLiteral("(none)"));
    record += mdlFileFormat::EndObject(QStringLiteral("Picture"));
    // The record is appended by writing the whole file again, earlier content first. A missing
    // Items.knvl counts as empty.
    const QString before = cv::fs::IsFile(items) ? mdlFileFormat::LoadFile(items) : QString();
    if (!mdlFileFormat::SaveFile(items, before + record + kCrLf))
        throw cv::RaisedError(cv::ErrPathFileAccess, QStringLiteral("SaveFrontPage"), QStringLiteral("Could not write ") + items);
    m_host.ItemFolderChanged(folder);
}

void PageSaver::mnuSaveAs_Click()
{
    const QString answer = m_page.ImageDesignerFile.isEmpty()
        ? m_host.InputBox(QStringLiteral("Enter the title of this image."), QStringLiteral("Title"), QString())
        : m_host.InputBox(QStringLiteral("This will save this image in the same folder but under a new title."),
              QStringLiteral("New Title"), ImageTitle);
    if (answer.isEmpty())
        return;
    // An empty file name makes SaveImageDesignerPicture treat the picture as new: it picks a free
    // name and adds a record, and the earlier JPEG is not written over.
    m_page.ImageDesignerFile.clear();
    ImageTitle = answer;
    SaveFrontPage();
}

void PageSaver::mnuSaveAsJPEG_Click()
{
    // The number in DesignerMode is the index into this list; a mode outside it falls back to the
    // first name.
    static const QStringList names {QStringLiteral("PresentationMenu.jpg"), QStringLiteral("ImageDesigner.jpg"),
        QStringLiteral("DVDMenu.jpg"), QStringLiteral("DiscLabel.jpg")};
    const QString file = cv::CurrentFileChooser().ChooseSaveFile(nullptr, QStringLiteral("Save Image As..."),
        QStringLiteral("JPEG Image (*.jpg)"), names.value(m_page.DesignerMode, names.first()));
    // A cancelled chooser writes nothing.
    if (file.isEmpty())
        return;
    if (cv::fs::Stat(file).kind != cv::fs::Kind::Missing
        && cv::Ask(QStringLiteral("Overwrite existing file?"), cv::PromptButtons::YesNo, cv::PromptIcon::Question,
               QStringLiteral("Overwrite?"))
            != cv::PromptAnswer::Yes)
        return;
    m_host.ShowWait(QStringLiteral("Saving..."), -100, -100);
    // False leaves buttons that are hidden on the canvas out of the export as well; grid and guide
    // alone are taken away.
    const bool repainted = PaintForSave(false);
    cv::ImageControl work;
        PageCopy(m_painter, work);
    if (work.HasImage())
        work.SaveImageFile(file, cv::ImgFormatJpeg, 24, 2); // the export ends silently on any error
    m_host.HideWait();
    if (repainted)
        m_painter.StartPainting();
}

// Tests the loaded buttons one by one for function and movie file, then the movie numbers as a
// set. The first problem ends the check. Button problems carry the slot for the caller to select;
// number problems carry -1, as they concern several buttons.
PageSaver::DvdCheck PageSaver::CheckDvdMenu() const
{
    const QString files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    QString numbers;
    QString duplicate;
    for (int b = 0; b < kObjectSlots; ++b) {
        if (!m_page.IsLoaded(ItemButton, b))
            continue;
        const ButtonInfo& r = m_page.FrontPageButtons[b];
        if (r.function != FunctionDvdMovie)
            return {QStringLiteral("At least one of your buttons doesn't have a DVD movie as its function.  Fix that and try again."), b};
        // The function info names the item as its FILES folder, a backslash
        // and its file name; the movie sits in the folder's movie folder.
        const QString info = r.functionInfo;
        // Thirteen characters of folder key, the backslash at index 13 and at least one character
        // of name need a size above 14; testing the size first also keeps at(13) within the text.
        // Slashes of both kinds are refused in the name, so the path cannot lead into another
        // folder.
        const bool named = info.size() > 14 && info.at(13) == QLatin1Char('\\') && !info.mid(14).contains(QLatin1Char('\\'))
            && !info.mid(14).contains(QLatin1Char('/')) && cv::fs::IsFolderKey(info.left(13));
        const QString movie = files + info.left(13) + QStringLiteral("/SlideShowMovies/") + info.mid(14) + QStringLiteral(".DVD.mpg");
        if (!named || !cv::fs::IsFile(movie))
            return {QStringLiteral("Can't find the movie for at least one of your buttons.  Fix this and try again."), b};
        // Strings the numbers together as digits; LoadButton holds them to 0 to 9, one digit per
        // button. Numbers 1, 2 and 2 give "122", with "2" noted as duplicate.
        const QString number = QString::number(r.dvdMovieNumber).trimmed();
        if (numbers.contains(number))
            duplicate = number;
        numbers += number;
    }
    // A repeated 0 means unset numbers rather than a clash and is left to the last test: "00" has
    // two digits but no 1.
    if (!duplicate.isEmpty() && duplicate != QLatin1String("0"))
        return {QStringLiteral("You need to assign a valid movie number to each button.") + kCrLf
                + QStringLiteral("This is the number on the DVD remote control that the viewer will press to view the file.") + kCrLf
                + kCrLf + QStringLiteral("You have more than one button assigned to \"") + duplicate + QStringLiteral("\".") + kCrLf
                + QStringLiteral("Adjust your button functions and try again."),
            -1};
    if (numbers.size() >= 10)
        return {QStringLiteral("You can only have up to 9 movies on each DVD."), -1};
    // The count of buttons is also the highest number expected: "13" has two digits but no 2 and
    // is refused, while "21" passes, as order does not matter.
    for (int c = 1; c <= numbers.size(); ++c)
        if (!numbers.contains(QString::number(c)))
            return {QStringLiteral("You need to assign a valid movie number to each button (Starting with the number 1, going up to 9 movies.)")
                    + kCrLf + QStringLiteral("This is the number on the DVD remote control that the viewer will press to view the file.")
                    + kCrLf + kCrLf
                    + QStringLiteral("If you have 3 movies in your menu, then you need to assign your three buttons the movie numbers 1, 2, and 3.")
                    + kCrLf + QStringLiteral("Adjust your button functions and try again."),
                -1};
    return {};
}

void PageSaver::mnuPrepareDVD_Click()
{
    if (m_page.DesignerMode != ModeDvdMenu)
        return;
    // Set before the check and cleared after the DVD menu window call has returned, so a failed
    // check leaves it true.
    PrepareDVDFailed = true;
    const DvdCheck check = CheckDvdMenu();
    if (!check.message.isEmpty()) {
        if (check.button >= 0)
            m_host.SetSelectedItem(ItemButton, check.button, false);
        cv::ShowMessage(check.message, cv::PromptIcon::Exclamation);
        return;
    }
    m_host.ShowPrepareDvdMenu();
    PrepareDVDFailed = false;
}

} // namespace cv::menu
