/*
 * Shows a picture unscaled, stretched or zoomed, lets the user drag a rubber band over it, and can
 * open a separate magnifier window on the same pixmap. PictureRect says where the picture lies in
 * the view, and the conversions from view points to picture points are its inverse, so both must
 * change together. Setters store their value and ask for a repaint through Changed, which holds
 * back while automatic repainting is off. Mouse and key events drive the band, whose corners are
 * in view coordinates. The zoom window reports its closing through the view's signal, so the view
 * must detach it before going away.
 */
#include "ImageView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cv {

// The separate zoom window: the picture around one point, magnified.
class ImageZoomWindow final : public QWidget {
public:
    explicit ImageZoomWindow(ImageView* view)
        : QWidget(view->window(), Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), m_view(view)
    {
        // Closing hides the window at once, while the deletion waits for the event loop.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Zoom Window"));
    }
    // Sets what is magnified and the window size without making the window visible; OpenZoomWindow
    // calls QWidget's show() for that.
    void Show(const QPointF& centre, int percent, const QSize& size)
    {
        m_centre = centre;
        // The lower limit keeps the scale factor in paintEvent above zero, as it is divided by
        // there.
        m_percent = std::clamp(percent, 1, 10000);
        resize(size);
        update();
    }
    void MoveTo(const QPointF& centre)
    {
        m_centre = centre;
        update();
    }
    void Detach() { m_view = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!m_view || m_view->m_pixmap.isNull())
            return;
        const double f = m_percent / 100.0;
        // The window size is turned into picture pixels: at 200 percent, a 300 x 200 window shows
        // 150 x 100 of them, starting 75 left of and 50 above the centre. Parts beyond the
        // picture's edge stay black.
        const QSizeF area(width() / f, height() / f);
        const QRectF source(m_centre.x() - area.width() / 2, m_centre.y() - area.height() / 2, area.width(),
            area.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawPixmap(QRectF(rect()), m_view->m_pixmap, source);
    }
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (m_view) {
            ImageView* view = m_view;
            // Cleared before the signal, so a second close event sends no second ZoomClosed.
            m_view = nullptr;
            Q_EMIT view->ZoomWindowStatusChanged(ImageView::ZoomClosed);
        }
    }

private:
    QPointer<ImageView> m_view;
    QPointF m_centre;
    int m_percent = 200;
};

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    // The picture may not cover the view, so Qt has to erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    // Without focus, keyPressEvent would not get the Escape that cancels a drag.
    setFocusPolicy(Qt::ClickFocus);
}

ImageView::~ImageView()
{
    if (m_zoomWindow) {
        // The window outlives no view: it goes without a status report.
        m_zoomWindow->Detach();
        m_zoomWindow->deleteLater();
    }
}

void ImageView::SetPicture(const QImage& picture)
{
    m_picture = picture;
    m_pixmap = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
    // ScaledPixmap compares sizes only, so without this a new picture would appear as the old one
    // in an unresized stretched view.
    m_scaled = QPixmap();
    Changed();
    if (m_zoomWindow)
        m_zoomWindow->update();
}

void ImageView::SetPaintSizeMode(int mode)
{
    mode = std::clamp(mode, int(PaintUnscaled), int(PaintZoomed));
    if (mode == m_mode)
        return;
    m_mode = mode;
    Changed();
}

void ImageView::SetPaintZoomFactor(int percent)
{
    percent = std::clamp(percent, 1, 10000);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    if (m_mode == PaintZoomed)
        Changed();
}

void ImageView::SetZoomOrigin(const QPointF& picturePoint)
{
    m_zoomOrigin = picturePoint;
    if (m_mode == PaintZoomed)
        Changed();
}

void ImageView::SetAutoRepaint(bool on)
{
    m_autoRepaint = on;
    if (on)
        update();
}

void ImageView::Repaint()
{
    update();
}

