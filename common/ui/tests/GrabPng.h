#pragma once

#include <QString>

class QWidget;

namespace cv::testing {

// Saves a picture of the widget as /tmp/corvanta-grabs/<name>.png (or under
// $CV_GRAB_DIR) for a person to look at; returns the path.
QString GrabPng(QWidget* widget, const QString& name);

} // namespace cv::testing
