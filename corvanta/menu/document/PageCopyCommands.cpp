/*
 * Handles the menu commands that swap, export, clear or resize the page being edited. The copying
 * commands settle on a folder first, unpacking a template into the temporary folder if need be,
 * then pass it to PageOpener::OpenPage with MenuPage::CopyingPage set during the call. Exports run
 * the other way, from the page through PageTemplates to a chosen path. A chooser that returns an
 * empty string ends its command before the page is touched.
 */
#include "PageCopyCommands.h"

#include "ErrorReport.h"
#include "FileChooser.h"
#include "FileSystem.h"
#include "PageTemplates.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "mdlRaredoFolders.h"

namespace cv::menu {

namespace {

QString Folder(qint32 kind)
{
    return mdlRaredo::GetFolder(kind, CurrentProject);
}

} // namespace

// Only references are kept, so all four objects must outlive this one.
PageCopyCommands::PageCopyCommands(MenuPage& page, PageHost& host, PagePainter& painter, PageOpener& opener)
    : m_page(page), m_host(host), m_painter(painter), m_opener(opener)
{
}

void PageCopyCommands::CopyIn(const QString& folder, const QString& waitText)
{
    if (!waitText.isEmpty())
        m_host.ShowWait(waitText, -100, -100);
    m_page.CopyingPage = true;
    // A folder with neither Image.knvl nor FrontPage.knvl makes OpenPage show the getting-started
    // dialog; with false, cancelling that dialog does not set CancelDesignerOpen.
    m_opener.OpenPage(folder, false);
    m_page.CopyingPage = false;
    if (!waitText.isEmpty())
        m_host.HideWait();
    // Must follow the open: reading a page file ends with EnableSaveButton(false, true), which
    // would undo an earlier call.
    m_host.EnableSaveButton(true, true);
}

void PageCopyCommands::CopyInTemplate(const QString& theTemplate, const QString& procedure)
{
    if (!PageTemplates(m_page, m_host, m_painter).ImportTemplate(theTemplate)) {
        cv::ReportError(procedure, 0, QStringLiteral("Error importing template..."));
        return;
    }
    CopyIn(Folder(mdlRaredo::TempFolderKind), QString());
}

void PageCopyCommands::mnuThisProjectsFrontPage_Click()
{
    CopyIn(Folder(mdlRaredo::FrontPageFolderKind), QStringLiteral("Copying Image..."));
}

void PageCopyCommands::mnuThisProjectsDVDMenu_Click()
{
    CopyIn(Folder(mdlRaredo::DvdMenuFolderKind), QStringLiteral("Copying Image..."));
}

void PageCopyCommands::mnuThisProjectsDiscLabel_Click()
{
    CopyIn(Folder(mdlRaredo::DiscLabelFolderKind), QStringLiteral("Copying Disc Label..."));
}

void PageCopyCommands::mnuCopyFrontPage_Click()
{
    const QString folder = m_host.ChooseAnotherProjectsPage();
    // OpenPage takes an empty folder to mean the current mode's own project page, so a cancel must
    // not get that far.
    if (folder.isEmpty())
        return;
    CopyIn(folder, QStringLiteral("Copying Image..."));
}

void PageCopyCommands::mnuCopyFromTemplateLibrary_Click()
{
    const QString chosen = m_host.CopyFromTemplateLibrary();
    if (chosen.isEmpty() || !cv::fs::IsFile(chosen))
        return;
    CopyInTemplate(chosen, QStringLiteral("mnuCopyFromTemplateLibrary"));
}

void PageCopyCommands::mnuCopyTemplateFromFile_Click()
{
    const QString chosen = cv::CurrentFileChooser().ChooseOpenFile(
        nullptr, QStringLiteral("Open Template..."), QStringLiteral("Templates (*.fim);;All (*)"));
    // The "All" filter lets other names through, so this checks only that a plain file is there; a
    // bad template shows up in the import.
    if (chosen.isEmpty() || !cv::fs::IsFile(chosen))
        return;
    CopyInTemplate(chosen, QStringLiteral("mnuCopyTemplateFromFile"));
}

void PageCopyCommands::mnuJumpstart_Click()
{
    m_host.ShowWait(QStringLiteral("Opening from Jump Start..."), -100, -100);
    // The wait panel is already up here, unlike in CopyIn, which shows it just for the open. On 0
    // no page is opened, and the HideWait below still takes the panel down.
    if (m_host.RunJumpstart() != 0) {
        m_page.CopyingPage = true;
        m_opener.OpenPage(Folder(mdlRaredo::TempFolderKind), false);
        m_page.CopyingPage = false;
    }
    m_host.HideWait();
    m_host.EnableSaveButton(true, true);
}

void PageCopyCommands::mnuSaveToTemplateLibrary_Click()
{
    const QString chosen = m_host.NameLibraryTemplate();
    if (chosen.isEmpty())
        return;
    mdlRaredo::MakeFolderPath(mdlRaredo::TemplatesFolderKind, CurrentProject);
    // No overwrite question here, since the naming dialog has already asked it.
    PageTemplates(m_page, m_host, m_painter).SaveToTemplate(chosen);
}

void PageCopyCommands::mnuSaveTemplateToFile_Click()
{
    QString chosen;
    while (true) {
        chosen = cv::CurrentFileChooser().ChooseSaveFile(nullptr, QStringLiteral("Save Template As..."),
            QStringLiteral("Corvanta Templates (*.fim);;All (*)"), QStringLiteral("FrontPage.fim"));
        // A cancelled chooser writes nothing.
        if (chosen.isEmpty())
            return;
        // A free name leaves the loop at once. Anything already at the path needs a Yes, and any
        // other answer brings the chooser back.
        if (cv::fs::Stat(chosen).kind == cv::fs::Kind::Missing)
            break;
        if (cv::Ask(QStringLiteral("Overwrite existing file?"), cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation,
                QStringLiteral("Overwrite?"))
            == cv::PromptAnswer::Yes)
            break;
    }
    try {
        PageTemplates(m_page, m_host, m_painter).SaveToTemplate(chosen);
    } catch (const std::exception&) {
        // The export ends silently; a failed pack has shown its own warning.
    }
}

void PageCopyCommands::mnuClear_Click()
{
    if (cv::Ask(QStringLiteral("Do you want to erase everything on this image?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Exclamation, QStringLiteral("Erase?"))
        != cv::PromptAnswer::Yes)
        return;
    m_opener.Readers().ClearFrontPage();
    m_painter.StartPainting();
    m_host.EnableSaveButton(true, true);
}

void PageCopyCommands::mnuImageSize_Click()
{
    // OpenPage gives a blank DVD menu 720 by 480, or 720 by 576 when VideoType is not 0.
    if (m_page.DesignerMode == ModeDvdMenu) {
        cv::ShowMessage(QStringLiteral(
            "You are editing your DVD menu.  This needs to be a set size to show up correctly on your TV screen."));
        return;
    }
    m_host.ShowPageSizeDialog();
}

} // namespace cv::menu
