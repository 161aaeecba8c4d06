#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// The player's text slides: drawn at the slide area's own size with the
// shared drawing, a shadow s/24 pixels off, blurred over the slide unless
// the fast flag is set, lines of three pixels.
namespace PlayerTextSlide {

// The name when the font system has that family (or one it stands for),
// else "Arial".
QString SetFontNameOrArial(const QString& fontName);

// Replaces bitmap with the slide of exactly width x height pixels. With the
// fast flag the name is used as it is and the shadow stays sharp; a name the
// font system lacks then ends the drawing with only the background. A
// failure is reported under "GenerateTextSlide_DLL"; the bitmap keeps what
// was drawn (at least the background once it was made).
void GenerateTextSlide_DLL(QImage& bitmap, int width, int height, qint32 backgroundColor, qint32 textColor,
    const QString& fontName, const QString& text, bool borderLines, bool dropShadow, float fontSize, bool fast);

} // namespace PlayerTextSlide
