/*
 * Forwards designer requests to mdiFrontPage and answers state queries from its current instance,
 * reduced to plain bool and int results.
 */
#include "DesignerOpener.h"

#include "mdiFrontPage.h"

namespace cv::menu {

bool OpenImageDesigner(int mode, bool fromTemp)
{
    return mdiFrontPage::OpenImageDesigner(mode, fromTemp) != nullptr;
}

bool OpenImageDesignerPicture(const QString& folder, const QString& file)
{
    return mdiFrontPage::OpenImageDesignerPicture(folder, file) != nullptr;
}

bool DesignerOrganizerPeer::IsLoaded() const
{
    return mdiFrontPage::Current() != nullptr;
}

int DesignerOrganizerPeer::DesignerMode() const
{
    const mdiFrontPage* w = mdiFrontPage::Current();
    // With no current page this yields 0, so IsLoaded() is what separates that case from a stored
    // 0.
    return w ? w->page.DesignerMode : 0;
}

bool DesignerOrganizerPeer::MenuButtonSelected() const
{
    const mdiFrontPage* w = mdiFrontPage::Current();
    // The null test must come first; a button type without a selected item still gives false.
    return w && w->editor.itemTypeSelected == ItemButton && w->editor.SelectedItem.has_value();
}

} // namespace cv::menu
