#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>

// The hidden window of product pictures: the numbered pictures of the
// windows, the progress-bar pieces and the arrow buttons. It has no
// behaviour; it loads on first use and is never shown.
class frmProductGraphics final : public QWidget {
    Q_OBJECT
public:
    static frmProductGraphics& Get();

    // Numbered product pictures 0 to 23.
    std::array<QPixmap, 24> pctReplace;

    // Progress pieces, in the pixel layout the bar painter copies from.
    QImage pctFullProgress, pctEmptyProgress;
    QImage pctFullProgressShort, pctEmptyProgressShort;
    QImage pctFullProgressBrown, pctEmptyProgressBrown;
    QImage pctFullProgressShortTexture, pctEmptyProgressShortTexture;
    QImage pctRed;

    // Arrow buttons by look: 0 disabled, 1 normal, 2 under the mouse, 3 pressed.
    std::array<QPixmap, 4> pctUp, pctDown, pctLeft, pctRight;

    QPixmap imgHelpSmall;
    QColor cmdButtonBackColor {194, 181, 160}; // the colour of command buttons
    QPixmap imgFade; // imgFade(0)
    std::array<QPixmap, 3> Image1; // elements 1 and 2

private:
    frmProductGraphics();
};
