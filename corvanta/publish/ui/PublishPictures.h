#pragma once

#include <QPixmap>
#include <QString>

// The publish wizard's own pictures, drawn here: the option icons ("CD",
// "CDHi", "Save", "SaveHi", 24 x 24) and the page pictures (0 ISO disc,
// 1 movie disc, 2 portable drive, 3 camera disc, 4 the large auto-run disc).
namespace PublishPictures {

QPixmap OptionIcon(const QString& key);
QPixmap PagePicture(int index);
// The small CD and DVD marks of the space bar.
QPixmap DiscMark(bool dvd);

} // namespace PublishPictures
