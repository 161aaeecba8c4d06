#pragma once

#include <QLabel>

// One of the slideshow bar's picture buttons (previous, play/pause, next):
// it shows the picture it is given and says when a left click ends on it.
// Its looks are chosen by the bar, which follows the pointer.
class SlideshowBarButton final : public QLabel {
    Q_OBJECT
public:
    explicit SlideshowBarButton(QWidget* parent);
    // The picture shown and the look it is (0 normal, 1 under the pointer,
    // 2 disabled, 3 pressed).
    void SetLook(const QPixmap& picture, int look);
    int Look() const { return m_look; }

Q_SIGNALS:
    void clicked();

protected:
    // The button's mouse events are its own: they do not reach the bar.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_look = 0;
};
