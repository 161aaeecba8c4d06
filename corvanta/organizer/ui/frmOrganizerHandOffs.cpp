// The organizer's hand-offs to the menu designer (a button's function, a
// picture for the page, image designer pictures) and the Video DVD/CD
// commands of a video item.
#include "frmOrganizer.h"

#include "ItemList.h"
#include "OrganizerPeers.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"

#include <stdexcept>

namespace {

// Passes the organizer's current item or folder to the menu designer, opens pictures in the image
// designer, and prepares or burns disc copies of a video. The button commands share one path:
// check that the designer is loaded, take its selected button, read that button's function, change
// it, write it back and let the designer show it. Failed preconditions are either told to the user
// or thrown inside RunGuarded. The video commands work on MovieFile and MoviePreparedFile, which
// must already describe the current item when they run.
constexpr int kLastButtonRecord = 263;
constexpr int kOrganizerHelp = 15; // the organizer window's help context

// Throws for an index outside 0 to kLastButtonRecord, both ends allowed: 263 passes, 264 does not.
// Callers deal with a negative index first, as that means no button is selected and deserves a
// message, and they call this before the index reaches GetButtonFunction.
void CheckButtonIndex(int index)
{
    if (index < 0 || index > kLastButtonRecord)
        throw std::out_of_range("Subscript out of range");
}

// After a button's function changed: the designer comes forward and shows
// the new function in the dialog when it is open, else in its panel.
void ShowNewButtonFunction(OrganizerPeers::MenuDesigner& designer)
{
    designer.BringToFront();
    if (designer.ButtonFunctionDialogLoaded()) {
        // The dialog reads the function again before it is raised, so it comes up with the new
        // values.
        designer.ButtonFunctionDialogLoadInfo(false);
        designer.ButtonFunctionDialogToFront();
    } else {
        designer.LoadSettingsPanel();
    }
}

} // namespace

// --- Menu designer ------------------------------------------------------------------

void frmOrganizer::mnuItemButtonFunction_Click()
{
    RunGuarded(QStringLiteral("mnuItemButtonFunction"), [&] {
        OrganizerPeers::MenuDesigner& designer = OrganizerPeers::Designer();
        if (!designer.IsLoaded()) {
            cv::ShowMessage(QStringLiteral("If you have the Presentation Menu Designer open, you can click here to make the "
                                           "selected item be the \"button function\" of the currently-selected "
                                           "Presentation Menu button."),
                cv::PromptIcon::Information);
            return;
        }
        const int index = designer.SelectedButtonIndex();
        if (index < 0) {
            cv::ShowMessage(QStringLiteral("You must first select a button in your Presentation Menu Designer."),
                cv::PromptIcon::Exclamation);
            return;
        }
        CheckButtonIndex(index);
        const ItemList& list = m_store->lstFiles;
        const int row = list.CurRow();
        // Grid rows count from 1, so a current row of 0 means no item, and an empty list fails
        // this test for any row. The throw comes before the button is touched.
        if (row < 1 || row > list.RowCount())
            throw std::out_of_range("No current item");
        // The whole record is read first and only three fields are replaced, so whatever else it
        // holds goes back unchanged.
        OrganizerPeers::MenuDesigner::ButtonFunction function = designer.GetButtonFunction(index);
        // The code for an item depends on the designer's mode: 3 in mode 0, 9 in any other. A
        // folder gets 2 in mnuFolderButtonFunction_Click.
        function.code = designer.DesignerMode() == 0 ? 3 : 9;
        // The path starts at CurrentFolderPath, without the store's FolderPath in front, and is
        // joined with a backslash: folder Beach and file sea.jpg give Beach\sea.jpg.
        function.info = m_store->CurrentFolderPath + QLatin1Char('\\') + list.Cell(row, ItemList::colFilename);
        function.caption = list.Cell(row, ItemList::colTitle);
        designer.SetButtonFunction(index, function);
        ShowNewButtonFunction(designer);
    });
}

void frmOrganizer::pctButtonFunction_Click() { mnuItemButtonFunction_Click(); }

void frmOrganizer::mnuFolderButtonFunction_Click()
{
    RunGuarded(QStringLiteral("mnuFolderButtonFunction"), [&] {
        OrganizerPeers::MenuDesigner& designer = OrganizerPeers::Designer();
        if (!designer.IsLoaded()) {
            cv::ShowMessage(QStringLiteral("The Presentation Menu designer window has closed."), cv::PromptIcon::Exclamation);
            return;
        }
        const int index = designer.SelectedButtonIndex();
        if (index < 0) {
            cv::ShowMessage(QStringLiteral("No button selected on Presentation Menu Designer."), cv::PromptIcon::Exclamation);
            return;
        }
        CheckButtonIndex(index);
        const FolderNode* node = m_store->tvFolders.Selected();
        if (!node)
            throw std::out_of_range("No folder selected");
        const QString title = node->StoredTitle();
        OrganizerPeers::MenuDesigner::ButtonFunction function = designer.GetButtonFunction(index);
        function.code = 2;
        // A folder is recorded by its tree key, not by a path as an item is; the title serves only
        // as the caption.
        function.info = node->Key;
        function.caption = title;
        designer.SetButtonFunction(index, function);
        ShowNewButtonFunction(designer);
    });
}

