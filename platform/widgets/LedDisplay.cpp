/*
 * Paints a row of seven-segment cells straight from the stored text, colours and margins. The
 * setters store a value and ask for a repaint; paintEvent then works out the geometry from the
 * present widget size, so no layout is kept between paints. SegmentsOf turns a character into a
 * bit mask and paintEvent draws one bar per bit, except for the colon, which it draws itself as
 * two dots.
 */
#include "LedDisplay.h"

#include <QPainter>

namespace cv {

LedDisplay::LedDisplay(QWidget* parent, int digits) : QWidget(parent), m_digits(std::max(digits, 1))
{
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LedDisplay::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void LedDisplay::SetOnColor(const QColor& c)
{
    m_on = c;
    update();
}

void LedDisplay::SetOffColor(const QColor& c)
{
    m_off = c;
    update();
}

void LedDisplay::SetBackColor(const QColor& c)
{
    m_back = c;
    update();
}

void LedDisplay::SetMargins(int horizontal, int vertical)
{
    m_marginX = std::max(horizontal, 0);
    m_marginY = std::max(vertical, 0);
    update();
}

int LedDisplay::SegmentsOf(QChar c)
{
    static const int digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // isDigit also accepts digits of other scripts; the ASCII test keeps the table index within 0
    // to 9.
    if (c.isDigit() && c.unicode() < 128)
        return digits[c.unicode() - '0'];
    if (c == QLatin1Char('-'))
        return 0x40;
    return 0;
}

void LedDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.setRenderHint(QPainter::Antialiasing);
    // A view 124 wide with margins of 2 and 6 digits gives cells of (124 - 4) / 6 = 20.
    const double cellW = std::max(1.0, double(width() - 2 * m_marginX) / m_digits);
    const double cellH = std::max(1.0, double(height() - 2 * m_marginY));
    const double t = std::max(1.5, std::min(cellW, cellH) * 0.14); // segment thickness
    // Right-aligned: the text's last character is in the last cell.
    const QString shown = m_text.right(m_digits);
    // With "12" in 6 cells first is 4: cells 0 to 3 are blank, cells 4 and 5 hold the text.
    const int first = m_digits - int(shown.size());
    for (int cell = 0; cell < m_digits; ++cell) {
        const QChar c = cell >= first ? shown[cell - first] : QLatin1Char(' ');
        const double x = m_marginX + cell * cellW + cellW * 0.15;
        const double w = cellW * 0.7;
        const double y = m_marginY;
        const double h = cellH;
        if (c == QLatin1Char(':')) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_on);
            p.drawEllipse(QPointF(x + w / 2, y + h * 0.3), t * 0.6, t * 0.6);
            p.drawEllipse(QPointF(x + w / 2, y + h * 0.7), t * 0.6, t * 0.6);
            continue;
        }
        const int lit = SegmentsOf(c);
        const QRectF segments[7] = {
            {x + t, y, w - 2 * t, t}, // a
            {x + w - t, y + t, t, h / 2 - 1.5 * t}, // b
            {x + w - t, y + h / 2 + t / 2, t, h / 2 - 1.5 * t}, // c
            {x + t, y + h - t, w - 2 * t, t}, // d
            {x, y + h / 2 + t / 2, t, h / 2 - 1.5 * t}, // e
            {x, y + t, t, h / 2 - 1.5 * t}, // f
            {x + t, y + h / 2 - t / 2, w - 2 * t, t}, // g
        };
        for (int s = 0; s < 7; ++s)
            p.fillRect(segments[s], (lit >> s) & 1 ? m_on : m_off);
    }
}

} // namespace cv
