#pragma once

#include <QRect>
#include <QString>

// The arithmetic of the "Edit Image" tab and of the view's band: parameter
// mappings, the Resize target and its texts, and a band brought into the
// view.
namespace mdlPicEdit {

// A colour-weight slider (0 at its top) as a weight: 0 gives 1.00, 100 0.00.
float BalanceColorValue(qint16 value);
// The red-eye slider as the threshold: 100 gives 141, 0 gives 218.
qint16 GetRedEyeThreshold(int sliderValue);

// The Resize slider (-100 .. 100) as a size factor: 0 gives 1, 50 2.125,
// 100 10, -50 about 0.4706, -100 0.1.
float ResizeFactor(int sliderValue);
struct ResizeTarget {
    qint64 width = 0;
    qint64 height = 0;
};
// W x H times the factor, each rounded half to even.
ResizeTarget ResizeTargetFor(int width, int height, int sliderValue);
// "The new size is 912 x 684   (114%)".
QString NewSizeText(int width, const ResizeTarget& target);
// "The image size is currently W x H (pixels).  " and whether it shows at
// its natural size (the picture less than 1.1 times the view's width).
QString SizeDescription(int width, int height, int viewWidth);
// The question comes only for more than 4,000,000 pixels with the slider
// above 20; the product is taken in 64 bits, so no size overflows.
bool ResizeNeedsQuestion(const ResizeTarget& target, int sliderValue);

// A band (negative sizes when drawn left or up) with positive sizes, inside
// a view of the given size.
QRect RubberBandInBounds(int left, int top, int width, int height, int viewWidth, int viewHeight);

} // namespace mdlPicEdit
