#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// The parts of a picture saved or printed with its texts: a title strip, a
// date strip and a caption strip of the picture's width, each drawn at
// double size and halved, and the column they make with the picture.
namespace mdlSaveOrPrint {

// Text measures in screen pixels: the width of the widest line and the
// line height times the number of lines.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Width(const QString& text, const QFont& font) const = 0;
    virtual double Height(const QString& text, const QFont& font) const = 0;
};
// The font engine's measures at screen resolution.
class ScreenTextMeasure final : public TextMeasure {
public:
    double Width(const QString& text, const QFont& font) const override;
    double Height(const QString& text, const QFont& font) const override;
};

// A text counts when it is not blank and not "(NONE)" in any case.
bool TextPresent(const QString& text);

// Halves to the even number, as every rounding here.
int RoundEven(double v);

// From 10 points up in steps of 2: the first size at which "T" is at least
// targetPx high.
int SizeByHeight(const TextMeasure& m, const QString& family, double targetPx);
// The title's size: by height (2 x H/24), then lowered in steps of 2 while
// it is wider than 2 x (W - W/24), never below 2 points.
int TitlePointSize(const TextMeasure& m, const QString& family, const QString& title, int width, int height);
// The caption broken into lines of at most limitPx at the last blank, full
// stop or hyphen (the break character is dropped); a word with no break
// before it stays whole. Only the line being filled is measured.
QString WrapCaption(const TextMeasure& m, const QFont& font, const QString& caption, double limitPx);

// The strips, already halved; null when the text is not present.
QImage TitleStrip(const TextMeasure& m, const QString& family, const QString& title, int width, int height);
QImage DateStrip(const TextMeasure& m, const QString& family, const QString& date, int width, int height);
QImage CaptionStrip(const TextMeasure& m, const QString& family, const QString& caption, int width, int height);
// The sizes the strips are drawn at (before halving).
QSize TitleStripSize(int width, int height);
QSize DateStripSize(int width, int height);
QSize CaptionStripSize(int width, int height, double textHeightPx);

// Title, date, the picture, caption, top to bottom; null strips are left out.
QImage Compose(const QImage& title, const QImage& date, const QImage& picture, const QImage& caption);

// The printed size: five-fold when that is strictly inside 85 % of the
// printable area, else fitted to it with the aspect kept.
QSizeF PrintedSize(const QSize& picture, const QSizeF& printable);

} // namespace mdlSaveOrPrint
