#pragma once

#include "OrganizerPeers.h"

#include <functional>

// The open designer window as the organizer's hand-offs reach it: its mode
// and selection, the page's button records, adding a picture, the property
// panel, the "Select Button Function" dialog and opening the image designer
// on an item folder's picture. Register it with OrganizerPeers::SetDesigner.
namespace cv::menu {

class DesignerOrganizerHandOffs final : public OrganizerPeers::MenuDesigner {
public:
    // The dialog hooks start on the designer's own function dialog.
    DesignerOrganizerHandOffs();

    bool IsLoaded() const override;
    int DesignerMode() const override;
    bool MenuButtonSelected() const override;
    bool ButtonFunctionSelectionMode() const override { return false; }

    int SelectedButtonIndex() const override;
    ButtonFunction GetButtonFunction(int index) const override;
    void SetButtonFunction(int index, const ButtonFunction& function) override;
    void AddPicture(const QString& path) override;
    void BringToFront() override;
    void Focus() override;
    void LoadSettingsPanel() override;
    bool ButtonFunctionDialogLoaded() const override;
    void ButtonFunctionDialogLoadInfo(bool firstTime) override;
    void ButtonFunctionDialogToFront() override;
    Opening OpenImageDesignerPicture(const QString& folder, const QString& file) override;

    // The "Select Button Function" dialog, once the designer has one: whether
    // it is loaded, its refresh from the selected button, and bringing it
    // to the front. Empty: no dialog is loaded.
    std::function<bool()> dialogLoaded;
    std::function<void(bool firstTime)> dialogLoadInfo;
    std::function<void()> dialogToFront;
};

} // namespace cv::menu
