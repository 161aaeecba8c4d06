/*
 * Carries out the property panel's commands on the selected object. Each command reads the
 * selection from the host, may open a dialog, then changes the page's records or a file in the
 * working folder, and last asks the host to redraw and to note the change. Cancelling a dialog
 * mostly ends the command before anything is touched. Two flags tell the host's picture handling
 * whether a picture is meant for a button and whether it replaces one, so they are set before that
 * handling is started.
 */
#include "PanelCommands.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "Prompt.h"
#include "mdlImageFile.h"

namespace cv::menu {

namespace {

// Each picture index has one edge file of its own, so a newly chosen edge takes the place of the
// old one.
QString EdgeFile(int index) { return QStringLiteral("picture%1.edge.jpg").arg(index); }

bool IsPicture(const std::optional<ObjectRef>& item) { return item && item->kind == ItemPicture; }

} // namespace

void PanelCommands::cmdChooseBackgroundImage()
{
    const QString chosen = m_host.ChooseFromLibrary(QStringLiteral("Backgrounds"));
    if (chosen.isEmpty())
        return;
    cv::ImageControl work;
    int status = work.LoadImageFile(chosen, 32, 0, 1);
    // The resize runs only after a good load, so one test below reports a failure of either step,
    // before a file or record has changed.
    if (status == 0)
        status = mdlImageFile::ResizeToFit(work, kFillImageSide, kFillImageSide);
    if (status != 0) {
        cv::ReportError(QStringLiteral("cmdChooseBackgroundImage"), status,
            QStringLiteral("The picture could not be loaded: ") + chosen);
        return;
    }
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    // -1 stands for the page background. It stays so when nothing is selected, and also for a
    // selected text or picture, whose command then changes the background.
    int shape = -1;
    if (item && item->kind == ItemShape)
        shape = item->index;
    else if (item && item->kind == ItemButton)
        shape = m_page.FrontPageButtons[item->index].shape;
    if (item && shape < 0 && item->kind == ItemButton)
        return; // a button without a shape has no fill to take it
    const QString target = shape >= 0 ? QStringLiteral("shape%1.jpg").arg(shape) : QStringLiteral("background.jpg");
    const QString path = MenuPage::WorkingFolder() + target;
    // The undo copy must be taken before the file is removed, or there would be nothing left to
    // restore.
    m_host.SaveInUndoStep(target);
    cv::fs::RemoveFile(path);
    work.SaveImageFile(path, cv::ImgFormatJpeg, 24, 2, 0);
    // The compositor reads the new file instead of the image it holds.
    NeedToLoadBackground = true;
    m_page.NeedToLoadBackground = true;
    if (shape >= 0)
        m_host.DrawShape(shape);
    else
        m_host.CreateBackground(false);
    m_host.StartPainting();
    m_host.somethingChanged();
}

// Returns true only when the new edge is in place and the picture has been rendered with it.
// Painting and noting the change are left to the callers, which do them at different points.
bool PanelCommands::ChooseEdgeFile(int index)
{
    const QString chosen = m_host.ChooseFromLibrary(QStringLiteral("Edges"));
    if (chosen.isEmpty() || !cv::fs::IsFile(chosen))
        return false;
    // The edge it replaces goes to the undo store first, so Undo brings it back.
    const QString target = MenuPage::WorkingFolder() + EdgeFile(index);
    // A picture that never had an edge has no file to put into the undo store.
    if (cv::fs::IsFile(target))
        m_host.SaveInUndoStep(EdgeFile(index));
    cv::fs::RemoveFile(target);
    if (!cv::fs::CopyFile(chosen, target).ok) {
        cv::ShowMessage(QStringLiteral("The edge could not be copied."), cv::PromptIcon::Exclamation);
        return false;
    }
    // The record is marked only after the copy succeeded, and before the picture is loaded and its
    // effects are applied again.
    m_page.FrontPagePictures[index].edge = true;
    m_host.LoadPictureAtCorrectSize(index);
    m_host.ApplyPictureEffects(index);
    return true;
}

void PanelCommands::cmdChooseEdge_Click()
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if (!IsPicture(item)) {
        cv::ShowMessage(QStringLiteral("This is only for pictures."), cv::PromptIcon::Exclamation);
        return;
    }
    if (!ChooseEdgeFile(item->index))
        return;
    m_host.StartPainting();
    m_host.somethingChanged();
}

