#include "TextSlideDrawing.h"

#include "ImageBitmap.h"
#include "ImageFilters.h"
#include "TextMeasure.h"
#include "mdlKNVLFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace TextSlideDrawing {

namespace {

constexpr int kLargestPoints = 400;
constexpr int kLargestSide = 16383; // twice it must still be a 16-bit size

// The largest size from `from` down to the smallest at which tooBig is
// false, as stepping down one point at a time finds it; the measures grow
// with the size, so halving the range finds the same size in a few
// measurements instead of hundreds.
int StepDown(int from, int smallest, const std::function<bool(int)>& tooBig)
{
    if (!tooBig(from))
        return from;
    int low = smallest, high = from; // tooBig(high) holds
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

double Even(double v)
{
    return std::nearbyint(v); // halves to even
}

} // namespace

Style Style::Engine()
{
    Style s;
    s.scale = 2;
    s.shadowDivisor = 12;
    s.wholePixelBoxes = false;
    s.penWidth = 0;
    s.blurShadow = true;
    s.smallestFixedPoints = 2;
    return s;
}

Style Style::Player(bool fast)
{
    Style s;
    s.blurShadow = !fast;
    return s;
}

int PointSize(
    int canvasWidth, int canvasHeight, const QString& fontName, const QString& text, float fontSize, const Style& style)
{
    if (fontSize == 0)
        fontSize = kAutoSize;
    TextMeasure measure(fontName);
    auto at = [&](int size) -> TextMeasure& {
        measure.SetPointSize(size);
        return measure;
    };
    if (fontSize != kAutoSize) {
        // One line ("W") takes at most the percentage of the height; a
        // percentage no size meets (negative, tiny, not a number) ends at
        // the smallest size.
        const double share = double(fontSize) / 100.0;
        return StepDown(kLargestPoints, style.smallestFixedPoints,
            [&](int s) { return !(share >= at(s).Height(QStringLiteral("W")) / canvasHeight); });
    }
    const int s = StepDown(kLargestPoints, style.smallestAutoPoints,
        [&](int s) { return !(float(0.9 * canvasWidth) > at(s).Width(text)); });
    return StepDown(
        s, style.smallestAutoPoints, [&](int s) { return !(float(0.9 * canvasHeight) > at(s).Height(text)); });
}

Layout LayOut(int cw, int ch, const QString& fontName, const QString& text, float fontSize, const Style& style)
{
    Layout l;
    l.points = PointSize(cw, ch, fontName, text, fontSize, style);
    TextMeasure measure(fontName);
    measure.SetPointSize(l.points);
    const double textW = measure.Width(text), textH = measure.Height(text);
    const double lineH = measure.Height(QStringLiteral("W"));
    l.blurRadius = int(Even(l.points / 3.0));
    l.shadowOffset = l.points / style.shadowDivisor;
    if (!style.wholePixelBoxes) {
        const double boxW = textW + 50;
        l.textBox = QRectF(cw / 2.0 - boxW / 2, ch / 2.0 - textH / 2, boxW, textH);
        l.shadowBox = l.textBox.translated(l.shadowOffset, l.shadowOffset);
        const double gap = lineH / 2, left = cw / 2.0 - textW / 2;
        const double above = l.textBox.top() - gap, below = l.textBox.top() + textH + gap;
        l.upperLine = QLineF(left, above, left + textW, above);
        l.lowerLine = QLineF(left, below, left + textW, below);
        return l;
    }
    const double w50 = Even(textW + 50), th = Even(textH);
    const double x = Even(cw / 2.0 - w50 / 2), y = Even(ch / 2.0 - th / 2);
    const double sx = Even(x + l.shadowOffset), sy = Even(y + l.shadowOffset);
    l.shadowBox = QRectF(QPointF(sx, sy), QPointF(sx + w50, Even(sy + textH)));
    l.textBox = QRectF(QPointF(x, y), QPointF(x + w50, Even(y + textH)));
    const double lx = Even(cw / 2.0 - (w50 - 50) / 2), rx = Even(lx + textW);
    const double above = Even(y - lineH / 2), below = Even(y + textH + lineH / 2);
    l.upperLine = QLineF(lx, above, rx, above);
    l.lowerLine = QLineF(lx, below, rx, below);
    return l;
}

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 dpi, as the measures

// The blur of the imaging layer (three box passes of the sizes it picks for
// the radius, edges repeated) on one 8-bit plane. The shadow is one colour
// over the background, so blurring how much of it covers each pixel and
// mixing once gives the blurred colours at a quarter of the work.
void BlurPlane(QImage& plane, int radius)
{
    int sizes[3];
    cv::filters::BoxSizesForRadius(radius, sizes);
    const int w = plane.width(), h = plane.height();
    const qsizetype bpl = plane.bytesPerLine();
    std::vector<int> acc(static_cast<size_t>(w));
    QImage other(plane.size(), plane.format());
    for (const int size : sizes) {
        const int r = (size - 1) / 2;
        if (r <= 0)
            continue;
        const int n = 2 * r + 1, half = n / 2;
        // The rounded means of every sum a window can hold: a division per
        // pixel would cost more than the rest of the pass.
        std::vector<uchar> meanOf(static_cast<size_t>(255 * n + 1));
        for (size_t sum = 0; sum < meanOf.size(); ++sum)
            meanOf[sum] = uchar((int(sum) + half) / n);
        const uchar* mean = meanOf.data();
        // Along the rows, into other.
        for (int y = 0; y < h; ++y) {
            const uchar* s = plane.constScanLine(y);
            uchar* d = other.scanLine(y);
            auto at = [&](int x) { return int(s[std::clamp(x, 0, w - 1)]); };
            int a = (r + 1) * at(0);
            for (int i = 1; i <= r; ++i)
                a += at(i);
            int x = 0;
            for (; x < w && x - r < 0; ++x) {
                d[x] = mean[a];
                a += at(x + r + 1) - at(x - r);
            }
            for (; x + r + 1 < w; ++x) {
                d[x] = mean[a];
                a += int(s[x + r + 1]) - int(s[x - r]);
            }
            for (; x < w; ++x) {
                d[x] = mean[a];
                a += at(x + r + 1) - at(x - r);
            }
        }
        // Down the columns, back into plane: one running sum per column,
        // the rows read in order.
        auto row = [&](int y) { return other.constBits() + qsizetype(std::clamp(y, 0, h - 1)) * bpl; };
        for (int x = 0; x < w; ++x) {
            int a = (r + 1) * row(0)[x];
            for (int k = 1; k <= r; ++k)
                a += row(k)[x];
            acc[size_t(x)] = a;
        }
        for (int y = 0; y < h; ++y) {
            uchar* d = plane.bits() + qsizetype(y) * bpl;
            const uchar* add = row(y + r + 1);
            const uchar* sub = row(y - r);
            int* ac = acc.data();
            for (int x = 0; x < w; ++x) {
                d[x] = mean[ac[x]];
                ac[x] += int(add[x]) - int(sub[x]);
            }
        }
    }
}

// How far the blur spreads a pixel: the sum of its box passes' reaches.
int BlurReach(int radius)
{
    int sizes[3];
    cv::filters::BoxSizesForRadius(radius, sizes);
    int reach = 0;
    for (const int size : sizes)
        reach += std::max(0, (size - 1) / 2);
    return reach;
}

void PrepareForText(QPainter& p, const QFont& font, QRgb color)
{
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(QColor(color));
}

constexpr int kCentred = int(Qt::AlignHCenter | Qt::AlignVCenter);

// The soft shadow: the text drawn as coverage into a plane just large
// enough for it and its blur, blurred, and mixed in the shadow colour over
// the canvas, which holds only the background yet.
void DrawShadow(QImage& canvas, const QFont& font, const QRectF& box, const QString& lines, int radius, QRgb shadow,
    QRgb background)
{
    const int reach = BlurReach(radius) + 2;
    const QRect region = box.toAlignedRect().adjusted(-reach, -reach, reach, reach) & canvas.rect();
    if (region.isEmpty())
        return;
    QRgb mixed[256];
    for (int a = 0; a < 256; ++a) {
        auto mix
            = [a](int under, int over) { return under + ((over - under) * a + (over >= under ? 127 : -127)) / 255; };
        mixed[a] = qRgb(mix(qRed(background), qRed(shadow)), mix(qGreen(background), qGreen(shadow)),
            mix(qBlue(background), qBlue(shadow)));
    }
    // A wide blur leaves nothing of the fine detail: the coverage is drawn
    // and blurred at half the size, then spread back over the canvas.
    const bool halved = radius >= 8;
    const int scale = halved ? 2 : 1;
    const QRect plane(
        region.left() / scale - 1, region.top() / scale - 1, region.width() / scale + 3, region.height() / scale + 3);
    QImage cover(plane.size(), QImage::Format_Alpha8);
    if (cover.isNull())
        return;
    cover.fill(0);
    cover.setDotsPerMeterX(kDotsPerMeter96);
    cover.setDotsPerMeterY(kDotsPerMeter96);
    {
        QPainter p(&cover);
        PrepareForText(p, font, qRgb(255, 255, 255));
        p.translate(-plane.left(), -plane.top());
        if (halved)
            p.scale(0.5, 0.5);
        p.drawText(box, kCentred, lines);
    }
    BlurPlane(cover, halved ? (radius + 1) / 2 : radius);
    for (int y = 0; y < region.height(); ++y) {
        const int cy = region.top() + y;
        auto* d = reinterpret_cast<QRgb*>(canvas.scanLine(cy)) + region.left();
        if (!halved) {
            const uchar* m = cover.constScanLine(cy - plane.top()) + (region.left() - plane.left());
            for (int x = 0; x < region.width(); ++x)
                d[x] = mixed[m[x]];
            continue;
        }
        // Each canvas pixel from its half-size pixel (3/4) and the
        // neighbour on its side (1/4), in both directions.
        const int hy = cy / 2 - plane.top();
        const uchar* near = cover.constScanLine(hy);
        const uchar* far = cover.constScanLine(cy % 2 ? hy + 1 : hy - 1);
        for (int x = 0; x < region.width(); ++x) {
            const int cx = region.left() + x;
            const int hx = cx / 2 - plane.left();
            const int sx = cx % 2 ? hx + 1 : hx - 1;
            const int v = 9 * near[hx] + 3 * near[sx] + 3 * far[hx] + far[sx];
            d[x] = mixed[(v + 8) / 16];
        }
    }
}

// Halves the canvas into the slide at (left, top): each slide pixel the
// mean of its 2 x 2 canvas pixels.
void HalveInto(const QImage& canvas, QImage& slide, int left, int top)
{
    for (int y = 0; y + 1 < canvas.height(); y += 2) {
        const auto* a = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(canvas.constScanLine(y + 1));
        auto* d = reinterpret_cast<QRgb*>(slide.scanLine(top + y / 2)) + left;
        for (int x = 0; x + 1 < canvas.width(); x += 2) {
            auto mean = [&](int (*channel)(QRgb)) {
                return (channel(a[x]) + channel(a[x + 1]) + channel(b[x]) + channel(b[x + 1]) + 2) / 4;
            };
            d[x / 2] = qRgb(mean(qRed), mean(qGreen), mean(qBlue));
        }
    }
}

} // namespace

