#pragma once

#include "PageRecords.h"

// What the button-function dialog needs of the designer and the organizer.
namespace cv::menu {

class ButtonFunctionHost {
public:
    virtual ~ButtonFunctionHost() = default;
    // The record of the selected button; nullptr when no button is selected.
    virtual ButtonInfo* SelectedButton() = 0;
    // The designer is disabled while the dialog is open.
    virtual void SetDesignerEnabled(bool enabled) = 0;
    // After OK wrote the record: the property panel reloaded, the button's
    // categories shown, the page marked changed with an undo point.
    virtual void FunctionWritten() = 0;
    // Select: the organizer comes up for the user to pick the target.
    virtual void ShowOrganizer() = 0;
    // An organizer row dropped on the dialog: the organizer sets its current
    // item as the button's function (and calls LoadInfo back).
    virtual void OrganizerRowDropped() = 0;
};

} // namespace cv::menu
