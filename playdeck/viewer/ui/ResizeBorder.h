#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Gives a window without system frame its sizable border: over the rim of
// the window (watched on the window and on the children that reach its
// edges) the pointer shows the sizing shape and a left-button drag resizes
// the window, by the window system's own move when it offers one, else by
// following the pointer. A maximized, minimized or full-screen window has
// no border.
class ResizeBorder final : public QObject {
public:
    explicit ResizeBorder(QWidget* window);

    // Also watch a child that covers part of the rim.
    void Watch(QWidget* child);
    bool Dragging() const { return m_edges != Qt::Edges(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Sizable() const;
    void ShowShape(Qt::Edges edges);

    QWidget* m_window;
    Qt::Edges m_edges;
    QPoint m_grabGlobal;
    QRect m_startGeometry;
    bool m_shapeShown = false;
};
