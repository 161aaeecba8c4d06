#pragma once

namespace cv {
class PictureBox;
}

// The themed progress bars: a bar is composed from a full and an empty
// picture of the same size, copied pixel for pixel, so it looks like its
// artwork at every percentage.
namespace mdlProgressPaint {

// Paints the bar for percent into box (its kept drawing), in the look the
// flags choose: brown, then textured (red picks the red full piece), then
// short; none gives the plain look. At most two copies and no allocation
// once the box's drawing exists. Failures paint nothing.
void PaintProgress(cv::PictureBox* box, float percent, bool shortLook, bool brown, bool textured, bool red);

} // namespace mdlProgressPaint