void PanelCommands::chkEdge_Click()
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if (IsPicture(item)) {
        const int n = item->index;
        const bool checked = m_host.EdgeBoxChecked();
        // The library opens only when the box is ticked and no edge file exists. Unticking does
        // not delete the file, so ticking the box again brings back the same edge without asking.
        if (checked && !cv::fs::IsFile(MenuPage::WorkingFolder() + EdgeFile(n))) {
            // A cancelled library leaves the box ticked and no edge file: the
            // picture is drawn without an edge.
            if (ChooseEdgeFile(n))
                m_host.StartPainting();
        } else {
            if (checked) {
                m_page.FrontPagePictures[n].edge = true;
            } else {
                // Called while the record still has its edge; the flag is cleared afterwards and
                // the picture is then rendered without it.
                m_host.MakeComposedPictureOpaque(n);
                m_page.FrontPagePictures[n].edge = false;
            }
            m_host.LoadPictureAtCorrectSize(n);
            m_host.ApplyPictureEffects(n);
        }
    }
    m_host.CheckSettingsEnables();
    m_host.SaveSettingsPanel();
    m_host.StartPainting();
    m_host.somethingChanged();
}

void PanelCommands::cmdChooseShape()
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if (!item)
        return;
    // Two numbers are in play: this one is the index of a shape record, while the code chosen
    // below is the form stored in that record.
    int shape = -1;
    if (item->kind == ItemShape)
        shape = item->index;
    else if (item->kind == ItemButton)
        shape = m_page.FrontPageButtons[item->index].shape;
    // A button that has no shape record yet offers nothing to change.
    if (shape < 0)
        return;
    const int code = m_host.ChooseShape(m_page.FrontPageShapes[shape].shape);
    if (code == -1)
        return;
    m_page.FrontPageShapes[shape].shape = code;
    m_host.DrawShape(shape);
    m_host.StartPainting();
    m_host.somethingChanged();
}

void PanelCommands::cmdFont_Click()
{
    const QString current = m_host.FontLabel();
    const QString chosen = m_host.ChooseFont(current);
    // A cancelled dialog returns the current font, so Cancel and choosing the same font both end
    // here without a change.
    if (chosen == current)
        return;
    // The label comes first, so that the save and the text update both run with the new font
    // showing.
    m_host.SetFontLabel(chosen);
    m_host.SaveSettingsPanel();
    m_host.TextChanged();
}

// Serves both the proportion box and the natural size button. The button's wish arrives through
// m_useNaturalSize, which is valid for a single run.
void PanelCommands::ProportionHandling(bool proportionChecked)
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if ((m_useNaturalSize || proportionChecked) && item) {
        // A false result means the control already had the right size, so the layout and the
        // rendering are skipped; the panel is still saved below.
        if (m_host.MakeProportional(m_useNaturalSize)) {
            int picture = item->index;
            // A button is not a picture itself: its parts are laid out again and the picture comes
            // from its record, where -1 means none.
            if (item->kind == ItemButton) {
                m_host.PositionButtonStuff(item->index, false);
                picture = m_page.FrontPageButtons[item->index].picture;
            }
            m_host.SetHighlight(true);
            if (picture >= 0) {
                m_host.LoadPictureAtCorrectSize(picture);
                m_host.ApplyPictureEffects(picture);
            }
            m_host.StartPainting();
        }
    }
    m_host.SaveSettingsPanel();
    m_host.somethingChanged();
    // Cleared even when nothing was selected; otherwise the next click on the proportion box would
    // apply the natural size.
    m_useNaturalSize = false;
}

void PanelCommands::chkProportion_Click(bool checked) { ProportionHandling(checked); }

