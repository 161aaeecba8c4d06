#pragma once

#include <QPixmap>
#include <QString>

namespace cv::menu {

// A button function's icon, the one picture of it that both the property
// panel and the button-function dialog show: the function's drawing, lit
// in gold when hi. A key ending in "Hi" (the panel's "WebSiteHi") is that
// function's lit drawing; an empty or unknown key gives an empty picture.
QPixmap FunctionIcon(const QString& key, int side, bool hi);

} // namespace cv::menu
