#pragma once

#include <QColor>
#include <QWidget>

// The viewer's small drawn controls.

// A dark button: a white-bordered rectangle filled &H303030 behind a white
// caption, &H606060 while the pointer is over it, grey when disabled.
class DarkButton final : public QWidget {
    Q_OBJECT
public:
    DarkButton(const QString& caption, QWidget* parent);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption)
    {
        m_caption = caption;
        update();
    }
    bool Highlighted() const { return m_hover; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    bool m_hover = false;
};

// One of the three window glyphs: minimize ("__"), maximize (a square) and
// close (a boxed cross), white, yellow while the pointer is over it.
class WindowGlyph final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Minimize, Maximize, Close };
    WindowGlyph(Kind kind, QWidget* parent);
    void SetColor(const QColor& color);
    QColor Color() const { return m_color; }

Q_SIGNALS:
    void clicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind m_kind;
    QColor m_color = Qt::white;
};
