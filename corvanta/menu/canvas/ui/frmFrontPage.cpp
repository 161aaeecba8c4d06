/*
 * Shows the composed page and translates Qt's mouse, key and drag events into calls on the canvas
 * editor. The compositor hands over each finished picture through a callback; painting draws it
 * and then the editor's marks on top, converted from twips to pixels. A mouse press is offered to
 * the resize handles first, then to the shown object boxes, then to the page, and whoever takes it
 * keeps the moves and the release that follow. m_resizeHandle and m_boxHadMouse remember that
 * owner between events.
 */
#include "frmFrontPage.h"

#include "ClipboardFileList.h"
#include "WaitPanel.h"

#include <QBitmap>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace cv::menu {

namespace {

const QColor kYellow(255, 255, 0);

MouseButton ToButton(Qt::MouseButton b)
{
    // Any button other than right or middle counts as left.
    return b == Qt::RightButton ? MouseButton::Right : b == Qt::MiddleButton ? MouseButton::Middle : MouseButton::Left;
}

int ToButtons(Qt::MouseButtons b)
{
    // Unlike ToButton, this is a mask of all held buttons: left and right together give both bits,
    // and other buttons add nothing.
    return (b & Qt::LeftButton ? int(MouseButton::Left) : 0) | (b & Qt::RightButton ? int(MouseButton::Right) : 0)
        | (b & Qt::MiddleButton ? int(MouseButton::Middle) : 0);
}

CanvasKey ToKey(int key)
{
    switch (key) {
    case Qt::Key_Escape: return CanvasKey::Escape;
    case Qt::Key_B: return CanvasKey::B;
    case Qt::Key_F: return CanvasKey::F;
    case Qt::Key_Left: return CanvasKey::Left;
    case Qt::Key_Right: return CanvasKey::Right;
    case Qt::Key_Up: return CanvasKey::Up;
    case Qt::Key_Down: return CanvasKey::Down;
    case Qt::Key_Delete: return CanvasKey::Delete;
    case Qt::Key_F7: return CanvasKey::F7;
    default: return CanvasKey::Other;
    }
}

// The pointer shown over the rotate handle: a turning arrow.
QCursor RotateCursor()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath arc;
    // Qt counts angles anticlockwise, so the arc starts at 120 degrees and sweeps 280 clockwise to
    // -160. Its box is centred on (16, 16), which is also the hot spot.
    arc.arcMoveTo(6, 6, 20, 20, 120);
    arc.arcTo(6, 6, 20, 20, 120, -280);
    // The wide white pass comes first, so the narrower black one leaves a light rim and the
    // pointer shows on dark and light pages.
    for (const auto& [color, width] : {std::pair {QColor(Qt::white), 4.0}, std::pair {QColor(Qt::black), 2.0}}) {
        g.setPen(QPen(color, width));
        g.drawPath(arc);
        g.setBrush(color);
        g.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(13, 6), QPointF(7, 12)}));
    }
    return QCursor(p, 16, 16);
}

} // namespace

