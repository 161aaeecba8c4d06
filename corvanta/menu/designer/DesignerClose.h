#pragma once

#include <functional>

// Whether the designer window may close: unsaved changes are offered for
// saving ("Save changes?"), and a DVD menu is offered for preparing. The
// window stays open when the user cancels, when the save fails and when
// the preparation refuses the menu.
namespace cv::menu {

struct CloseRequest {
    bool cancelDesignerOpen = false; // the opening was cancelled: close silently
    bool saveEnabled = false; // unsaved changes
    int designerMode = 0;
    // Whether a DVD menu preparer is installed; without one there is no
    // preparing to offer.
    bool canPrepareDvd = false;
    // Saves the page; true when it was saved.
    std::function<bool()> save;
    // Prepares the DVD menu; true when the preparation failed.
    std::function<bool()> prepareDvd;
};

// True when the close is refused (the window stays open).
bool RefuseClose(const CloseRequest& request);

} // namespace cv::menu
