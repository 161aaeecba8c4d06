#pragma once

#include "CanvasEditor.h"
#include "WaitPanelHost.h"

#include <QImage>
#include <QWidget>

// The canvas window: the page bitmap at its real size with the editor's
// marks drawn over it (the dotted selection frame, the eight handles, the
// rotate handle and its line, the hover brackets, the turning outline), the
// wait panel, and the mouse, keys and drops handed to the canvas editor in
// twips. Desktop file lists are read as file names (never run); a colour
// dropper of the property panel arrives as kDropperMimeType with its swatch
// number.
namespace cv {
class WaitPanel;
}

namespace cv::menu {

class frmFrontPage final : public QWidget, public cv::WaitPanelHost {
    Q_OBJECT
public:
    static constexpr const char* kDropperMimeType = "application/x-corvanta-color-dropper";
    // The organizer's item rows dragged out of its grid.
    static constexpr const char* kOrganizerRowsMimeType = "application/x-corvanta-item-rows";

    frmFrontPage(CanvasEditor& editor, PageCompositor& compositor, QWidget* parent = nullptr);

    // The picture of the last paint (kept when a paint fails).
    const QImage& ShownPage() const { return m_page; }
    void SetPointer(CanvasPointer pointer);
    cv::WaitPanel* waitPanel() const { return m_wait; }

    void pctProgress_Paint() override;
    QWidget* WaitHostWindow() override { return this; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF ToTwips(const QPointF& p) const;
    QRectF ToPixels(const QRectF& r) const;
    QLineF ToPixels(const QLineF& l) const;

    CanvasEditor& m_editor;
    PageCompositor& m_compositor;
    QImage m_page;
    cv::WaitPanel* m_wait;
    int m_resizeHandle = -1; // the handle being dragged
    bool m_boxHadMouse = false; // a box took the last mouse down
};

} // namespace cv::menu
