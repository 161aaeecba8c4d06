/*
 * Draws the main program's text slides by handing the shared drawing the Engine style, then puts
 * the picture into an image control. Refused sizes and failed drawings are reported, not thrown
 * from here.
 */
#include "mdlCommonToPlaydeck.h"

#include "ErrorReport.h"
#include "ImageControl.h"
#include "ImageStatus.h"
#include "TextSlideDrawing.h"
#include "mdlKNVLFonts.h"

namespace mdlCommonToPlaydeck {

int TextSlidePointSize(int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize)
{
    // The font name is used as given, while GenerateTextSlide first runs its own through
    // GetValidFontName.
    return TextSlideDrawing::PointSize(
        canvasWidth, canvasHeight, fontName, text, fontSize, TextSlideDrawing::Style::Engine());
}

void GenerateTextSlide(cv::ImageControl& lead, int width, int height, qint32 backgroundColor, qint32 fontColor,
    const QString& fontName, const QString& text, bool borderLines, bool dropShadow, float fontSize)
{
    constexpr int kLargestSide = 16383; // twice it must still be a 16-bit size
    // Twice 16383 is 32766, within 32767; 16384 would give 32768.
    if (width > kLargestSide || height > kLargestSide || width < 1 || height < 1) {
        cv::ReportError(QStringLiteral("GenerateTextSlide"), cv::ErrOverflow, QStringLiteral("Overflow"));
        return;
    }
    QString asked = fontName;
    const QString name = mdlKNVL::GetValidFontName(asked);
    QImage slide = TextSlideDrawing::Draw(width, height, backgroundColor, fontColor, name, text, borderLines,
        dropShadow, fontSize, TextSlideDrawing::Style::Engine());
    // The size was checked above, so a null picture here is reported as lack of memory, and lead
    // is left untouched.
    if (slide.isNull()) {
        cv::ReportError(
            QStringLiteral("GenerateTextSlide"), cv::ErrInvalidProcedureCall, cv::ImageStatusText(cv::ImgErrNoMemory));
        return;
    }
    cv::ImageBitmap bitmap;
    bitmap.color = slide;
    bitmap.bitsPerPixel = 32;
    lead.SetImageHandle(bitmap);
}

} // namespace mdlCommonToPlaydeck
