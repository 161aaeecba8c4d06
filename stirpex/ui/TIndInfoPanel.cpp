/*
 * Draws a box for one person from stored texts, flags and colours. The text, flag and colour
 * setters and Show() only store values and call update(); the drawing happens later in
 * paintEvent(). The line height set in the constructor drives both the widget's height and the
 * line rectangles, so UpdateHeight() and paintEvent() must keep the same spacing.
 */
#include "TIndInfoPanel.h"

#include "PersonBoxContent.h"
#include "ScreenHelpers.h"

#include <QMouseEvent>
#include <QPainter>

TIndInfoPanel::TIndInfoPanel(QWidget* parent) : QWidget(parent)
{
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);
    // 8 + 5 gives 13 pixels per line; the font's real metrics are not asked.
    m_lineHeight = arial.pointSize() + 5;
    m_ldsCell = sx::IsLargeFonts() ? 8 : 7;
    UpdateHeight();
}

// Each further line adds h + 1 pixels: with h = 13 the heights are 15, 29 and 43, which leaves
// room for the one-pixel frame.
void TIndInfoPanel::UpdateHeight()
{
    const int h = m_lineHeight;
    const int height = m_linesToShow == 1 ? h + 2 : m_linesToShow == 2 ? 2 * h + 3 : 3 * h + 4;
    setFixedHeight(height);
}

void TIndInfoPanel::SetLinesToShow(int lines)
{
    if (lines < 1 || lines > 3)
        return;
    m_linesToShow = lines;
    UpdateHeight();
    update();
}

void TIndInfoPanel::SetNameString(const QString& text)
{
    m_name = text;
    update();
}
void TIndInfoPanel::SetBirthString(const QString& text)
{
    m_birth = text;
    update();
}
void TIndInfoPanel::SetDeathString(const QString& text)
{
    m_death = text;
    update();
}
void TIndInfoPanel::SetUseLDS(bool use)
{
    m_useLDS = use;
    update();
}
void TIndInfoPanel::SetLDS(bool baptism, bool endowment, bool sealedToSpouse, bool sealedToParents)
{
    m_ldsBap = baptism;
    m_ldsEnd = endowment;
    m_ldsSS = sealedToSpouse;
    m_ldsSP = sealedToParents;
    update();
}
void TIndInfoPanel::SetBoxColour(const QColor& colour)
{
    m_boxColour = colour;
    update();
}
void TIndInfoPanel::SetTextColour(const QColor& colour)
{
    m_textColour = colour;
    update();
}

// Tag, hint, colours and line count are kept.
void TIndInfoPanel::Clear()
{
    m_name.clear();
    m_birth.clear();
    m_death.clear();
    m_ldsBap = m_ldsEnd = m_ldsSS = m_ldsSP = false;
    update();
}

// Whether the letters are drawn at all stays with SetUseLDS(); only their values come from the
// content.
void TIndInfoPanel::Show(const PersonBoxContent& content)
{
    m_name = content.name;
    m_birth = content.birthLine;
    m_death = content.deathLine;
    m_ldsBap = content.ldsBaptism;
    m_ldsEnd = content.ldsEndowment;
    m_ldsSS = content.ldsSealedToSpouse;
    m_ldsSP = content.ldsSealedToParents;
    setToolTip(content.hint);
    m_tag = content.individual;
    update();
}

void TIndInfoPanel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int w = width();
    const int h = m_lineHeight;
    g.fillRect(rect(), m_boxColour);
    g.setPen(m_textColour);
    QFont plain = font();
    g.setFont(plain);
    // With h = 13 the three lines cover rows 0 to 13, 14 to 27 and 28 to 41; bottom is exclusive,
    // hence the - 1 for QRect's inclusive corner.
    auto lineRect = [&](int line) {
        const int top = line == 1 ? 0 : line == 2 ? h + 1 : 2 * h + 2;
        const int bottom = line == 1 ? h + 1 : line == 2 ? 2 * h + 2 : 3 * h + 3;
        return QRect(QPoint(1, top), QPoint(w - 2, bottom - 1));
    };
    const int ldsWidth = m_useLDS ? 4 * m_ldsCell + 5 : 0;
    auto drawLine = [&](int line, const QString& text) {
        const QRect r = lineRect(line).adjusted(3, 0, line == 1 ? -ldsWidth : 0, 0);
        g.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    if (m_linesToShow >= 2)
        drawLine(2, m_birth);
    if (m_linesToShow >= 3)
        drawLine(3, m_death);
    g.fillRect(lineRect(1), m_boxColour);
    QFont bold = plain;
    bold.setBold(true);
    g.setFont(bold);
    drawLine(1, m_name);

    if (m_useLDS) {
        const QRect line1 = lineRect(1);
        const QRect box(QPoint(w - 4 * m_ldsCell - 5, line1.top() + 1), QPoint(w - 2, line1.bottom() - 1));
        g.fillRect(box, m_boxColour);
        QFont small = plain;
        small.setPointSize(8);
        g.setFont(small);
        const struct {
            bool on;
            const char* letter;
        } letters[] = {{m_ldsBap, "B"}, {m_ldsEnd, "E"}, {m_ldsSP, "P"}, {m_ldsSS, "S"}};
        // Each letter keeps its own cell even when others are off: with 7-pixel cells the offsets
        // are 2, 9, 16 and 23.
        for (int i = 0; i < 4; ++i) {
            if (letters[i].on) {
                g.drawText(QRect(box.left() + i * m_ldsCell + 2, box.top() - 1, m_ldsCell, box.height() + 1),
                    Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(letters[i].letter));
            }
        }
        g.setPen(Qt::black);
        g.drawLine(box.left(), box.top(), box.left(), box.bottom() + (m_linesToShow == 1 ? 1 : 0));
        if (m_linesToShow > 1)
            g.drawLine(box.left(), box.bottom(), w - 1, box.bottom());
    }
    // Drawn last so that the fills above cannot cover the frame.
    g.setPen(Qt::black);
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TIndInfoPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}
