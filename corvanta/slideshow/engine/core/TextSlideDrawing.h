#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>

// The drawing of text slides that the main program's engine and the player
// share: the size search, the soft shadow and the centred lines. The two
// differ in a few choices, which the style holds.
namespace TextSlideDrawing {

// Font size of a text slide that fits its text into the slide.
constexpr float kAutoSize = -1;

struct Style {
    int scale = 1; // drawn at scale times the slide's size, then shrunk
    double shadowDivisor = 24; // the shadow lies s / divisor drawing pixels right and down
    bool wholePixelBoxes = true; // boxes and lines on whole pixels (halves to even)
    int penWidth = 3; // 0: two drawing pixels, more for large sizes
    bool blurShadow = true; // false: a sharp shadow
    int smallestFixedPoints = 1; // where the fixed-size search stops
    int smallestAutoPoints = 2;

    // The main program's slides: twice the size, halved.
    static Style Engine();
    // The player's: at the slide's size, the fast flag leaving the blur out.
    static Style Player(bool fast);
};

// Where one slide's parts go, in drawing pixels.
struct Layout {
    int points = 0; // the font size s
    double shadowOffset = 0;
    int blurRadius = 0;
    QRectF textBox;
    QRectF shadowBox;
    QLineF upperLine;
    QLineF lowerLine;
};

// The point size the text takes on a drawing of canvasWidth x canvasHeight
// (fontSize 0 counts as automatic).
int PointSize(int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize,
    const Style& style);
Layout LayOut(int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize,
    const Style& style);

// The slide of exactly width x height pixels: the text centred line by line
// on the background colour (0x00BBGGRR colours), with an optional shadow in
// the darkened background colour and lines above and below in the text
// colour. A null picture when the size is refused (below 1 or above 16383).
QImage Draw(int width, int height, qint32 backgroundColor, qint32 fontColor, const QString& fontName,
    const QString& text, bool borderLines, bool dropShadow, float fontSize, const Style& style);

// Whether the font system has a face for the name, itself or a family it
// stands for (as "Arial" stands for "Liberation Sans").
bool FontAvailable(const QString& fontName);

} // namespace TextSlideDrawing
