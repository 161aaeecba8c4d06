#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

class QWidget;

// The kept drawing of a themed window: the background tiles and the drop
// shadows are painted into it once per theming and shown under the window's
// own painting until the next theming. A picture box keeps its own.
namespace cv {

class ThemeSurface final : public QObject {
    Q_OBJECT
public:
    // The drawing surface of target, as big as target, created on first use.
    static QImage& CanvasOf(QWidget* target);

    // Paints the shadow of a control at controlRect (target pixels) onto
    // target's surface. Overlapping pieces replace each other, as opaque
    // pictures would, before the shadow is laid over the background.
    static void PaintShadow(QWidget* target, const QRect& controlRect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ThemeSurface(QWidget* target);
    static ThemeSurface* Of(QWidget* target);

    QWidget* m_target;
    QImage m_canvas;
    QImage m_scratch;
};

} // namespace cv
