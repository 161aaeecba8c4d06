#pragma once

#include "MenuPage.h"

#include <optional>

// The designer's Delete command: the selected object goes, a button with
// every part it has; the property panel then shows the background, Save is
// enabled with an undo point and the page is painted again.
namespace cv::menu {

class DesignerCommandsHost {
public:
    virtual ~DesignerCommandsHost() = default;
    virtual void DeleteObject(FrontPageItemType kind, int index) = 0;
    virtual void SelectNothing() = 0;
    virtual void ShowDetailBar(FrontPageItemType kind, bool brandNewText) = 0;
    virtual void EnableSaveButton(bool enabled, bool undoPoint) = 0;
    virtual void StartPainting() = 0;
};

// selected: the selection's kind and index (nothing: "Nothing selected to
// delete.").
void DeleteSelectedItem(MenuPage& page, std::optional<ObjectRef> selected, FrontPageItemType kindSelected,
    DesignerCommandsHost& host);

// Takes an object off the page: out of its paint order and its controls
// unloaded; its working files are left out of the next save.
void RemoveObjectFromPage(MenuPage& page, FrontPageItemType kind, int index);

} // namespace cv::menu
