/*
 * Paints the editor's self-drawn cells: a transition with its icon and three lines of text, and a
 * colour swatch. Both work directly on the caller's painter, and the swatch gets its colour
 * through FromColorValue.
 */
#include "SlideshowCells.h"

#include "ImageList.h"
#include "TransitionPictures.h"
#include "mdlImageFile.h"

#include <QPainter>

namespace slideshow {

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 (0xFF00) pure
// green. Bits above the third byte are ignored.
QColor FromColorValue(qint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void DrawTransitionCell(const QString& transition, QPainter& painter, const QRect& rect)
{
    try {
        if (transition.isEmpty())
            return;
        // Text that is not a number becomes 0, and larger values wrap to 16 bits, so 65535 becomes
        // -1.
        const int n = int(qint16(transition.trimmed().toInt()));
        const int iconSize = kTransitionIconSize;
        const int top = (rect.top() + rect.bottom()) / 2 - iconSize / 2;
        const QString key = mdlImageFile::TransitionGroupKey(n);
        const cv::ImageList& icons = TransitionImageList();
        if (!key.isEmpty() && icons.Contains(key))
            painter.drawPixmap(rect.left() + 5, top, icons.ItemPicture(key));
        const QFontMetrics fm(painter.font());
        // drawText expects the baseline, so the ascent is added to each line's top; the lines
        // start level with the icon and follow 16 pixels apart.
        painter.drawText(rect.left() + 60, top + fm.ascent(), mdlImageFile::TransitionGroupDisplayName(n));
        painter.drawText(rect.left() + 60, top + 16 + fm.ascent(), mdlImageFile::TransitionVariantName(n));
        painter.setPen(QColor(150, 150, 150));
        painter.drawText(rect.left() + 60, top + 32 + fm.ascent(), QStringLiteral("(click here to select)"));
    } catch (...) {
        // The cell stays as far as it was drawn.
    }
}

void DrawColorSwatch(QPainter& painter, const QRect& cell, qint32 colour)
{
    const QRect frame(QPoint(cell.left() + 4, cell.top() + 4), QPoint(cell.left() + 20, cell.bottom() - 4));
    painter.fillRect(frame, Qt::black);
    // One pixel is left free on each side, and the black fill beneath shows there as the frame.
    painter.fillRect(frame.adjusted(1, 1, -1, -1), FromColorValue(colour));
}

} // namespace slideshow
