#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

// The overview of a zoomed picture: a small tool window at the screen's top
// left, always on top and without a task bar entry, showing the whole
// picture with a dark red rectangle over the part the viewer shows.
// Dragging the rectangle moves the view; closing the window ends zoom mode.
class frmPanWindow final : public QWidget {
    Q_OBJECT
public:
    explicit frmPanWindow(QWidget* parent = nullptr);

    // The whole picture at its overview size (its client size).
    void SetPicture(const QImage& overview);
    // The view rectangle in overview pixels; hidden while all is in view.
    void SetViewRect(const QRect& rect, bool visible);
    QRect ViewRect() const { return m_rect; }
    bool ViewRectShown() const { return m_rectShown; }
    bool Dragging() const { return m_dragging; }

    // The rectangle was dragged to this place (its top-left corner, kept
    // inside the picture); the release; the user closed the window.
    std::function<void(const QRect&)> OnDrag;
    std::function<void()> OnRelease;
    std::function<void()> OnClosedByUser;

    // Closes the window without telling the viewer (zoom mode ended there).
    void Unload();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage m_picture;
    QRect m_rect;
    bool m_rectShown = false;
    bool m_dragging = false;
    QPoint m_grab;
    QPoint m_grabTopLeft;
    bool m_unloading = false;
};
