#pragma once

// How plainly a check box's tick or an option button's dot shows in its box,
// as the widget paints itself: the box's own brightness (its middle,
// unticked) less the darkest pixel in the box once ticked, on a 0..765
// scale (red + green + blue). A dark tick in a light box gives several
// hundred; a white tick in a white box, or a box filled with a dark panel
// colour, next to nothing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace cv::testing {

inline int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

inline int TickDepth(QAbstractButton& button)
{
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    const QRect box = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, &button);
    const bool wasChecked = button.isChecked();
    const bool wasExclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    auto grab = [&](bool checked) {
        button.setChecked(checked);
        return button.grab().toImage().scaled(button.size());
    };
    const QImage unticked = grab(false);
    const QImage ticked = grab(true);
    button.setChecked(wasChecked);
    button.setAutoExclusive(wasExclusive);
    const int own = Brightness(unticked.pixel(box.center()));
    int darkest = 3 * 255;
    const QRect inner = box.adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            darkest = std::min(darkest, Brightness(ticked.pixel(x, y)));
    return own - darkest;
}

} // namespace cv::testing
