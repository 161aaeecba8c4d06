#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace cv::testing {

// The environment of a program started on an account that has never run it:
// HOME and every XDG folder below root (its private "run" folder made), the
// offscreen platform and no leak report. The caller adds the program's own
// switches (CV_SMOKE_TEST, CV_GRAB_DIR).
QProcessEnvironment FreshHomeEnvironment(const QString& root);

} // namespace cv::testing
