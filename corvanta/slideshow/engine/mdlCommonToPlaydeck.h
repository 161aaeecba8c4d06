#pragma once

#include <QString>
#include <QtGlobal>

namespace cv {
class ImageControl;
}

// The slideshow drawing the main program shares with the player.
namespace mdlCommonToPlaydeck {

// Font size of a text slide that fits its text into the slide.
constexpr float kTextSlideAutoSize = -1;

// Draws a text slide of exactly width x height pixels into lead: the text
// centred line by line on the background colour, with an optional soft
// shadow and lines above and below. fontSize is the share of the slide's
// height one line takes, in percent, or -1 (and 0) to fit the text. Drawn
// at twice the size and shrunk. A side above 16383 pixels, or below 1, is
// refused and reported; lead then keeps what it held.
void GenerateTextSlide(cv::ImageControl& lead, int width, int height, qint32 backgroundColor, qint32 fontColor,
    const QString& fontName, const QString& text, bool borderLines, bool dropShadow, float fontSize);

// The point size the text is drawn at on the double-size canvas (2 to 400).
int TextSlidePointSize(int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize);

} // namespace mdlCommonToPlaydeck
