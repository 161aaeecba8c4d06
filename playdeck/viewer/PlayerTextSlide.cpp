/*
 * Draws a text slide into the caller's bitmap through the shared TextSlideDrawing, after checking
 * size and font. Failures are reported, not returned, so a caller sees them in the bitmap alone:
 * it is untouched if the size or the background fails, and plain background if a later step does.
 */
#include "PlayerTextSlide.h"

#include "ErrorReport.h"
#include "ImageBitmap.h"
#include "TextSlideDrawing.h"

namespace PlayerTextSlide {

namespace {
// A side of 16383 is accepted; 16384 is reported as an overflow.
constexpr int kLargestSide = 16383;
}

QString SetFontNameOrArial(const QString& fontName)
{
    return TextSlideDrawing::FontAvailable(fontName) ? fontName : QStringLiteral("Arial");
}

void GenerateTextSlide_DLL(QImage& bitmap, int width, int height, qint32 backgroundColor, qint32 textColor,
    const QString& fontName, const QString& text, bool borderLines, bool dropShadow, float fontSize, bool fast)
{
    const QString procedure = QStringLiteral("GenerateTextSlide_DLL");
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        cv::ReportError(procedure, cv::ErrOverflow, QStringLiteral("Overflow"));
        return;
    }
    QImage background(width, height, QImage::Format_RGB32);
    if (background.isNull()) {
        cv::ReportError(procedure, 7, QStringLiteral("Out of memory"));
        return;
    }
    background.fill(cv::ToQRgb(backgroundColor));
    // Handed over before the font check and the drawing, so that either can fail and still leave
    // the background.
    bitmap = background;
    QString name = fontName;
    if (!fast) {
        name = SetFontNameOrArial(fontName);
    } else if (!TextSlideDrawing::FontAvailable(fontName)) {
        cv::ReportError(
            procedure, cv::ErrInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"), fontName);
        return;
    }
    // A font size of 0 asks for the automatic size.
    QImage slide = TextSlideDrawing::Draw(width, height, backgroundColor, textColor, name, text, borderLines,
        dropShadow, fontSize == 0 ? TextSlideDrawing::kAutoSize : fontSize, TextSlideDrawing::Style::Player(fast));
    if (slide.isNull()) {
        cv::ReportError(procedure, 7, QStringLiteral("Out of memory"));
        return;
    }
    bitmap = slide;
}

} // namespace PlayerTextSlide