void ImageView::Changed()
{
    // While this is off, changes are stored but ask for no repaint until Repaint or
    // SetAutoRepaint(true).
    if (m_autoRepaint)
        update();
}

QRectF ImageView::PictureRect() const
{
    if (m_picture.isNull())
        return {};
    switch (m_mode) {
    case PaintUnscaled:
        return QRectF(0, 0, m_picture.width(), m_picture.height());
    case PaintStretched:
        return QRectF(0, 0, width(), height());
    default: {
        const double f = m_zoom / 100.0;
        // The zoom origin lands on the view's top left corner. At 200 percent with origin (10,
        // 20), a 100 x 50 picture gets the rectangle at (-20, -40), sized 200 x 100.
        return QRectF(-m_zoomOrigin.x() * f, -m_zoomOrigin.y() * f, m_picture.width() * f, m_picture.height() * f);
    }
    }
}

QPointF ImageView::PicturePointAt(const QPointF& viewPoint) const
{
    const QRectF r = PictureRect();
    // Also keeps the divisions below from dividing by zero. The result is not limited to the
    // picture: view points beside it give coordinates below 0 or past its size.
    if (r.isEmpty())
        return {};
    return QPointF((viewPoint.x() - r.left()) * m_picture.width() / r.width(),
        (viewPoint.y() - r.top()) * m_picture.height() / r.height());
}

std::optional<QPoint> ImageView::PicturePixelAt(const QPointF& viewPoint) const
{
    if (m_picture.isNull())
        return std::nullopt;
    const QPointF p = PicturePointAt(viewPoint);
    // Rounding down matters left of and above the picture: -0.3 becomes -1 and is rejected, where
    // a plain cast would give pixel 0.
    const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= m_picture.width() || pixel.y() >= m_picture.height())
        return std::nullopt;
    return pixel;
}

const QPixmap& ImageView::ScaledPixmap(const QSize& size) const
{
    // Smooth scaling is costly, so the result is kept and reused by repaints at the same size.
    if (m_scaled.size() != size)
        m_scaled = m_pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_scaled;
}

void ImageView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_pixmap.isNull()) {
        if (m_mode == PaintUnscaled) {
            p.drawPixmap(0, 0, m_pixmap);
        } else if (m_mode == PaintStretched) {
            if (width() > 0 && height() > 0)
                p.drawPixmap(0, 0, ScaledPixmap(size()));
        } else {
            // Only the part on show is scaled.
            const QRectF r = PictureRect();
            const double f = m_zoom / 100.0;
            // For the example in PictureRect and an 80 x 60 view, visible is (0, 0, 80, 60) and
            // source is (10, 20, 40, 30) in picture pixels.
            const QRectF visible = QRectF(rect()).intersected(r);
            const QRectF source((visible.left() - r.left()) / f, (visible.top() - r.top()) / f, visible.width() / f,
                visible.height() / f);
            // Smoothing is for shrinking only; from 100 percent up the pixels keep hard edges.
            p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 100);
            p.drawPixmap(visible, m_pixmap, source);
        }
    }
    if ((m_bandActive || m_bandHeld) && m_bandVisible) {
        QPen pen(Qt::white, 1, Qt::DashLine);
        // White dashes over a solid black line stay visible on both light and dark pictures.
        p.setPen(QPen(Qt::black, 1));
        // With a one-pixel pen, drawRect covers one pixel more than the given width and height.
        const QRect band = RubberBandRect().adjusted(0, 0, -1, -1);
        p.drawRect(band);
        p.setPen(pen);
        p.drawRect(band);
    }
    QWidget::paintEvent(event);
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    m_scaled = QPixmap();
    QWidget::resizeEvent(event);
}

void ImageView::SetPointer(int shape)
{
    m_pointer = std::clamp(shape, int(PointerDefault), int(PointerCustom));
    ApplyPointer();
}

