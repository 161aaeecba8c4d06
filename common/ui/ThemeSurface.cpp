/*
 * Keeps an off-screen drawing for a target widget and lays drop shadows into it. CanvasOf picks
 * the image: a PictureBox supplies its own, while another widget gets a ThemeSurface child that
 * holds one. PaintShadow composes the pieces from PlanShadow on a scratch image, blends the result
 * into the canvas and asks for a repaint. Where a ThemeSurface exists, its event filter then draws
 * the canvas ahead of the widget's own painting.
 */
#include "ThemeSurface.h"

#include "PictureBox.h"
#include "ThemePlan.h"
#include "frmGraphics.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace cv {

namespace {
const char kSurfaceName[] = "cvThemeSurface";

// Keeps the old pixels at the top left: added area is clear, and a smaller size cuts off what lies
// outside. The minimum of 1 x 1 gives even an empty target an image to paint on.
void Resize(QImage& image, QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (image.size() == size)
        return;
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image);
    }
    image = std::move(grown);
}
} // namespace

ThemeSurface::ThemeSurface(QWidget* target) : QObject(target), m_target(target)
{
    setObjectName(QLatin1String(kSurfaceName));
    // Being a child of the target, this object is found again by Of and is deleted with the
    // target.
    target->installEventFilter(this);
}

ThemeSurface* ThemeSurface::Of(QWidget* target)
{
    auto* s = target->findChild<ThemeSurface*>(QLatin1String(kSurfaceName), Qt::FindDirectChildrenOnly);
    return s ? s : new ThemeSurface(target);
}

QImage& ThemeSurface::CanvasOf(QWidget* target)
{
    if (auto* box = qobject_cast<PictureBox*>(target))
        return box->Surface();
    ThemeSurface* s = Of(target);
    Resize(s->m_canvas, target->size());
    return s->m_canvas;
}

void ThemeSurface::PaintShadow(QWidget* target, const QRect& controlRect)
{
    QImage& canvas = CanvasOf(target);
    const frmGraphics& g = frmGraphics::Get();
    const QList<ShadowPlacement> plan = PlanShadow(controlRect);
    const QRect area = controlRect.adjusted(0, 0, 20, 20);

    // The pieces are composed on a clear layer first, so that where one
    // covers another it replaces it instead of darkening twice.
    ThemeSurface* holder = qobject_cast<PictureBox*>(target) ? nullptr : Of(target);
    QImage own;
    QImage* scratch = holder ? &holder->m_scratch : &own;
    // The held scratch image only grows, so it can be larger than area and still contain an
    // earlier shadow. That is why it is cleared next and why the final draw names a source
    // rectangle.
    if (scratch->width() < area.width() || scratch->height() < area.height())
        *scratch = QImage(area.size().expandedTo(scratch->size()), QImage::Format_ARGB32_Premultiplied);
    scratch->fill(Qt::transparent);
    {
        QPainter p(scratch);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.translate(-area.topLeft());
        for (const ShadowPlacement& piece : plan) {
            const QPixmap* pic = nullptr;
            switch (piece.piece) {
            case ShadowPiece::Right:
                pic = &g.imgRight;
                break;
            case ShadowPiece::Bottom:
                pic = &g.imgBottom;
                break;
            case ShadowPiece::TopRight:
                pic = &g.imgTopRight;
                break;
            case ShadowPiece::BottomLeft:
                pic = &g.imgBottomLeft;
                break;
            case ShadowPiece::BottomRight:
                pic = &g.imgBottomRight;
                break;
            }
            // This return comes before the canvas is touched, so a missing picture leaves no
            // partial shadow there.
            if (!pic || pic->isNull())
                return;
            // The strips are even along their length, so a strip cut to a
            // shorter length looks as if it were squeezed to it.
            p.drawPixmap(piece.rect.topLeft(), *pic, QRect(QPoint(0, 0), piece.rect.size()));
        }
    }
    QPainter p(&canvas);
    p.drawImage(area.topLeft(), *scratch, QRect(QPoint(0, 0), area.size()));
    target->update(area);
}

bool ThemeSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::Paint && !m_canvas.isNull()) {
        QPainter p(m_target);
        p.drawImage(0, 0, m_canvas);
    }
    // False passes the event on, so the widget still paints itself over the canvas.
    return false;
}

} // namespace cv
