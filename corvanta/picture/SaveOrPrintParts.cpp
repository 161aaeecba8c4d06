/*
 * Draws a picture's title, date and caption as white strips and stacks them with the picture. Each
 * strip function checks its text, picks a font size through the TextMeasure it is given, draws at
 * twice the picture's width and ends in Halved, which smooths the letters. Compose joins the
 * finished strips, and PrintedSize works out the paper size on its own. Measuring and drawing must
 * agree on dots per inch, so the strips and ScreenTextMeasure's device both come from WhiteStrip.
 */
#include "SaveOrPrintParts.h"

#include "ImageControl.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mdlSaveOrPrint {

namespace {

constexpr int kScreenDotsPerMeter = 3780; // 96 dots per inch: strips are drawn at screen resolution

QImage WhiteStrip(const QSize& size)
{
    QImage strip(size, QImage::Format_RGB32);
    // QPainter turns point sizes into pixels by the image's resolution, so it is set before
    // anything is drawn.
    strip.setDotsPerMeterX(kScreenDotsPerMeter);
    strip.setDotsPerMeterY(kScreenDotsPerMeter);
    strip.fill(Qt::white);
    return strip;
}

void DrawText(QImage& strip, const QString& text, const QFont& font, const QPointF& at, const QColor& color)
{
    QPainter p(&strip);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    const QRectF box(at, QSizeF(strip.width(), strip.height()));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Smooth reduction to half the width and height.
QImage Halved(const QImage& strip)
{
    cv::ImageControl c;
    c.SetImageAsPicture(strip);
    // RoundEven(0.5) is 0, so a strip one pixel high would lose its height without the floor of 1.
    c.ResizeImage(std::max(1, RoundEven(strip.width() / 2.0)), std::max(1, RoundEven(strip.height() / 2.0)), 2);
    return c.ImageAsPicture().convertToFormat(QImage::Format_RGB32);
}

QFont FontAt(const QString& family, int points)
{
    QFont f(family);
    f.setPointSize(std::max(1, points));
    f.setBold(false);
    return f;
}

QPaintDevice* ScreenDevice()
{
    static QImage device = WhiteStrip(QSize(1, 1));
    return &device;
}

} // namespace

double ScreenTextMeasure::Width(const QString& text, const QFont& font) const
{
    const QFontMetricsF fm(font, ScreenDevice());
    double widest = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double ScreenTextMeasure::Height(const QString& text, const QFont& font) const
{
    const QFontMetricsF fm(font, ScreenDevice());
    return fm.lineSpacing() * (text.count(QStringLiteral("\r\n")) + 1);
}

bool TextPresent(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.compare(QStringLiteral("(NONE)"), Qt::CaseInsensitive) != 0;
}

int RoundEven(double v)
{
    return int(std::nearbyint(v));
}

int SizeByHeight(const TextMeasure& m, const QString& family, double targetPx)
{
    int size = 10;
    // A font whose height stops growing ends the search at a size no
    // picture asks for.
    while (m.Height(QStringLiteral("T"), FontAt(family, size)) < targetPx && size < 2000)
        size += 2;
    return size;
}

int TitlePointSize(const TextMeasure& m, const QString& family, const QString& title, int width, int height)
{
    // For a height of 900 this asks for 2 x RoundEven(37.5) = 76 pixels; target and limit are
    // doubled to match the strip.
    int size = SizeByHeight(m, family, 2.0 * RoundEven(height / 24.0));
    const double limit = 2.0 * (width - width / 24.0);
    while (size > 2 && m.Width(title, FontAt(family, size)) > limit)
        size = std::max(2, size - 2);
    return size;
}

QString WrapCaption(const TextMeasure& m, const QFont& font, const QString& caption, double limitPx)
{
    QString work;
    qsizetype breakAt = -1;
    for (const QChar c : caption) {
        // The index is where this character will stand once appended, so a later cut can drop it
        // and keep what follows.
        if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-'))
            breakAt = work.size();
        const qsizetype lineStart = work.lastIndexOf(QStringLiteral("\r\n"));
        const QString line = lineStart < 0 ? work : work.mid(lineStart + 2);
        // At 10 pixels a character and a limit of 100, "aaaa bbbbbbb" overflows at its sixth b and
        // is cut at index 4. When the break character itself overflows, nothing follows the cut
        // and that character starts the new line.
        if (breakAt >= 0 && m.Width(line + c, font) > limitPx) {
            work = work.left(breakAt) + QStringLiteral("\r\n") + work.mid(breakAt + 1);
            // A break point is good for one cut; if kept, its index would no longer point at a
            // break character.
            breakAt = -1;
        }
        work += c;
    }
    return work;
}

QSize TitleStripSize(int width, int height)
{
    return QSize(2 * width, RoundEven(2.0 * height / 12.0));
}

QSize DateStripSize(int width, int height)
{
    return QSize(2 * width, RoundEven(2.0 * height / 24.0));
}

QSize CaptionStripSize(int width, int height, double textHeightPx)
{
    // 2W/24 makes a margin of W/24 above the text, where CaptionStrip starts drawing, and one
    // below. A width of 1200 with 120 of text gives 220.
    int u = RoundEven(2.0 * width / 24.0 + textHeightPx);
    // The cap of 2H keeps the halved strip no taller than the picture.
    if (2.0 * height < u)
        u = RoundEven(2.0 * height);
    return QSize(2 * width, u);
}

QImage TitleStrip(const TextMeasure& m, const QString& family, const QString& title, int width, int height)
{
    if (!TextPresent(title) || width <= 0 || height <= 0)
        return {};
    const QString text = title.trimmed();
    const int a = TitlePointSize(m, family, text, width, height);
    const QFont font = FontAt(family, a);
    QImage strip = WhiteStrip(TitleStripSize(width, height));
    const QPointF at(width / 24.0, height / 24.0);
    // The grey copy lies down and right by a fifteenth of the point size, about 2.5 pixels at 38
    // points.
    DrawText(strip, text, font, at + QPointF(a / 15.0, a / 15.0), QColor(170, 170, 170));
    cv::ImageControl blur;
    blur.SetImageAsPicture(strip);
    blur.BlurImage(a / 2);
    strip = blur.ImageAsPicture().convertToFormat(QImage::Format_RGB32);
    // Set again whatever resolution the blurred image came back with, or the black text could
    // differ in size from its shadow.
    strip.setDotsPerMeterX(kScreenDotsPerMeter);
    strip.setDotsPerMeterY(kScreenDotsPerMeter);
    // Drawn after the blur so that only the shadow is softened.
    DrawText(strip, text, font, at, Qt::black);
    return Halved(strip);
}

QImage DateStrip(const TextMeasure& m, const QString& family, const QString& date, int width, int height)
{
    if (!TextPresent(date) || width <= 0 || height <= 0)
        return {};
    const QFont font = FontAt(family, SizeByHeight(m, family, 2.0 * RoundEven(height / 36.0)));
    QImage strip = WhiteStrip(DateStripSize(width, height));
    DrawText(strip, date.trimmed(), font, QPointF(width / 24.0, 0), Qt::black);
    return Halved(strip);
}

QImage CaptionStrip(const TextMeasure& m, const QString& family, const QString& caption, int width, int height)
{
    if (!TextPresent(caption) || width <= 0 || height <= 0)
        return {};
    const QFont font = FontAt(family, SizeByHeight(m, family, 2.0 * RoundEven(height / 36.0)));
    const QString wrapped = WrapCaption(m, font, caption.trimmed(), 2.0 * (width - width / 24.0));
    QImage strip = WhiteStrip(CaptionStripSize(width, height, m.Height(wrapped, font)));
    // The breaks change only after WrapCaption and Height are done, because both look for "\r\n";
    // done earlier, the strip would be sized for one line.
    QString lines = wrapped;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    DrawText(strip, lines, font, QPointF(width / 24.0, width / 24.0), Qt::black);
    return Halved(strip);
}

QImage Compose(const QImage& title, const QImage& date, const QImage& picture, const QImage& caption)
{
    const int w = picture.width();
    int h = picture.height();
    for (const QImage* strip : {&title, &date, &caption})
        if (!strip->isNull())
            h += strip->height();
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    int top = 0;
    for (const QImage* part : {&title, &date, &picture, &caption}) {
        if (part->isNull())
            continue;
        p.drawImage(QRect(0, top, w, part->height()), *part);
        top += part->height();
    }
    return out;
}

QSizeF PrintedSize(const QSize& picture, const QSizeF& printable)
{
    const double w = picture.width(), h = picture.height();
    const QSizeF room(0.85 * printable.width(), 0.85 * printable.height());
    if (5 * w < room.width() && 5 * h < room.height())
        return QSizeF(5 * w, 5 * h);
    double pw = room.width(), ph = h / w * pw;
    // Width is tried first: 100 x 400 in a room of 1700 x 850 would be 6800 high, so the height
    // decides and the width becomes 212.5.
    if (ph > room.height()) {
        ph = room.height();
        pw = w / h * ph;
    }
    return QSizeF(pw, ph);
}

} // namespace mdlSaveOrPrint