void ImageView::SetCustomPointer(const QCursor& cursor)
{
    m_customPointer = cursor;
    ApplyPointer();
}

void ImageView::ApplyPointer()
{
    switch (m_pointer) {
    case PointerCross:
        setCursor(Qt::CrossCursor);
        break;
    case PointerCustom:
        setCursor(m_customPointer);
        break;
    default:
        setCursor(Qt::ArrowCursor);
    }
}

void ImageView::SetRubberBandEnabled(bool on)
{
    m_bandEnabled = on;
    if (!on)
        CancelRubberBand();
}

void ImageView::SetRubberBandVisible(bool on)
{
    m_bandVisible = on;
    if (m_bandActive)
        update();
}

QRect ImageView::RubberBandRect() const
{
    return QRect(std::min(m_bandStart.x(), m_bandEnd.x()), std::min(m_bandStart.y(), m_bandEnd.y()),
        std::abs(RubberBandWidth()), std::abs(RubberBandHeight()));
}

void ImageView::HoldRubberBand(bool on)
{
    if (m_bandHeld == on)
        return;
    m_bandHeld = on;
    update();
}

// Ends a drag without any signal, so listeners get no RubberBandFinished. A held band stays on
// show.
void ImageView::CancelRubberBand()
{
    if (!m_bandActive)
        return;
    m_bandActive = false;
    update();
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    if (m_bandEnabled && event->button() == Qt::LeftButton) {
        m_bandActive = true;
        // Both corners are set before the signal, so a listener already reads the new, still empty
        // band.
        m_bandStart = m_bandEnd = event->position().toPoint();
        Q_EMIT RubberBandStarted();
        update();
        event->accept();
        return;
    }
    // Pressing another button during a drag cancels it, just as Escape does.
    if (m_bandActive && event->button() != Qt::LeftButton) {
        CancelRubberBand();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bandActive) {
        m_bandEnd = event->position().toPoint();
        Q_EMIT RubberBandChanged();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bandActive && event->button() == Qt::LeftButton) {
        m_bandEnd = event->position().toPoint();
        // The final corner is stored and the drag ended before the signal, so a listener can read
        // the finished rectangle and call HoldRubberBand to keep it drawn.
        m_bandActive = false;
        update();
        Q_EMIT RubberBandFinished();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ImageView::keyPressEvent(QKeyEvent* event)
{
    if (m_bandActive && event->key() == Qt::Key_Escape) {
        CancelRubberBand();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageView::OpenZoomWindow(const QPointF& picturePoint, int percent, const QSize& size)
{
    // Taken before the window is created, since it decides between ZoomOpened and ZoomChanged
    // below.
    const bool opened = !m_zoomWindow;
    if (opened)
        m_zoomWindow = new ImageZoomWindow(this);
    m_zoomWindow->Show(picturePoint, percent, size);
    m_zoomWindow->show();
    Q_EMIT ZoomWindowStatusChanged(opened ? ZoomOpened : ZoomChanged);
}

void ImageView::MoveZoomWindow(const QPointF& picturePoint)
{
    if (!m_zoomWindow)
        return;
    m_zoomWindow->MoveTo(picturePoint);
    Q_EMIT ZoomWindowStatusChanged(ZoomChanged);
}

void ImageView::CloseZoomWindow()
{
    if (m_zoomWindow)
        m_zoomWindow->close();
}

bool ImageView::ZoomWindowOpen() const
{
    // A closed window can still exist until its deferred deletion, so its visibility is tested as
    // well.
    return m_zoomWindow && m_zoomWindow->isVisible();
}

QWidget* ImageView::ZoomWindow() const
{
    return m_zoomWindow.data();
}

void ImageView::ReportProgress(int percent)
{
    // Nothing is sent while progress is off; otherwise -5 is reported as 0 and 130 as 100.
    if (m_progressOn)
        Q_EMIT ProgressChanged(std::clamp(percent, 0, 100));
}

} // namespace cv
