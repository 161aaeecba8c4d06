/*
 * Draws the icons of the transition chooser once and hands them out as one shared image list. Two
 * small scenes serve as the outgoing and the incoming picture; for each group they are composed
 * half way through one of its transitions, framed and stored under the group's key. "None" and
 * "Random" get pictures made by hand, and the header marks go in under fixed names. The list is
 * built on the first request, which needs a running QApplication because it makes pixmaps and
 * draws text.
 */
#include "TransitionPictures.h"

#include "ImageList.h"
#include "TransitionCompositor.h"
#include "mdlImageFile.h"

#include <QPainter>
#include <QPainterPath>

namespace slideshow {

namespace {

// Two pixels on each side are left for the frame: 48 - 4 = 44.
constexpr int kInner = kTransitionIconSize - 4;

// A small evening picture (outgoing) and a small day picture (incoming).
QImage Evening()
{
    QImage image(kInner, kInner, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kInner);
    sky.setColorAt(0, QColor(250, 170, 90));
    sky.setColorAt(1, QColor(240, 110, 60));
    // A new QImage has undefined pixels, so the sky has to cover the whole of it before the rest
    // is drawn.
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 230, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kInner * 0.45, kInner * 0.55), 8, 8);
    QPainterPath hill;
    hill.moveTo(0, kInner);
    hill.lineTo(0, kInner * 0.6);
    hill.lineTo(kInner * 0.4, kInner * 0.45);
    hill.lineTo(kInner, kInner * 0.7);
    hill.lineTo(kInner, kInner);
    // Painted after the sun so that the ridge hides its lower part. Filling closes the outline by
    // itself.
    p.fillPath(hill, QColor(90, 60, 70));
    return image;
}

QImage Day()
{
    QImage image(kInner, kInner, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kInner);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(190, 220, 250));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kInner * 0.72, kInner * 0.25), 6, 6);
    QPainterPath hill;
    hill.moveTo(0, kInner);
    hill.lineTo(0, kInner * 0.7);
    hill.lineTo(kInner * 0.55, kInner * 0.5);
    hill.lineTo(kInner, kInner * 0.65);
    hill.lineTo(kInner, kInner);
    p.fillPath(hill, QColor(50, 130, 60));
    return image;
}

QPixmap Framed(const QImage& inner)
{
    QImage icon(kTransitionIconSize, kTransitionIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    // The fill covers pixels 1 to 46 and the picture 2 to 45, which leaves a one-pixel border and
    // a transparent pixel outside it.
    p.fillRect(QRect(1, 1, kInner + 2, kInner + 2), QColor(80, 90, 110));
    p.drawImage(2, 2, inner);
    return QPixmap::fromImage(icon);
}

QPixmap GroupPicture(int number, const QImage& a, const QImage& b)
{
    cv::TransitionCompositor compose;
    QImage frame(a.size(), QImage::Format_RGB32);
    // 0.5 asks for the frame half way through the transition.
    mdlImageFile::DoTransition(compose, a, b, frame, 0.5, number, a.width(), a.height());
    return Framed(frame);
}

// The mark beside a group header: a small box with a plus or a minus.
QPixmap Mark(int sign)
{
    QImage icon(kTransitionIconSize, kTransitionIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    if (sign != 0) {
        QPainter p(&icon);
        const QRect box(17, 17, 13, 13);
        p.fillRect(box, Qt::white);
        p.setPen(QColor(110, 120, 140));
        // An outline drawn with a one-pixel pen is one pixel larger than its rectangle, so 12 x 12
        // traces the edge of the 13-pixel box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(QColor(20, 30, 60));
        p.drawLine(20, 23, 26, 23);
        if (sign > 0)
            p.drawLine(23, 20, 23, 26);
    }
    return QPixmap::fromImage(icon);
}

cv::ImageList Build()
{
    cv::ImageList list;
    const QImage a = Evening();
    const QImage b = Day();
    // The transition each group's picture shows.
    static constexpr int kShown[] = {1,  5,  16, 22, 26, 30, 36, 38, 48, 54, 60, 62, 70,
                                     72, 76, 78, 82, 86, 88, 96, 99, 101, 109};
    // The key comes from the same function that the chooser's grid uses, so its lookup matches. A
    // group with no number in kShown would get no picture from this loop.
    for (int n : kShown)
        list.Add(mdlImageFile::TransitionGroupKey(n), GroupPicture(n, a, b));
    // "None": the one picture simply followed by the other.
    QImage cut = a;
    {
        // The scope ends the painter before Framed reads the picture. Painting detaches cut from
        // a, which stays whole for the "Random" picture below.
        QPainter p(&cut);
        // Takes the right half from b, columns 22 to 43 of 44; the subtraction would also cover
        // the last column of an odd size.
        p.drawImage(QRect(kInner / 2, 0, kInner - kInner / 2, kInner), b, QRect(kInner / 2, 0, kInner - kInner / 2, kInner));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(kInner / 2, 0, kInner / 2, kInner);
    }
    list.Add(QStringLiteral("None"), Framed(cut));
    // "Random": a block frame with a question mark.
    QImage random(a.size(), QImage::Format_RGB32);
    {
        cv::TransitionCompositor compose;
        mdlImageFile::DoTransition(compose, a, b, random, 0.5, 4, a.width(), a.height());
        QPainter p(&random);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        // A translucent dark copy, one pixel right and down, sets the white question mark off from
        // light blocks.
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(QRect(1, 1, kInner, kInner), Qt::AlignCenter, QStringLiteral("?"));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, kInner, kInner), Qt::AlignCenter, QStringLiteral("?"));
    }
    list.Add(QStringLiteral("Random"), Framed(random));
    list.Add(QStringLiteral("plus"), Mark(1));
    list.Add(QStringLiteral("minus"), Mark(-1));
    list.Add(QStringLiteral("blank"), Mark(0));
    return list;
}

} // namespace

const cv::ImageList& TransitionImageList()
{
    static const cv::ImageList list = Build();
    return list;
}

} // namespace slideshow
