#pragma once

#include <QPixmap>
#include <QString>

namespace cv {
class ImageList;
}

// The pictures of the transition groups, by group key, and the "plus",
// "minus" and "blank" marks beside the chooser's group headers: the image
// list that the slideshow editor and the transition chooser share. Each
// group's picture is a frame of one of its own transitions, drawn once.
namespace slideshow {

constexpr int kTransitionIconSize = 48;

const cv::ImageList& TransitionImageList();

} // namespace slideshow
