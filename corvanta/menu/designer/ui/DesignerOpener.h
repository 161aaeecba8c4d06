#pragma once

#include "OrganizerPeers.h"

#include <QString>

// How the rest of the program opens the designer: the main window for the
// presentation menu (0), the DVD menu (2) and the disc label (3), also
// right after a jump start; the organizer for an Image Designer picture
// (1), and the organizer's view of the open designer.
namespace cv::menu {

// False when the user cancelled the opening (then nothing stays open).
bool OpenImageDesigner(int mode, bool fromTemp = false);
// An item folder's picture (file "" for a new picture).
bool OpenImageDesignerPicture(const QString& folder, const QString& file);

// The organizer's peer for the designer window; register it with
// OrganizerPeers::SetDesigner.
class DesignerOrganizerPeer final : public OrganizerPeers::MenuDesigner {
public:
    bool IsLoaded() const override;
    int DesignerMode() const override;
    bool MenuButtonSelected() const override;
    bool ButtonFunctionSelectionMode() const override { return false; }
};

} // namespace cv::menu
