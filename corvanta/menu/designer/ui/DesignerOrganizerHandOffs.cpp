/*
 * Gives the organizer access to the open designer: its mode, its selected button, the page's
 * button records and its windows. The designer window is looked up again through
 * mdiFrontPage::Current() when a call needs it, so no pointer to a closed window is kept here.
 * When no designer is open, the queries give false, 0 or -1 and the window actions do nothing,
 * while reading or writing a button record and adding a picture throw. The function dialog is
 * reached through three replaceable hooks, which the constructor points at frmButtonFunction.
 */
#include "DesignerOrganizerHandOffs.h"

#include "frmButtonFunction.h"
#include "mdiFrontPage.h"

#include <stdexcept>

namespace cv::menu {

namespace {
// For calls that make no sense without a window: they throw instead of returning a made-up value.
mdiFrontPage& Open()
{
    mdiFrontPage* w = mdiFrontPage::Current();
    if (!w)
        throw std::runtime_error("The Presentation Menu designer window has closed.");
    return *w;
}

// Valid indexes run from 0 to kObjectSlots - 1. The -1 that SelectedButtonIndex gives for "no
// button" throws here, so callers test it first.
ButtonInfo& Record(MenuPage& page, int index)
{
    if (index < 0 || index >= kObjectSlots)
        throw std::out_of_range("Subscript out of range");
    return page.FrontPageButtons[static_cast<size_t>(index)];
}
} // namespace

DesignerOrganizerHandOffs::DesignerOrganizerHandOffs()
{
    // The hooks ask for the loaded dialog at each call, because it can be opened and closed while
    // this object lives.
    dialogLoaded = [] { return frmButtonFunction::Loaded() != nullptr; };
    dialogLoadInfo = [](bool firstTime) {
        if (frmButtonFunction* d = frmButtonFunction::Loaded())
            d->LoadInfo(firstTime);
    };
    dialogToFront = [] {
        if (frmButtonFunction* d = frmButtonFunction::Loaded()) {
            d->raise();
            d->activateWindow();
        }
    };
}

bool DesignerOrganizerHandOffs::IsLoaded() const { return mdiFrontPage::Current() != nullptr; }

// With no window the answer is 0, which is also the presentation menu's mode; only IsLoaded tells
// the two cases apart.
int DesignerOrganizerHandOffs::DesignerMode() const
{
    const mdiFrontPage* w = mdiFrontPage::Current();
    return w ? w->page.DesignerMode : 0;
}

bool DesignerOrganizerHandOffs::MenuButtonSelected() const { return SelectedButtonIndex() >= 0; }

int DesignerOrganizerHandOffs::SelectedButtonIndex() const
{
    const mdiFrontPage* w = mdiFrontPage::Current();
    // Both the selected type and the selected item must say button; if they disagree, the
    // selection counts as no button.
    if (!w || w->editor.itemTypeSelected != ItemButton || !w->editor.SelectedItem
        || w->editor.SelectedItem->kind != ItemButton)
        return -1;
    return w->editor.SelectedItem->index;
}

OrganizerPeers::MenuDesigner::ButtonFunction DesignerOrganizerHandOffs::GetButtonFunction(int index) const
{
    const ButtonInfo& b = Record(Open().page, index);
    return {b.function, b.functionInfo, b.functionInfoCaption};
}

// Writes the three function fields straight into the page's record and leaves the record's other
// fields alone.
void DesignerOrganizerHandOffs::SetButtonFunction(int index, const ButtonFunction& function)
{
    mdiFrontPage& w = Open();
    ButtonInfo& b = Record(w.page, index);
    b.function = function.code;
    b.functionInfo = function.info;
    b.functionInfoCaption = function.caption;
    // The page has changed: closing asks to save it.
    w.editor.somethingChanged();
}

void DesignerOrganizerHandOffs::AddPicture(const QString& path) { Open().AddPicture(path); }

void DesignerOrganizerHandOffs::BringToFront()
{
    if (mdiFrontPage* w = mdiFrontPage::Current()) {
        // A minimized window is restored first, since raising it would not bring it back into
        // view.
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void DesignerOrganizerHandOffs::Focus()
{
    if (mdiFrontPage* w = mdiFrontPage::Current()) {
        w->activateWindow();
        w->setFocus();
    }
}

void DesignerOrganizerHandOffs::LoadSettingsPanel()
{
    // Shows the panel for the type already selected; false means the text is not brand new.
    if (mdiFrontPage* w = mdiFrontPage::Current())
        w->ShowDetailBar(w->editor.itemTypeSelected, false);
}

// An empty hook counts as "no dialog loaded", and the test also keeps an empty std::function from
// being called, which would throw.
bool DesignerOrganizerHandOffs::ButtonFunctionDialogLoaded() const { return dialogLoaded && dialogLoaded(); }

void DesignerOrganizerHandOffs::ButtonFunctionDialogLoadInfo(bool firstTime)
{
    if (dialogLoadInfo)
        dialogLoadInfo(firstTime);
}

void DesignerOrganizerHandOffs::ButtonFunctionDialogToFront()
{
    if (dialogToFront)
        dialogToFront();
}

OrganizerPeers::MenuDesigner::Opening DesignerOrganizerHandOffs::OpenImageDesignerPicture(
    const QString& folder, const QString& file)
{
    // A null window means the opening was cancelled, so the callback is set only on a window that
    // exists.
    mdiFrontPage* w = mdiFrontPage::OpenImageDesignerPicture(folder, file);
    if (!w)
        return Opening::Cancelled;
    // A new picture saved into an item folder reloads the organizer's grid.
    w->itemFolderChanged = [](const QString& savedInto) { OrganizerPeers::ItemFolderChanged(savedInto); };
    return Opening::Opened;
}

} // namespace cv::menu
