/*
 * Carries the property panel's commands and the button-function dialog over to one designer
 * window. Calls that concern the page, canvas or renderers go to m_designer, and the choosers open
 * as its children. Calls that concern the panel's own controls go through hooks, and a hook that
 * is not set makes its call do nothing or give a neutral answer. The selection is read from the
 * designer at each call, so nothing about it is stored here.
 */
#include "DesignerPanelCommands.h"

#include "PageValues.h"
#include "frmButtonFunction.h"
#include "frmFonts.h"
#include "frmShapes.h"
#include "mdiFrontPage.h"

#include <cmath>

namespace cv::menu {

// Members are built in the order they are declared, so commands receives *this before hooks and
// m_designer exist. The PanelCommands constructor must therefore not call back into its host.
DesignerPanelCommands::DesignerPanelCommands(mdiFrontPage& designer)
    : commands(designer.page, *this), m_designer(designer)
{
}

DesignerPanelCommands::~DesignerPanelCommands()
{
    // The dialog was given this object as its host, so it must not outlive it. The parent test
    // leaves a dialog alone that belongs to another designer window.
    if (frmButtonFunction* open = frmButtonFunction::Loaded(); open && open->parentWidget() == &m_designer)
        delete open;
}

std::optional<ObjectRef> DesignerPanelCommands::SelectedItem() const { return m_designer.SelectedItem(); }

QString DesignerPanelCommands::ChooseFromLibrary(const QString& category)
{
    return m_designer.ChooseLibraryPicture(category);
}

int DesignerPanelCommands::ChooseShape(int current)
{
    // Runs modally. -1 stands for a cancelled choice, so the caller can tell it from a shape code.
    frmShapes chooser(current, &m_designer);
    if (chooser.exec() != QDialog::Accepted)
        return -1;
    return chooser.ChosenShapeCode;
}

QString DesignerPanelCommands::ChooseFont(const QString& current)
{
    // Cancelling gives back the current font, so the caller cannot tell it from choosing the same
    // font again.
    return frmFonts::Choose(current, &m_designer).value_or(current);
}

std::optional<PanelCommandsHost::DvdMovie> DesignerPanelCommands::ChooseDvdMovie(const QString& preset)
{
    // Without a chooser the result is empty, the same as when the user chooses no movie.
    // HasDvdMovieChooser tells the two apart.
    return hooks.chooseDvdMovie ? hooks.chooseDvdMovie(preset) : std::nullopt;
}

void DesignerPanelCommands::OpenButtonFunction() { frmButtonFunction::Open(*this, &m_designer); }

void DesignerPanelCommands::PopUpChangePictureMenu()
{
    if (hooks.popUpChangePictureMenu)
        hooks.popUpChangePictureMenu();
}

void DesignerPanelCommands::SaveInUndoStep(const QString& fileName) { m_designer.SaveInUndoStep(fileName); }

void DesignerPanelCommands::LoadPictureAtCorrectSize(int index) { m_designer.LoadPictureAtCorrectSize(index); }

void DesignerPanelCommands::ApplyPictureEffects(int index) { m_designer.ApplyPictureEffects(index); }

void DesignerPanelCommands::DrawShape(int index) { m_designer.DrawShape(index); }

void DesignerPanelCommands::CreateBackground(bool forceReloadImage)
{
    m_designer.compositor.CreateBackground(forceReloadImage);
}

// Replaces the composed picture's alpha channel with a white 8-bit image of the same size, which
// makes every pixel fully opaque. If there is no picture, or the white image cannot be made or
// filled, the old alpha channel stays as it is.
void DesignerPanelCommands::MakeComposedPictureOpaque(int index)
{
    cv::ImageControl* composed = m_designer.page.Composed(ItemPicture, index);
    if (!composed || !composed->HasImage())
        return;
    cv::ImageControl white;
    if (white.CreateImage(composed->ImageWidth(), composed->ImageHeight(), 8) != 0 || white.FillImage(0xFFFFFF) != 0)
        return;
    composed->SetAlphaChannel(white.ImageHandle());
}

bool DesignerPanelCommands::MakeProportional(bool useNaturalSize)
{
    const std::optional<ObjectRef> item = SelectedItem();
    if (!item)
        return false;
    // A copy, not a reference: the editor resizes this same control, and a reference would show
    // the new size on both sides of the comparison. The result is true only when the width or
    // height really changed.
    const CanvasControl before = m_designer.page.Control(item->kind, item->index);
    m_designer.editor.MakeProportional(*item, useNaturalSize);
    const CanvasControl& after = m_designer.page.Control(item->kind, item->index);
    return before.width != after.width || before.height != after.height;
}

void DesignerPanelCommands::PositionButtonStuff(int index, bool force) { m_designer.PositionButtonStuff(index, force); }

void DesignerPanelCommands::SetHighlight(bool on) { m_designer.SetHighlight(on); }

void DesignerPanelCommands::AddPicture(const QString& file, bool forButton, bool changeExisting)
{
    // AddPicture takes only the file name. The editor holds the other two choices in these fields,
    // so they are set before the call.
    m_designer.editor.PictureForButton = forButton;
    m_designer.editor.ChangeExistingPicture = changeExisting;
    m_designer.editor.AddPicture(file);
}

int DesignerPanelCommands::AddNewShape(int width, int height)
{
    return m_designer.editor.AddNewShape(true, width, height);
}

// With no selection the result is a default QSize, which is -1 by -1 and invalid, not 0 by 0.
// Otherwise the control's twips are converted and rounded to the nearest pixel.
QSize DesignerPanelCommands::SelectedControlPixels() const
{
    const std::optional<ObjectRef> item = SelectedItem();
    if (!item)
        return {};
    const CanvasControl& c = m_designer.page.Control(item->kind, item->index);
    return QSize(int(std::lround(c.width / kTwipsPerPixel)), int(std::lround(c.height / kTwipsPerPixel)));
}

void DesignerPanelCommands::StartPainting() { m_designer.StartPainting(); }

void DesignerPanelCommands::somethingChanged() { m_designer.editor.somethingChanged(); }

void DesignerPanelCommands::EnableSaveButton(bool enabled, bool undoPoint)
{
    m_designer.EnableSaveButton(enabled, undoPoint);
}

void DesignerPanelCommands::CheckSettingsEnables()
{
    if (hooks.checkSettingsEnables)
        hooks.checkSettingsEnables();
}

void DesignerPanelCommands::SaveSettingsPanel()
{
    if (hooks.saveSettingsPanel)
        hooks.saveSettingsPanel();
}

void DesignerPanelCommands::LoadSettingsPanel()
{
    if (hooks.loadSettingsPanel)
        hooks.loadSettingsPanel();
}

void DesignerPanelCommands::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    m_designer.ShowDetailBar(kind, brandNewText);
}

