#pragma once

#include <QLine>
#include <QList>
#include <QPoint>

// Where the "Choose a Shape" dialog shows each shape's picture: sixty
// 40 x 40 pictures inside its white panel, each tagged with its shape code.
// Element 0 and element 46 both carry 8001; 46 lies outside the panel and
// is never seen, so a search for 8001 finds the visible one first.
namespace cv::menu {

constexpr int kShapePictures = 60;
constexpr int kShapePictureSide = 40;
constexpr int kHiddenShapeElement = 46;

struct ShapePicture {
    int code = 0;
    QPoint topLeft; // pixels inside the panel
    bool visible = true;
};

const QList<ShapePicture>& ShapeChooserPictures();
// The separator lines inside the panel.
const QList<QLine>& ShapeChooserLines();
// The element the dialog selects for a code at load: the first whose code
// equals it, -1 for none.
int ShapeElementForCode(int code);

} // namespace cv::menu