frmFrontPage::frmFrontPage(CanvasEditor& editor, PageCompositor& compositor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_compositor(compositor)
{
    setObjectName(QStringLiteral("frmFrontPage"));
    // Without tracking, Qt reports moves only while a button is held, and the hover marks and
    // pointers would never appear.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    // The callback keeps a pointer to this window, so the compositor must not show a page through
    // it once the window is gone.
    m_compositor.onShowPage = [this](const QImage& picture) {
        m_page = picture;
        update();
    };
    // A page composed before the callback was set is fetched here; if there is none, the null
    // image leaves the grey ground showing.
    m_page = m_compositor.leadPaint.HasImage() ? m_compositor.leadPaint.ImageAsPicture() : QImage();
    m_wait = new cv::WaitPanel(this);
    m_wait->AttachTo(*this);
    m_wait->hide();
}

void frmFrontPage::pctProgress_Paint()
{
    cv::PaintWaitBar(*this);
}

void frmFrontPage::SetPointer(CanvasPointer pointer)
{
    switch (pointer) {
    case CanvasPointer::Move: setCursor(Qt::SizeAllCursor); break;
    case CanvasPointer::Rotate: setCursor(RotateCursor()); break;
    default: unsetCursor(); break;
    }
}

QPointF frmFrontPage::ToTwips(const QPointF& p) const
{
    // At 15 twips per pixel, the point (200, 150) becomes (3000, 2250). ToPixels divides by the
    // same factors.
    return QPointF(p.x() * m_editor.twipsPerPixelX, p.y() * m_editor.twipsPerPixelY);
}

QRectF frmFrontPage::ToPixels(const QRectF& r) const
{
    return QRectF(r.left() / m_editor.twipsPerPixelX, r.top() / m_editor.twipsPerPixelY, r.width() / m_editor.twipsPerPixelX,
        r.height() / m_editor.twipsPerPixelY);
}

QLineF frmFrontPage::ToPixels(const QLineF& l) const
{
    return QLineF(l.x1() / m_editor.twipsPerPixelX, l.y1() / m_editor.twipsPerPixelY, l.x2() / m_editor.twipsPerPixelX,
        l.y2() / m_editor.twipsPerPixelY);
}

void frmFrontPage::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // Drawing order is stacking order: the page covers the grey, each mark covers those before it,
    // and the notice comes last, above everything.
    g.fillRect(rect(), QColor(128, 128, 128));
    if (!m_page.isNull())
        g.drawImage(0, 0, m_page);
    const CanvasMarks& m = m_editor.marks;
    QPen dotted(kYellow, 1, Qt::DotLine);
    if (m.lolightVisible) {
        g.setPen(QPen(palette().color(QPalette::WindowText), 3));
        // All the wide lines are drawn before any yellow one, so the rim of one line cannot cover
        // the yellow core of another where they meet.
        for (const QLineF& l : m.lolight)
            g.drawLine(ToPixels(l));
        g.setPen(QPen(kYellow, 1));
        for (const QLineF& l : m.lolight)
            g.drawLine(ToPixels(l));
    }
    if (m.highlightVisible) {
        g.setPen(dotted);
        g.setBrush(Qt::NoBrush);
        g.drawRect(ToPixels(m.highlight));
    }
    if (m.rotatingVisible) {
        g.setPen(dotted);
        for (const QLineF& l : m.rotating)
            g.drawLine(ToPixels(l));
    }
    if (m.rotateVisible) {
        g.setPen(dotted);
        g.drawLine(ToPixels(m.rotateLine));
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(kYellow);
        g.drawEllipse(ToPixels(m.rotateHandle));
        // Smoothing is only for the round handle; left on, it would blur the square handles and
        // boxes that follow.
        g.setRenderHint(QPainter::Antialiasing, false);
    }
    if (m.resizeVisible) {
        g.setPen(QPen(Qt::black, 1));
        g.setBrush(kYellow);
        for (const QRectF& r : m.resize)
            g.drawRect(ToPixels(r).adjusted(0, 0, -1, -1));
    }
    if (m_editor.ShowBoxes) {
        g.setPen(QPen(palette().color(QPalette::WindowText), 1));
        g.setBrush(Qt::NoBrush);
        for (const QRectF& r : m_editor.ObjectBoxes())
            g.drawRect(ToPixels(r).adjusted(0, 0, -1, -1));
    }
    if (m.cantRotateVisible) {
        const QRectF box = ToPixels(m.cantRotate);
        g.fillRect(box, QColor(61, 94, 109));
        g.setPen(Qt::white);
        g.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(kCantRotateText));
    }
}

void frmFrontPage::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const QPointF t = ToTwips(event->position());
    // A handle takes the mouse until it is let go; it lies above the boxes.
    m_boxHadMouse = false;
    // A negative result means no handle. Otherwise the index is kept until the release, so the
    // drag goes on even when the mouse leaves the handle.
    m_resizeHandle = m_editor.ResizeHandleAt(float(t.x()), float(t.y()));
    if (m_resizeHandle >= 0) {
        m_editor.ResizeMouseDown(m_resizeHandle, float(t.x()), float(t.y()));
        update();
        return;
    }
    // Shown object boxes take the mouse in their place; only button boxes act.
    if (const std::optional<ObjectRef> box = m_editor.BoxAt(float(t.x()), float(t.y()))) {
        // Set for boxes that do nothing as well, so that the rest of the gesture does not reach
        // the page beneath as a move or release without its press.
        m_boxHadMouse = true;
        if (box->kind == ItemButton && event->button() == Qt::LeftButton)
            m_editor.imgButton_Click(box->index);
        update();
        return;
    }
    m_editor.MouseDown(ToButton(event->button()), float(t.x()), float(t.y()));
    update();
}

void frmFrontPage::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = ToTwips(event->position());
    if (m_boxHadMouse && event->buttons() != Qt::NoButton)
        return;
    if (m_resizeHandle >= 0) {
        m_editor.ResizeMouseMove(m_resizeHandle, float(t.x()), float(t.y()));
        update();
        return;
    }
    // Handles are tested only with no button held, so a drag on the page that crosses one still
    // reaches MouseMove.
    const int over = event->buttons() == Qt::NoButton ? m_editor.ResizeHandleAt(float(t.x()), float(t.y())) : -1;
    if (over >= 0) {
        // The shapes follow the order of the handles, clockwise from the top left: 0 is the top
        // left corner, 4 the bottom right. Opposite handles share a pointer.
        static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
            Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(shapes[over]);
        return;
    }
    // A shown box keeps the mouse from the page beneath: the move pointer,
    // no hover test.
    if (event->buttons() == Qt::NoButton && m_editor.BoxHover(float(t.x()), float(t.y())))
        return;
    m_editor.MouseMove(ToButtons(event->buttons()), float(t.x()), float(t.y()));
}