void PanelCommands::cmdNaturalSize_Click(bool proportionChecked)
{
    m_useNaturalSize = true;
    ProportionHandling(proportionChecked);
}

void PanelCommands::cmdChangePicture_Click()
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    // Both flags are in place before the menu opens. With nothing selected the first one is false.
    PictureForButton = item && item->kind == ItemButton;
    ChangeExistingPicture = true;
    m_host.PopUpChangePictureMenu();
}

// Switches the selected button to another style. An image style needs a picture first, so that
// path may hand over to AddPicture or fall back to the shape style.
void PanelCommands::optButtonStyle_Click(int style)
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if (!item || item->kind != ItemButton)
        return;
    const int n = item->index;
    ButtonInfo& button = m_page.FrontPageButtons[n];
    if (style == StyleImage && button.picture == -1) {
        const QString chosen = m_host.ChooseFromLibrary(QStringLiteral("Buttons"));
        if (!chosen.isEmpty()) {
            // The picture is new to this button, not an exchange. This path returns with the style
            // in the record not assigned here.
            ChangeExistingPicture = false;
            PictureForButton = true;
            m_host.SaveSettingsPanel();
            m_host.AddPicture(chosen, true, false);
            return;
        }
        // Nothing chosen: the Shape option instead, handled as its own click.
        m_host.SetButtonStyleOption(StyleShape);
        // The nested call goes no deeper, because the shape style fails the test that leads here.
        optButtonStyle_Click(StyleShape);
        return;
    }
    // Worked out before the record takes the new style; after the assignment the comparison would
    // be false every time. The link style needs no rendering.
    const bool render = button.style != style && style != StyleLink;
    m_host.CheckSettingsEnables();
    m_host.SaveSettingsPanel();
    // Assigned after the panel is saved, so the clicked style stands whatever the save wrote.
    button.style = style;
    m_host.PositionButtonStuff(n, false);
    if (render) {
        if (style == StyleShape) {
            // A button gets its shape record the first time this style is chosen, at the control's
            // present size. Later switches reuse it.
            if (button.shape < 0) {
                const QSize px = m_host.SelectedControlPixels();
                button.shape = qint16(m_host.AddNewShape(px.width(), px.height()));
            }
            if (button.shape >= 0)
                m_host.DrawShape(button.shape);
        } else if (style == StyleImage && button.picture >= 0) {
            m_host.LoadPictureAtCorrectSize(button.picture);
            m_host.ApplyPictureEffects(button.picture);
        }
    }
    // Laid out a second time because the shape may have been created, or the picture loaded, only
    // after the first pass.
    m_host.PositionButtonStuff(n, false);
    m_host.ShowDetailBar(ItemButton, false);
    m_host.SetHighlight(true);
    m_host.StartPainting();
    m_host.somethingChanged();
}

void PanelCommands::cmdButtonFunction_Click()
{
    const std::optional<ObjectRef> item = m_host.SelectedItem();
    if (!item || item->kind != ItemButton)
        return;
    switch (m_page.DesignerMode) {
    case ModePresentationMenu:
        m_host.OpenButtonFunction();
        break;
    case ModeDvdMenu: {
        // Off until a movie chooser is installed.
        if (!m_host.HasDvdMovieChooser())
            return;
        ButtonInfo& button = m_page.FrontPageButtons[item->index];
        // functionInfo is passed as the preset only when it already names a movie; under another
        // function it holds something else, so the chooser starts empty.
        const std::optional<PanelCommandsHost::DvdMovie> movie
            = m_host.ChooseDvdMovie(button.function == FunctionDvdMovie ? button.functionInfo : QString());
        // Cancel leaves the earlier function untouched, as the record is written only below.
        if (!movie)
            return;
        button.function = FunctionDvdMovie;
        button.functionInfo = movie->file;
        button.functionInfoCaption = movie->title;
        // The panel is filled again from the record, so it shows the function just stored.
        m_host.LoadSettingsPanel();
        m_host.EnableSaveButton(true, true);
        break;
    }
    default:
        break;
    }
}

} // namespace cv::menu