// The panel's label wins when its hook is set; otherwise the name last given to SetFontLabel is
// returned.
QString DesignerPanelCommands::FontLabel() const { return hooks.fontLabel ? hooks.fontLabel() : m_fontLabel; }

void DesignerPanelCommands::SetFontLabel(const QString& name)
{
    m_fontLabel = name;
    if (hooks.setFontLabel)
        hooks.setFontLabel(name);
}

void DesignerPanelCommands::TextChanged()
{
    if (hooks.textChanged)
        hooks.textChanged();
}

// Without the hook the box counts as not checked.
bool DesignerPanelCommands::EdgeBoxChecked() const { return hooks.edgeBoxChecked && hooks.edgeBoxChecked(); }

void DesignerPanelCommands::SetButtonStyleOption(int style)
{
    if (hooks.setButtonStyleOption)
        hooks.setButtonStyleOption(style);
}

// Points into the page's own records, so the caller's writes change the page directly. Null when
// nothing is selected, when the selection is not a button, or when its index lies outside the
// slots.
ButtonInfo* DesignerPanelCommands::SelectedButton()
{
    const std::optional<ObjectRef> item = SelectedItem();
    if (!item || item->kind != ItemButton || item->index < 0 || item->index >= kObjectSlots)
        return nullptr;
    return &m_designer.page.FrontPageButtons[item->index];
}

// The dialog is enabled after the designer has been disabled; in the other order the designer
// would take the dialog down with it.
void DesignerPanelCommands::SetDesignerEnabled(bool enabled)
{
    m_designer.setEnabled(enabled);
    // The function dialog is a window of the designer: disabling the designer
    // disables it too, so it is enabled again on its own.
    if (frmButtonFunction* open = frmButtonFunction::Loaded(); open && !enabled)
        open->setEnabled(true);
}

// Called after the dialog has written a button's function. The panel is loaded from the record
// first, then the button's bar is shown, and last Save is lit with an undo point.
void DesignerPanelCommands::FunctionWritten()
{
    LoadSettingsPanel();
    m_designer.ShowDetailBar(ItemButton, false);
    m_designer.EnableSaveButton(true, true);
}

void DesignerPanelCommands::ShowOrganizer() { m_designer.ShowOrganizerForPictures(); }

void DesignerPanelCommands::OrganizerRowDropped() { m_designer.GiveButtonOrganizerItem(); }

} // namespace cv::menu
