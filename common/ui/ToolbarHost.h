#pragma once

#include <QString>

// A picture tool bar as the tool-bar logic (mdlToolbar) sees it: buttons
// that have a name (the stem of their picture keys), a tag and an enabled
// state, and a window that holds the highlighted button and shows a picture
// by key. No widgets here, so the state logic can be driven on its own.
namespace cv {

class ToolbarButton {
public:
    virtual QString ToolbarName() const = 0;
    virtual QString ToolbarTag() const = 0;
    virtual bool ToolbarEnabled() const = 0;
    virtual void SetToolbarEnabled(bool enabled) = 0;

protected:
    ~ToolbarButton() = default;
};

class ToolbarHost {
public:
    // The button that shows its highlighted or pressed picture, or none.
    ToolbarButton* tbHighlightedButton = nullptr;

    // Shows the picture with this key on the button, from the window's
    // large-button list (imgListToolbar_Large) or its ordinary list
    // (imgListToolbar). A missing key raises cv::RaisedError.
    virtual void ShowToolbarPicture(ToolbarButton& button, const QString& key, bool largeList) = 0;

protected:
    ~ToolbarHost() = default;
};

} // namespace cv