void frmOrganizer::mnuAddPicFrontPage_Click()
{
    RunGuarded(QStringLiteral("mnuAddPicFrontPage"), [&] {
        OrganizerPeers::MenuDesigner& designer = OrganizerPeers::Designer();
        // Offered only while the designer is open; with it closed nothing happens.
        if (!designer.IsLoaded())
            return;
        const ItemList& list = m_store->lstFiles;
        const int row = list.CurRow();
        if (row < 1 || row > list.RowCount())
            throw std::out_of_range("No current item");
        // An item that is not a picture is passed over without a message, yet the designer still
        // gets the focus below unless its button function dialog is open.
        if (mdlKNVL::GetFileClass(list.Cell(row, ItemList::colFilename)) == mdlKNVL::FileClass::Picture)
            designer.AddPicture(ItemPath(row));
        if (!designer.ButtonFunctionDialogLoaded())
            designer.Focus();
    });
}

namespace {
void OpenImageDesignerPicture(const QString& folder, const QString& file)
{
    // An empty file name asks for a new picture in the folder; that is how
    // pctNewImageDesigner_Click calls this.
    switch (OrganizerPeers::Designer().OpenImageDesignerPicture(folder, file)) {
    case OrganizerPeers::MenuDesigner::Opening::Opened:
    case OrganizerPeers::MenuDesigner::Opening::Cancelled: // the user closed its start: nothing to say
        break;
    case OrganizerPeers::MenuDesigner::Opening::NotAvailable:
        cv::ShowMessage(QStringLiteral("The image designer is not available in this version yet."),
            cv::PromptIcon::Information);
        break;
    }
}

// True means the user has already been told, so the caller only has to return.
bool RefusedWhileDesignerOpen()
{
    if (!OrganizerPeers::Designer().IsLoaded())
        return false;
    cv::ShowMessage(QStringLiteral("Please close the image/menu you are editing first."), cv::PromptIcon::Information);
    return true;
}
} // namespace

void frmOrganizer::mnuEditWithImageDesigner_Click()
{
    RunGuarded(QStringLiteral("mnuEditWithImageDesigner_Click"), [&] {
        // Tested before the selection, so the message appears even when no row is selected.
        if (RefusedWhileDesignerOpen())
            return;
        const std::vector<int> rows = m_store->lstFiles.SelectedRows();
        if (rows.empty())
            return;
        // Takes the first selected row, not the current one, and ignores the others.
        OpenImageDesignerPicture(m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/'),
            m_store->lstFiles.Cell(rows.front(), ItemList::colFilename));
    });
}

void frmOrganizer::pctNewImageDesigner_Click()
{
    if (!pctNewImageDesigner->ToolbarEnabled())
        return;
    RunGuarded(QStringLiteral("pctNewImageDesigner"), [&] {
        if (RefusedWhileDesignerOpen())
            return;
        const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
        // Comes after the refusal test, so a refused click leaves a playing sound alone.
        StopSound();
        OpenImageDesignerPicture(folder, QString());
    });
}

void frmOrganizer::DesignerSavedIntoFolder(const QString& folder)
{
    if (!m_loaded || m_store->CurrentFolderPath.isEmpty())
        return;
    const QString shown = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
    // Reloads only when the picture went into the folder on show. The folder must end in a slash,
    // as the path given to the designer does, or the two never match; backslashes in it and letter
    // case make no difference.
    if (QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).compare(shown, Qt::CaseInsensitive) == 0)
        m_store->LoadItems();
}

// --- Video DVD/CD ---------------------------------------------------------------------

int frmOrganizer::BurnKindOf(const QString& preparedFile)
{
    // The kind shown reads the name without regard to case: so does the burn.
    const QString name = mdlKNVL::GetFileNamePart(preparedFile);
    // The dots on both sides keep the kinds apart: in trip.svcd.mpg the text vcd. follows an s,
    // not a dot, so this test fails and the next one returns 2.
    if (name.contains(QStringLiteral(".vcd."), Qt::CaseInsensitive))
        return 1;
    if (name.contains(QStringLiteral(".svcd."), Qt::CaseInsensitive))
        return 2;
    if (name.contains(QStringLiteral(".dvd."), Qt::CaseInsensitive))
        return 3;
    return 0;
}

void frmOrganizer::mnuPrepareMovie_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    // A copy that already exists is replaced only after a Yes; any other answer leaves
    // MoviePrepareType and the copy as they were.
    if (!MoviePreparedFile.isEmpty()) {
        const QString kind = mdlKNVL::GetVideoKind(mdlKNVL::GetFileNamePart(MoviePreparedFile)).toUpper();
        if (cv::Ask(QStringLiteral("This video has already been prepared to be burned on a ") + kind
                    + QStringLiteral(" disc.  This will replace that.  Continue?"),
                cv::PromptButtons::YesNo, cv::PromptIcon::Question)
            != cv::PromptAnswer::Yes)
            return;
    }
    // The order must match the menu index, and it runs opposite to the burn kinds: index 0 is dvd
    // here, while BurnKindOf returns 3 for a DVD name.
    static const char* const kinds[] = {"dvd", "svcd", "vcd"};
    MoviePrepareType = QString::fromLatin1(kinds[index]);
    OrganizerPeers::VideoDiscTools().PrepareMovie(this, MovieFile, MoviePrepareType);
    // Runs whatever came of the preparation, as its outcome is not looked at here, so the pane is
    // refreshed after a cancelled one too.
    DisplayVideoInfo();
}

void frmOrganizer::mnuBurnVCD_Click()
{
    // The entry is offered for a Video CD or Super Video CD copy only; a
    // name of no known kind has nothing to burn.
    const int kind = BurnKindOf(MoviePreparedFile);
    if (MoviePreparedFile.isEmpty() || kind == 0)
        return;
    OrganizerPeers::VideoDiscTools().BurnMovie(this, MoviePreparedFile, kind);
}

// The organizer's own help topic.
void frmOrganizer::mnuMovieHelp_Click() { mdlRaredo::ShowHelp(kOrganizerHelp, mdlRaredo::kOwnHelpContext); }
