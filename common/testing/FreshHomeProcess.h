#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace cv::testing {

// The environment of a program started on an account that has never run it:
// HOME and every XDG folder below root (its private "run" folder made), the
// offscreen platform and no display; the leak check with the tests' own
// suppressions (see TestEnvironment.cpp). The caller adds the program's own
// switches (CV_SMOKE_TEST, CV_GRAB_DIR).
QProcessEnvironment FreshHomeEnvironment(const QString& root);

} // namespace cv::testing