void frmFrontPage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = ToTwips(event->position());
    // Reading and clearing in one step ends the box's hold on the mouse with this release.
    if (std::exchange(m_boxHadMouse, false))
        return;
    if (m_resizeHandle >= 0) {
        // The handle is reset before ResizeMouseUp runs, so an event arriving during that call no
        // longer finds a drag under way.
        m_editor.ResizeMouseUp(std::exchange(m_resizeHandle, -1));
        update();
        return;
    }
    m_editor.MouseUp(ToButton(event->button()), float(t.x()), float(t.y()));
    update();
}

void frmFrontPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF t = ToTwips(event->position());
    if (const std::optional<ObjectRef> box = m_editor.BoxAt(float(t.x()), float(t.y()))) {
        // The release after the double click still comes, and this flag makes it stop at the box.
        m_boxHadMouse = true;
        if (box->kind == ItemButton && event->button() == Qt::LeftButton)
            m_editor.imgButton_DblClick(box->index);
        return;
    }
    // Qt sends a double click in place of the second press. Off the boxes it is handled as that
    // press, or the second of two quick clicks would be lost.
    mousePressEvent(event);
}

void frmFrontPage::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    m_editor.KeyDown(ToKey(event->key()), mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
    update();
}

void frmFrontPage::keyReleaseEvent(QKeyEvent* event)
{
    // A held key makes Qt send repeated releases, and only the real one may reach KeyUp. Repeated
    // presses are not filtered, so a held key keeps calling KeyDown.
    if (event->isAutoRepeat())
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    m_editor.KeyUp(ToKey(event->key()), mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
}

void frmFrontPage::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // A drag refused on entry gets no move or drop events here, so organizer rows are turned away
    // at once while the boxes are hidden.
    if (data->hasFormat(QLatin1String(kDropperMimeType)) || cv::FileListFromMimeData(data)
        || (m_editor.ShowBoxes && data->hasFormat(QLatin1String(kOrganizerRowsMimeType))))
        event->acceptProposedAction();
}

void frmFrontPage::dragMoveEvent(QDragMoveEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPointF at = ToTwips(event->position());
    if (const std::optional<ObjectRef> box = m_editor.BoxAt(float(at.x()), float(at.y()))) {
        // Over a shown box: a button box takes droppers and organizer rows,
        // the others nothing.
        bool accept = false;
        if (box->kind == ItemButton) {
            const CanvasControl& c = m_editor.Page().Control(ItemButton, box->index);
            if (data->hasFormat(QLatin1String(kDropperMimeType))) {
                m_editor.imgButton_DropperOver(box->index, data->data(QLatin1String(kDropperMimeType)).toInt(),
                    float(at.x() - c.left), float(at.y() - c.top));
                accept = true;
            } else if (data->hasFormat(QLatin1String(kOrganizerRowsMimeType))) {
                accept = m_editor.imgButton_RowsOver(box->index, false);
            }
        }
        if (accept)
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    // Off the boxes, rows must be stopped here, before the general acceptance at the end that file
    // lists rely on.
    if (data->hasFormat(QLatin1String(kOrganizerRowsMimeType))) {
        event->ignore();
        return;
    }
    if (data->hasFormat(QLatin1String(kDropperMimeType))) {
        const QPointF t = ToTwips(event->position());
        m_editor.DropperOver(data->data(QLatin1String(kDropperMimeType)).toInt(), float(t.x()), float(t.y()));
    }
    event->acceptProposedAction();
}

void frmFrontPage::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QPointF at = ToTwips(event->position());
    if (const std::optional<ObjectRef> box = m_editor.BoxAt(float(at.x()), float(at.y()))) {
        // Leaving without accepting tells the drag's source that nothing was taken. Files dropped
        // on a button box end the same way further down.
        if (box->kind != ItemButton)
            return;
        if (data->hasFormat(QLatin1String(kDropperMimeType)))
            m_editor.imgButton_DropperDropped(box->index, data->data(QLatin1String(kDropperMimeType)).toInt());
        else if (data->hasFormat(QLatin1String(kOrganizerRowsMimeType)))
            m_editor.imgButton_RowsDropped(box->index);
        else
            return;
        event->acceptProposedAction();
        return;
    }
    if (data->hasFormat(QLatin1String(kDropperMimeType))) {
        // Only the swatch number goes along; the position was last given to the editor by
        // DropperOver during the move.
        m_editor.DropperDropped(data->data(QLatin1String(kDropperMimeType)).toInt());
    } else if (const std::optional<QStringList> files = cv::FileListFromMimeData(data)) {
        m_editor.DropFiles(*files);
    } else {
        return;
    }
    event->acceptProposedAction();
}

void frmFrontPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the wait panel centred: a panel 200 wide on a canvas of 720 starts at 260. The editor
    // is given the new size in pixels, not twips.
    if (m_wait)
        m_wait->move((width() - m_wait->width()) / 2, (height() - m_wait->height()) / 2);
    m_editor.CanvasResized(width(), height());
}

} // namespace cv::menu
