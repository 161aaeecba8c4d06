#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A row of seven-segment character cells (digits, ":" and blank), as the
// sound panel's time display: lit segments in the on colour, unlit ones in
// the off colour, on the back colour. The text is right-aligned; a text
// longer than the cells shows its last characters.
namespace cv {

class LedDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit LedDisplay(QWidget* parent = nullptr, int digits = 6);

    void SetText(const QString& text);
    QString Text() const { return m_text; }
    void SetOnColor(const QColor& c);
    void SetOffColor(const QColor& c);
    void SetBackColor(const QColor& c);
    QColor OnColor() const { return m_on; }
    QColor OffColor() const { return m_off; }
    QColor BackColor() const { return m_back; }
    // Space left and right of the cells, and above and below, in pixels.
    void SetMargins(int horizontal, int vertical);

    // The segments a character lights: bits 0-6 are a (top), b, c, d, e, f, g (middle).
    static int SegmentsOf(QChar c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_digits;
    QString m_text;
    QColor m_on {192, 192, 192};
    QColor m_off {32, 32, 32};
    QColor m_back {0, 0, 0};
    int m_marginX = 2;
    int m_marginY = 5;
};

} // namespace cv
