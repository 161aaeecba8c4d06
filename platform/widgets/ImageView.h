#pragma once

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

// The display side of the image component: a picture shown from a cached
// pixmap, unscaled, stretched to the view or zoomed at a percentage; a
// rubber band drawn with the mouse; the pointer shape; the picture pixel under
// any point of the view; a separate zoom window; and progress reports of the
// long operations the window runs on the picture.
namespace cv {

class ImageZoomWindow;

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum PaintSizeMode : int { PaintUnscaled = 0, PaintStretched = 1, PaintZoomed = 2 };
    enum PointerShape : int { PointerDefault = 0, PointerCross = 1, PointerCustom = 2 };
    enum ZoomWindowStatus : int { ZoomOpened = 0, ZoomChanged = 1, ZoomClosed = 2 };

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // --- The picture ----------------------------------------------------------
    // Takes the picture (a null image clears the view); the screen copy is
    // made once here, not at every paint.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }
    int PictureWidth() const { return m_picture.width(); }
    int PictureHeight() const { return m_picture.height(); }

    // --- Display ----------------------------------------------------------------
    int PaintSizeMode() const { return m_mode; }
    void SetPaintSizeMode(int mode);
    // Percent of the picture's own size in the zoomed mode (1 .. 10000).
    int PaintZoomFactor() const { return m_zoom; }
    void SetPaintZoomFactor(int percent);
    // The picture point drawn at the view's top left in the zoomed mode.
    QPointF ZoomOrigin() const { return m_zoomOrigin; }
    void SetZoomOrigin(const QPointF& picturePoint);
    // While off, changes are drawn only at Repaint (or when the system asks).
    bool AutoRepaint() const { return m_autoRepaint; }
    void SetAutoRepaint(bool on);
    void Repaint();
    // Where the picture lies in the view, in view pixels, in the current mode.
    QRectF PictureRect() const;
    // The picture pixel under a view point in the current mode; nothing
    // outside the picture.
    std::optional<QPoint> PicturePixelAt(const QPointF& viewPoint) const;
    // The same without the bounds, in picture pixels (may lie outside).
    QPointF PicturePointAt(const QPointF& viewPoint) const;

    // --- Pointer --------------------------------------------------------------
    int Pointer() const { return m_pointer; }
    void SetPointer(int shape);
    void SetCustomPointer(const QCursor& cursor);

    // --- Rubber band ------------------------------------------------------------
    // Drawing: a left-button drag on the view draws a band; display: the band
    // is shown while drawn.
    bool RubberBandEnabled() const { return m_bandEnabled; }
    void SetRubberBandEnabled(bool on);
    bool RubberBandVisible() const { return m_bandVisible; }
    void SetRubberBandVisible(bool on);
    bool RubberBandActive() const { return m_bandActive; }
    // In view pixels from the press; width and height are negative when the
    // band was drawn to the left or upwards.
    int RubberBandLeft() const { return m_bandStart.x(); }
    int RubberBandTop() const { return m_bandStart.y(); }
    int RubberBandWidth() const { return m_bandEnd.x() - m_bandStart.x(); }
    int RubberBandHeight() const { return m_bandEnd.y() - m_bandStart.y(); }
    // The band with positive sizes.
    QRect RubberBandRect() const;
    // Ends a band being drawn without reporting it.
    void CancelRubberBand();
    // Keeps the last finished band on show (while the display is on), say
    // while its owner asks what the band is for.
    void HoldRubberBand(bool on);
    bool RubberBandHeld() const { return m_bandHeld; }

    // --- Zoom window ----------------------------------------------------------------
    // A separate small window showing the picture around a picture point at
    // a percentage; its status is reported by ZoomWindowStatusChanged.
    void OpenZoomWindow(const QPointF& picturePoint, int percent, const QSize& size = QSize(200, 200));
    void MoveZoomWindow(const QPointF& picturePoint);
    void CloseZoomWindow();
    bool ZoomWindowOpen() const;
    QWidget* ZoomWindow() const;

    // --- Progress ---------------------------------------------------------------
    // While enabled, ReportProgress passes percentages on as ProgressChanged.
    bool ProgressEnabled() const { return m_progressOn; }
    void SetProgressEnabled(bool on) { m_progressOn = on; }
    void ReportProgress(int percent);

Q_SIGNALS:
    void RubberBandStarted();
    void RubberBandChanged();
    void RubberBandFinished();
    void ZoomWindowStatusChanged(int status);
    void ProgressChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ImageZoomWindow;
    void Changed();
    const QPixmap& ScaledPixmap(const QSize& size) const;
    void ApplyPointer();

    QImage m_picture;
    QPixmap m_pixmap;
    mutable QPixmap m_scaled; // the stretched copy for the present size
    int m_mode = PaintStretched;
    int m_zoom = 100;
    QPointF m_zoomOrigin;
    bool m_autoRepaint = true;
    int m_pointer = PointerDefault;
    QCursor m_customPointer;
    bool m_bandEnabled = false;
    bool m_bandVisible = true;
    bool m_bandActive = false;
    bool m_bandHeld = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    bool m_progressOn = false;
    QPointer<ImageZoomWindow> m_zoomWindow;
};

} // namespace cv
