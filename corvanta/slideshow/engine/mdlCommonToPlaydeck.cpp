#include "mdlCommonToPlaydeck.h"

#include "ErrorReport.h"
#include "ImageControl.h"
#include "TextMeasure.h"
#include "mdlKNVLFonts.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mdlCommonToPlaydeck {

namespace {

constexpr int kLargestPoints = 400;
constexpr int kSmallestPoints = 2;
constexpr int kLargestSide = 16383; // twice it must still be a 16-bit size

// An imaging failure ends the drawing.
struct DrawFailed {
    int status;
};

void Check(int status)
{
    if (status != cv::ImgSuccess)
        throw DrawFailed{status};
}

} // namespace

namespace {

// The largest size from `from` down to the smallest at which tooBig is
// false, as stepping down one point at a time finds it; the measures grow
// with the size, so halving the range finds the same size in a few
// measurements instead of hundreds.
int StepDown(int from, const std::function<bool(int)>& tooBig)
{
    if (!tooBig(from))
        return from;
    int low = kSmallestPoints, high = from; // tooBig(high) holds
    if (tooBig(low))
        return low;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (tooBig(mid))
            high = mid;
        else
            low = mid;
    }
    return low;
}

} // namespace

int TextSlidePointSize(int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize)
{
    if (fontSize == 0)
        fontSize = kTextSlideAutoSize;
    TextMeasure measure(fontName);
    auto at = [&](int size) -> TextMeasure& {
        measure.SetPointSize(size);
        return measure;
    };
    if (fontSize != kTextSlideAutoSize) {
        // One line ("W") takes at most the percentage of the height; a
        // percentage no size meets (negative, tiny, not a number) ends at
        // the smallest size.
        const double share = double(fontSize) / 100.0;
        return StepDown(kLargestPoints,
            [&](int s) { return !(share >= at(s).Height(QStringLiteral("W")) / canvasHeight); });
    }
    const int s = StepDown(kLargestPoints, [&](int s) { return at(s).Width(text) >= 0.9 * canvasWidth; });
    return StepDown(s, [&](int s) { return at(s).Height(text) >= 0.9 * canvasHeight; });
}

void GenerateTextSlide(cv::ImageControl& lead, int width, int height, qint32 backgroundColor, qint32 fontColor,
    const QString& fontName, const QString& text, bool borderLines, bool dropShadow, float fontSize)
{
    if (width > kLargestSide || height > kLargestSide || width < 1 || height < 1) {
        cv::ReportError(QStringLiteral("GenerateTextSlide"), cv::ErrOverflow, QStringLiteral("Overflow"));
        return;
    }
    try {
        const int cw = 2 * width, ch = 2 * height;
        cv::ImageControl canvas;
        Check(canvas.CreateImage(cw, ch, 32));
        Check(canvas.FillImage(backgroundColor));
        QString asked = fontName;
        const QString name = mdlKNVL::GetValidFontName(asked);
        const int s = TextSlidePointSize(cw, ch, name, text, fontSize);

        TextMeasure measure(name);
        measure.SetPointSize(s);
        const double textW = measure.Width(text), textH = measure.Height(text);
        canvas.TextFont = measure.Font();
        canvas.TextAlignment = 4;
        canvas.TextBoxWidth = textW + 50;
        canvas.TextBoxHeight = textH;
        canvas.TextBoxLeft = cw / 2.0 - canvas.TextBoxWidth / 2;
        canvas.TextBoxTop = ch / 2.0 - canvas.TextBoxHeight / 2;
        if (dropShadow) {
            const double offset = s / 12.0;
            canvas.TextBoxLeft += offset;
            canvas.TextBoxTop += offset;
            canvas.TextColor = cv::RgbLong(mdlKNVL::DarkenColor(backgroundColor));
            Check(canvas.PaintText(text));
            Check(canvas.BlurImage(int(std::lround(s / 3.0))));
            canvas.TextBoxLeft -= offset;
            canvas.TextBoxTop -= offset;
        }
        canvas.TextColor = fontColor;
        Check(canvas.PaintText(text));
        canvas.TextBoxWidth = textW;
        canvas.TextBoxLeft = cw / 2.0 - textW / 2;
        if (borderLines) {
            const double w = measure.Height(QStringLiteral("W"));
            const double left = canvas.TextBoxLeft, top = canvas.TextBoxTop;
            canvas.OutlineStyle = cv::ImgStyleSolid;
            canvas.OutlineColor = fontColor;
            // Two canvas pixels: one on the slide.
            canvas.OutlineWidth = std::max(2, int(std::lround(s / 30.0)));
            Check(canvas.DrawLine(left, top - w / 2, left + textW, top - w / 2));
            Check(canvas.DrawLine(left, top + textH + w / 2, left + textW, top + textH + w / 2));
        }
        Check(canvas.ResizeImage(width, height, cv::ImgResizeResample));
        lead.SetImageHandle(canvas.ImageHandle());
    } catch (const DrawFailed& e) {
        cv::ReportError(QStringLiteral("GenerateTextSlide"), cv::ErrInvalidProcedureCall, cv::ImageStatusText(e.status));
    }
}

} // namespace mdlCommonToPlaydeck
