#pragma once

#include <QString>

// One element of a canvas control array: the hit box of a page object. Its
// place and size are in twips (15 to the pixel), held as Singles so that the
// conversions to and from pixels round as the page file expects.
namespace cv::menu {

struct CanvasControl {
    bool loaded = false;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    qint32 z = 0; // stacking number of pictures and shapes
    bool visible = false;
    QString toolTip;
};

} // namespace cv::menu
