/*
 * Measures text by pairing the object's font with a shared 1 x 1 image whose resolution fixes how
 * points become pixels. Width and Height build their metrics anew at each call, so a changed name
 * or size counts from the next measurement.
 */
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kDotsPerMeter96 = 3780; // 96 dpi
constexpr int kLargestLabelPoints = 20;

const QImage& Device()
{
    static const QImage device = [] {
        QImage d(1, 1, QImage::Format_RGB32);
        d.setDotsPerMeterX(kDotsPerMeter96);
        d.setDotsPerMeterY(kDotsPerMeter96);
        return d;
    }();
    return device;
}

QStringList LinesOf(const QString& text)
{
    QString t = text;
    // Pairs go first; otherwise each "\r\n" would become two breaks and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

TextMeasure::TextMeasure(const QString& fontName)
{
    m_font.setFamily(fontName);
    m_font.setPointSizeF(12);
    m_font.setStyleStrategy(QFont::PreferAntialias);
}

void TextMeasure::SetFontName(const QString& name)
{
    m_font.setFamily(name);
}

void TextMeasure::SetPointSize(double points)
{
    // Qt rejects a size of zero or less, which would leave the previous size in force.
    m_font.setPointSizeF(std::max(0.5, points));
}

double TextMeasure::Width(const QString& text) const
{
    const QFontMetricsF metrics(m_font, &Device());
    double width = 0;
    for (const QString& line : LinesOf(text))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

double TextMeasure::Height(const QString& text) const
{
    // As the lines are drawn: one line's height, then a line spacing for each further line.
    const QFontMetricsF metrics(m_font, &Device());
    const qsizetype lines = LinesOf(text).size();
    // Empty text still splits into one line, so it gets one line's height.
    return metrics.height() + double(lines - 1) * metrics.lineSpacing();
}

int TextMeasure::GrowToLineHeight(double limitPx)
{
    int size = 1;
    SetPointSize(size);
    double height = Height(QStringLiteral("Yy"));
    while (height < limitPx && size < kLargestLabelPoints) {
        int next = 0;
        for (int step = 1; step <= 4 && next == 0; ++step) {
            SetPointSize(size + step);
            const double h = Height(QStringLiteral("Yy"));
            if (h != height) {
                next = size + step;
                height = h;
            }
        }
        if (next == 0)
            break;
        size = next;
    }
    // From 19 points the probe can land on 23, hence the cap. The font is set again because
    // probing leaves it at the last size tried.
    size = std::min(size, kLargestLabelPoints);
    SetPointSize(size);
    return size;
}
