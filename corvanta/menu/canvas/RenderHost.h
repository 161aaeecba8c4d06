#pragma once

#include "MenuPage.h"

#include <optional>

// What the object renderers ask of the designer window around the canvas:
// its selection, its selection frame and the layout of a selected button.
// The designer implements it; tests use FakeRenderHost.
namespace cv::menu {

class RenderHost {
public:
    virtual ~RenderHost() = default;
    // The selected object's hit box (a text, picture, shape or button), or
    // nothing.
    virtual std::optional<ObjectRef> SelectedItem() const = 0;
    virtual FrontPageItemType itemTypeSelected() const = 0;
    // True while a new button is being put together.
    virtual bool AddingButton() const = 0;
    // Redraws the selection frame around the selection at its present size.
    virtual void SetHighlight(bool visible) = 0;
    virtual void PositionButtonStuff(int index, bool evenIfAdding) = 0;
};

} // namespace cv::menu
