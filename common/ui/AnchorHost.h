#pragma once

// The members a window carries to have its controls anchored to its edges
// (mdlKNVL::ResizeAnchors). All four are in twips; a window sets them when it
// loads, as a rule to its design size, which is then also its smallest size.
namespace cv {

class AnchorHost {
public:
    int FormMinHeight = 0;
    int FormMinWidth = 0;
    int FormHeight = 0;
    int FormWidth = 0;

    // Sets all four to the given client size in pixels.
    void SetDesignSize(int widthPx, int heightPx);

protected:
    ~AnchorHost() = default;
};

} // namespace cv