QImage Draw(int width, int height, qint32 backgroundColor, qint32 fontColor, const QString& fontName,
    const QString& text, bool borderLines, bool dropShadow, float fontSize, const Style& style)
{
    if (width > kLargestSide || height > kLargestSide || width < 1 || height < 1)
        return QImage();
    // Only the part of the drawing that the text, its shadow and its lines
    // reach is drawn; the rest of the slide is the background.
    const int k = std::max(1, style.scale);
    const int cw = k * width, ch = k * height;
    const Layout l = LayOut(cw, ch, fontName, text, fontSize, style);
    TextMeasure measure(fontName);
    measure.SetPointSize(l.points);
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int radius = style.blurShadow ? l.blurRadius : 0;
    const int penWidth = style.penWidth > 0 ? style.penWidth : std::max(2, int(std::lround(l.points / 30.0)));

    QRectF ink = l.textBox;
    if (dropShadow) {
        const int reach = BlurReach(radius) + 2;
        ink |= l.shadowBox.adjusted(-reach, -reach, reach, reach);
    }
    if (borderLines)
        ink |= QRectF(l.upperLine.p1(), l.lowerLine.p2())
                   .normalized()
                   .adjusted(-penWidth, -penWidth, penWidth, penWidth);
    const QRect reached = ink.toAlignedRect().adjusted(-4, -4, 4, 4) & QRect(0, 0, cw, ch);
    // Whole slide pixels: edges on multiples of the scale.
    const int x0 = reached.left() / k * k, y0 = reached.top() / k * k;
    const int x1 = std::min(cw, (reached.left() + reached.width() + k - 1) / k * k);
    const int y1 = std::min(ch, (reached.top() + reached.height() + k - 1) / k * k);

    const QRgb background = cv::ToQRgb(backgroundColor);
    QImage slide(width, height, QImage::Format_RGB32);
    QImage canvas(std::max(k, x1 - x0), std::max(k, y1 - y0), QImage::Format_RGB32);
    if (slide.isNull() || canvas.isNull())
        return QImage();
    slide.fill(background);
    if (x1 > x0 && y1 > y0) {
        canvas.fill(background);
        canvas.setDotsPerMeterX(kDotsPerMeter96);
        canvas.setDotsPerMeterY(kDotsPerMeter96);
        const QPointF origin(x0, y0);
        const QRgb shadow = cv::ToQRgb(cv::RgbLong(mdlKNVL::DarkenColor(backgroundColor)));
        if (dropShadow && radius > 0) {
            DrawShadow(canvas, measure.Font(), l.shadowBox.translated(-origin), lines, radius, shadow, background);
        } else if (dropShadow) {
            QPainter p(&canvas);
            p.translate(-origin);
            PrepareForText(p, measure.Font(), shadow);
            p.drawText(l.shadowBox, kCentred, lines);
        }
        {
            QPainter p(&canvas);
            p.translate(-origin);
            PrepareForText(p, measure.Font(), cv::ToQRgb(fontColor));
            p.drawText(l.textBox, kCentred, lines);
            if (borderLines) {
                QPen pen(QColor(cv::ToQRgb(fontColor)));
                pen.setWidth(penWidth);
                p.setPen(pen);
                p.drawLine(l.upperLine);
                p.drawLine(l.lowerLine);
            }
        }
        if (k == 2) {
            HalveInto(canvas, slide, x0 / 2, y0 / 2);
        } else {
            QPainter p(&slide);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(x0, y0, canvas);
        }
    }
    return slide;
}

bool FontAvailable(const QString& fontName)
{
    static QHash<QString, bool> known;
    const QString key = fontName.toLower();
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    bool found = QFontDatabase::hasFamily(fontName);
    if (!found && !fontName.trimmed().isEmpty()) {
        // A name the font system stands another family in for resolves to
        // that family; a name it does not know resolves to its last resort.
        QFont asked(fontName);
        asked.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
        QFont unknown(QStringLiteral("No Such Family 7f3a"));
        found = QFontInfo(asked).family() != QFontInfo(unknown).family();
    }
    known.insert(key, found);
    return found;
}

} // namespace TextSlideDrawing
