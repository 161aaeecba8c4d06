#pragma once

#include <QFont>
#include <QString>

// Measures text the way the drawings need it: in pixels of a 96-dpi bitmap,
// with one font whose name and point size the caller changes. The width of
// a text is that of its widest line; its height counts every line.
class TextMeasure final {
public:
    explicit TextMeasure(const QString& fontName = QStringLiteral("Arial"));

    void SetFontName(const QString& name);
    void SetPointSize(double points);
    double PointSize() const { return m_font.pointSizeF(); }
    const QFont& Font() const { return m_font; }

    double Width(const QString& text) const;
    double Height(const QString& text) const;

    // The title and caption rule: from 1 point up, one point at a time, to
    // the first size at which "Yy" is at least limitPx high. A size that
    // does not change the measure is passed over (up to four points), and
    // the search stops at 20 points, the largest size used.
    int GrowToLineHeight(double limitPx);

private:
    QFont m_font;
};
