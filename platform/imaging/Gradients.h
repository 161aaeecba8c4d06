#pragma once

#include <QImage>

// Two-colour gradients by the fill records' style codes.
namespace cv::filters {

enum GradientStyleCode : int {
    GradientHorizontal = 1000, // start colour at the left, end colour at the right
    GradientVertical = 1002, // start at the top
    GradientCircular = 4001, // start in the centre, end at the corners
    GradientLeftTop = 2004, // start in the named corner, end in the opposite one
    GradientLeftBottom = 2005,
    GradientRightTop = 2006,
    GradientRightBottom = 2007,
};

bool IsGradientStyle(int style);

// A width x height Format_RGB32 picture of the gradient in steps bands (at
// least 2); exact integer colours. Null for an unknown style or size.
QImage GradientImage(int width, int height, int style, QRgb start, QRgb end, int steps);

} // namespace cv::filters
