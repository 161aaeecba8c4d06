#pragma once

// The designer's pictures (tool bars, shapes, the lock's blink) are built
// into its library; a static library names its resources once before use.
namespace cv::menu {
void LoadDesignerPictures();
}
