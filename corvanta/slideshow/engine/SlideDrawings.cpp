/*
 * Draws captions into finished images: a title band near the top of a slide, and framed name boxes
 * with soft shadows under faces. Each piece is first drawn at double size in a scratch image, then
 * halved with resampling and copied into the target. Inside both functions a failed drawing step
 * throws, which skips the steps after it; the function's own catch reports the error and returns
 * false.
 */
#include "SlideDrawings.h"

#include "ErrorReport.h"
#include "ImageControl.h"
#include "SlideshowNumbers.h"
#include "TextMeasure.h"
#include "mdlKNVLFonts.h"

#include <algorithm>
#include <cmath>

namespace mdlImageFile {

namespace {

// The title's work image is twice as wide as the slide, so this limit keeps that width at 32766,
// which still fits a signed 16-bit number.
constexpr int kLargestSide = 16383;

// Carries the image status from the failing step to the catch block, where it becomes the text of
// the report. It must not leave the two public functions.
struct DrawFailed {
    int status;
};

void Check(int status)
{
    if (status != cv::ImgSuccess)
        throw DrawFailed{status};
}

// The value must fit an int, which is why label positions are clamped to 1e9 either way before
// they come here.
int Round(double v)
{
    return int(slideshow::RoundHalfEven(v));
}

// A label coordinate that is NaN or infinite counts as 0. std::clamp would let a NaN through, and
// turning that into an int is undefined.
double Finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

bool ApplyTitleToImage(cv::ImageControl& target, const QString& title, qint32 titleColor, const QString& fontName,
    qint32 backgroundColor)
{
    try {
        const int W = target.ImageWidth(), H = target.ImageHeight();
        if (!target.HasImage())
            throw DrawFailed{cv::ImgErrNoBitmap};
        if (W > kLargestSide || H > kLargestSide)
            throw DrawFailed{cv::ImgErrInvalidParameter};
        TextMeasure measure(fontName);
        // A tenth of the height is asked for because everything is halved later: a slide 1080 high
        // asks for 108 here, which would be 54 on the slide.
        const int s = measure.GrowToLineHeight(Round(H * 0.1));
        const QString padded = QStringLiteral("  ") + title + QStringLiteral("  ");
        const double lineH = measure.Height(padded);
        const int bandH = Round(lineH + measure.Height(QStringLiteral("W")) / 2);

        cv::ImageControl work;
        // For a 1920 x 1080 slide this is 3840 x 324, so the halved band is 1920 x 162.
        Check(work.CreateImage(2 * W, Round(0.3 * H), 32));
        Check(work.FillImage(backgroundColor));
        work.TextFont = measure.Font();
        work.TextFont.setPointSize(s);
        work.TextColor = titleColor;
        work.TextAlignment = 0; // from the left: the blanks and the 7 % give the margin
        work.TextBoxWidth = 2 * W;
        work.TextBoxHeight = bandH;
        work.TextBoxLeft = 0;
        // Centres the line of text in the work image's height; the band height only bounds the
        // text box.
        work.TextBoxTop = work.ImageHeight() / 2.0 - lineH / 2;
        Check(work.PaintText(padded));
        Check(work.ResizeImage(work.ImageWidth() / 2, work.ImageHeight() / 2, cv::ImgResizeResample));
        // The target is written to in this one step, so a failure in the steps above leaves the
        // slide as it was.
        Check(target.CombineImages(Round(0.07 * W), Round(0.01 * H), work.ImageWidth(), work.ImageHeight(),
            work.ImageHandle(), 0, 0, cv::kImgCombineCopy));
        return true;
    } catch (const DrawFailed& e) {
        cv::ReportError(QStringLiteral("ApplyTitleToImage"), cv::ErrInvalidProcedureCall, cv::ImageStatusText(e.status));
        return false;
    }
}

bool ApplyFaceLabelsToImage(cv::ImageControl& target, const FaceLabelSet& labels, int bitsPerPixel, int sizeBase)
{
    try {
        // Tested before the image check, so an empty label set succeeds even on a target with no
        // image.
        if (labels.labels.empty())
            return true;
        if (!target.HasImage())
            throw DrawFailed{cv::ImgErrNoBitmap};
        const int picW = target.ImageWidth(), picH = target.ImageHeight();
        QString asked = labels.font.isEmpty() ? QStringLiteral("Arial") : labels.font;
        TextMeasure measure(mdlKNVL::GetValidFontName(asked));
        // A frame 1080 high gives 75.6, so 76. The captions are drawn at this scale and then
        // halved.
        const int limit = Round((sizeBase != 0 ? sizeBase : picH) * 0.07);
        const int F = measure.GrowToLineHeight(limit);

        for (const FaceLabel& label : labels.labels) {
            const QString T = QStringLiteral("  ") + label.text + QStringLiteral("  ");
            const double textH = measure.Height(T);
            const int boxW = Round(measure.Width(T));
            const int boxH = Round(textH + measure.Height(QStringLiteral("W")) / 2);

            cv::ImageControl box;
            Check(box.CreateImage(boxW, boxH, bitsPerPixel));
            Check(box.FillImage(0));
            box.OutlineStyle = cv::ImgStyleSolid;
            box.OutlineColor = 0;
            box.AreaStyle = cv::ImgStyleSolid;
            box.AreaColor = labels.backgroundColor;
            // The box was filled with black first, so the inset of 2 leaves a black frame that
            // halving makes about one pixel wide.
            Check(box.DrawRectangle(2, 2, boxW - 4, boxH - 4));
            box.TextFont = measure.Font();
            box.TextColor = labels.fontColor;
            box.TextAlignment = 0;
            box.TextBoxLeft = 0;
            box.TextBoxTop = boxH / 2.0 - textH / 2;
            box.TextBoxWidth = boxW;
            box.TextBoxHeight = boxH;
            Check(box.PaintText(T));
            Check(box.ResizeImage(boxW / 2.0, boxH / 2.0, cv::ImgResizeResample));
            const int w = box.ImageWidth(), h = box.ImageHeight();

            const double left = Finite(label.boxLeft), top = Finite(label.boxTop);
            const double faceW = Finite(label.boxWidth), faceH = Finite(label.boxHeight);
            // Face boxes are fractions of the picture: with picW 1000, left 0.4, width 0.2 and a
            // caption 100 wide, x is 1000 * 0.5 - 50 = 450.
            int x = Round(std::clamp(picW * (left + faceW / 2) - w / 2.0, -1e9, 1e9));
            if (x < 5)
                x = 5;
            // Tested after the left edge, so the right edge wins for a caption that is too wide:
            // picW 200 and w 210 give x = -15.
            if (x + w > picW - 5)
                x = picW - (w + 5);
            int y = Round(std::clamp(picH * (top + faceH), -1e9, 1e9));
            if (y + h > picH - 5)
                y = picH - (h + 5);

            cv::ImageControl mask;
            // The margin of F on each side gives the blur of the same size room to fade out.
            Check(mask.CreateImage(w + 2 * F, h + 2 * F, bitsPerPixel));
            mask.OutlineStyle = cv::ImgStyleSolid;
            mask.OutlineColor = cv::MakeRgbLong(200, 200, 200);
            mask.AreaStyle = cv::ImgStyleSolid;
            mask.AreaColor = mask.OutlineColor;
            Check(mask.DrawRectangle(F, F, w, h));
            Check(mask.BlurImage(F));
            cv::ImageControl shade;
            Check(shade.CreateImage(mask.ImageWidth(), mask.ImageHeight(), bitsPerPixel));
            Check(shade.FillImage(0));

            // The shadow falls to the lower right by a fifth of F in whole pixels: 4 for F = 20,
            // none below 5.
            const int shift = F / 5;
            // Blended before the caption is copied, so the caption covers the shadow's middle and
            // just its soft edge shows.
            Check(target.BlendThroughMask(Round(x + w / 2.0 - mask.ImageWidth() / 2.0) + shift,
                Round(y + h / 2.0 - mask.ImageHeight() / 2.0) + shift, mask.ImageWidth(), mask.ImageHeight(),
                shade.ImageHandle(), 0, 0, mask.ImageHandle()));
            Check(target.CombineImages(x, y, w, h, box.ImageHandle(), 0, 0, cv::kImgCombineCopy));
        }
        return true;
    } catch (const DrawFailed& e) {
        cv::ReportError(
            QStringLiteral("ApplyFaceLabelsToImage"), cv::ErrInvalidProcedureCall, cv::ImageStatusText(e.status));
        return false;
    }
}

} // namespace mdlImageFile
