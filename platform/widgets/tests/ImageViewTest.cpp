/*
 * Drives the picture view with synthetic mouse, key and close events and checks what it reports
 * and paints. The tests cover dragging a rubber band, mapping a view point to a picture pixel,
 * painting in the three size modes, the zoom window's status signals, and the progress and pointer
 * settings. Signals are collected through lambdas into counters or lists, so the number and order
 * of reports are checked along with their values.
 */
#include "ImageView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// 40 x 20: the left half red, the right half blue.
QImage TwoColours()
{
    QImage img(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// Sends the event straight to the widget, so its handlers have run when this returns. A release
// has no button held any more, and a move names no button as its cause, as in Qt's own events.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
        held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonPress, at); }
void Move(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at); }
void Release(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at); }

} // namespace

TEST(ImageView, ABandDrawnUpAndLeftReportsNegativeSizes)
{
    cv::ImageView view;
    view.resize(100, 100);
    view.SetRubberBandEnabled(true);
    view.show();
    int finished = 0;
    QObject::connect(&view, &cv::ImageView::RubberBandFinished, [&] { ++finished; });
    Press(&view, QPoint(60, 70));
    Move(&view, QPoint(30, 40));
    EXPECT_TRUE(view.RubberBandActive());
    // The release is at another point than the last move, so the final size must come from the
    // release.
    Release(&view, QPoint(20, 50));
    ASSERT_EQ(finished, 1);
    // The press fixes the corner, and the sizes run from there to the release: 20 - 60 = -40 and
    // 50 - 70 = -20. RubberBandRect() gives the same area with positive sizes.
    EXPECT_EQ(view.RubberBandLeft(), 60);
    EXPECT_EQ(view.RubberBandTop(), 70);
    EXPECT_EQ(view.RubberBandWidth(), -40);
    EXPECT_EQ(view.RubberBandHeight(), -20);
    EXPECT_EQ(view.RubberBandRect(), QRect(20, 50, 40, 20));

    // Drawing off: a drag draws nothing.
    view.SetRubberBandEnabled(false);
    Press(&view, QPoint(10, 10));
    Release(&view, QPoint(50, 50));
    EXPECT_EQ(finished, 1);
    // Escape ends a band unreported.
    view.SetRubberBandEnabled(true);
    Press(&view, QPoint(10, 10));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &esc);
    EXPECT_FALSE(view.RubberBandActive());
    // The button comes up after Escape has ended the band; this release must not count as a
    // finish.
    Release(&view, QPoint(50, 50));
    EXPECT_EQ(finished, 1);
}

TEST(ImageView, ThePixelUnderAPointInEveryMode)
{
    cv::ImageView view;
    view.resize(80, 40);
    view.SetPicture(TwoColours());
    // Stretched, the 40 x 20 picture fills 80 x 40, so (41, 3) halves to (20.5, 1.5), pixel (20,
    // 1). Zoomed, the pixel is origin + point * 100 / zoom, cut to whole numbers: at 400 with
    // origin (10, 5), (7.9, 4.1) gives (11.975, 6.025), pixel (11, 6). At 50, x 20 gives 40, one
    // past the last column, so there is no pixel.
    const struct {
        int mode;
        int zoom;
        QPointF origin;
        QPointF at;
        std::optional<QPoint> pixel;
    } cases[] = {
        {cv::ImageView::PaintUnscaled, 100, {}, {5, 5}, QPoint(5, 5)},
        {cv::ImageView::PaintUnscaled, 100, {}, {45, 5}, std::nullopt}, // right of the picture
        {cv::ImageView::PaintStretched, 100, {}, {79.5, 39.5}, QPoint(39, 19)},
        {cv::ImageView::PaintStretched, 100, {}, {41, 3}, QPoint(20, 1)},
        {cv::ImageView::PaintZoomed, 400, {10, 5}, {0, 0}, QPoint(10, 5)},
        {cv::ImageView::PaintZoomed, 400, {10, 5}, {7.9, 4.1}, QPoint(11, 6)},
        {cv::ImageView::PaintZoomed, 50, {0, 0}, {19.9, 9.9}, QPoint(39, 19)},
        {cv::ImageView::PaintZoomed, 50, {0, 0}, {20, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        view.SetPaintSizeMode(c.mode);
        view.SetPaintZoomFactor(c.zoom);
        view.SetZoomOrigin(c.origin);
        EXPECT_EQ(view.PicturePixelAt(c.at), c.pixel) << c.mode << " " << c.at.x() << "," << c.at.y();
    }
}

TEST(ImageView, PaintsEachModeFromThePicture)
{
    cv::ImageView view;
    view.resize(80, 40);
    view.SetPicture(TwoColours());
    view.SetPaintSizeMode(cv::ImageView::PaintStretched);
    QImage shot = view.grab().toImage();
    // Stretched to twice its size, the picture changes colour at x 40, between the two points.
    EXPECT_EQ(shot.pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(70, 20), qRgb(0, 0, 255));
    view.SetPaintSizeMode(cv::ImageView::PaintUnscaled);
    shot = view.grab().toImage();
    EXPECT_EQ(shot.pixel(25, 10), qRgb(0, 0, 255)); // unscaled: blue from x 20
    view.SetPaintSizeMode(cv::ImageView::PaintZoomed);
    view.SetPaintZoomFactor(400);
    // With picture x 15 at the left edge and a zoom of 400, the colour change at 20 falls on view
    // x (20 - 15) * 4 = 20.
    view.SetZoomOrigin(QPointF(15, 0));
    shot = view.grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 0, 0)); // picture x 17
    EXPECT_EQ(shot.pixel(30, 10), qRgb(0, 0, 255)); // picture x 22
}

TEST(ImageView, TheZoomWindowReportsOpenedChangedAndClosedByItsFrame)
{
    QWidget top;
    auto* view = new cv::ImageView(&top);
    view->SetPicture(TwoColours());
    top.show();
    QList<int> got;
    QObject::connect(view, &cv::ImageView::ZoomWindowStatusChanged, [&](int s) { got.append(s); });
    view->OpenZoomWindow(QPointF(20, 10), 300);
    view->MoveZoomWindow(QPointF(5, 5));
    // Opening while the window is already open counts as a change: 0 for the first opening, 1 for
    // the move, 1 for this call, 2 for the close.
    view->OpenZoomWindow(QPointF(6, 6), 200);
    ASSERT_TRUE(view->ZoomWindowOpen());
    // The frame's close box.
    QCloseEvent close;
    QApplication::sendEvent(view->ZoomWindow(), &close);
    EXPECT_EQ(got, (QList<int> {0, 1, 1, 2}));
}

TEST(ImageView, ProgressPassesOnlyWhileEnabledAndPointersFollowTheShape)
{
    cv::ImageView view;
    QList<int> progress;
    QObject::connect(&view, &cv::ImageView::ProgressChanged, [&](int p) { progress.append(p); });
    // Reporting is off until enabled, so this 10 is dropped; the later 150 is limited to 100.
    view.ReportProgress(10);
    view.SetProgressEnabled(true);
    view.ReportProgress(50);
    view.ReportProgress(150);
    EXPECT_EQ(progress, (QList<int> {50, 100}));

    view.SetPointer(cv::ImageView::PointerCross);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    view.SetCustomPointer(QCursor(Qt::SizeAllCursor));
    view.SetPointer(cv::ImageView::PointerCustom);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
    view.SetPointer(cv::ImageView::PointerDefault);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}
