#pragma once

#include <QPixmap>
#include <QString>

namespace cv::menu {

// A button function's icon, the one picture of it that both the property
// panel and the button-function dialog show: a rounded tile in the
// function's colour with its initial, brighter when hi. A key ending in "Hi"
// (the panel's "WebSiteHi") is that function's brighter tile; an empty or
// unknown key gives a grey tile without a letter.
QPixmap FunctionIcon(const QString& key, int side, bool hi);

} // namespace cv::menu
