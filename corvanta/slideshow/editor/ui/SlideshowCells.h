#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// The pieces the editor draws itself: the transition cell, the colour
// swatch of the options and the pictures of the folder chooser's tree.
namespace slideshow {

// One transition: the group's picture, the group and the variant, and
// "(click here to select)" in grey (left as the pen's colour). An empty
// text draws nothing.
void DrawTransitionCell(const QString& transition, QPainter& painter, const QRect& rect);
// A black-framed swatch 16 pixels wide, 4 pixels in from the cell's edges.
void DrawColorSwatch(QPainter& painter, const QRect& cell, qint32 colour);
QColor FromColorValue(qint32 colour);
// The folder pictures of the tree, numbered from 1 as the organizer's: a
// folder, the open folder, and both for a free folder.
const QList<QPixmap>& FolderPictures();

} // namespace slideshow
