/*
 * Checks the movie view against a simulated play control and a clock that the test moves by hand,
 * so playback doesn't depend on real time. One test follows where the picture lies and what is
 * painted around it as the sizing mode, back colour and view size change. The other sends mouse
 * events to the view and listens for the signals on the control.
 */
#include "FakeClock.h"
#include "MovieView.h"
#include "SimulatedPlayControl.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString kMovie = QDir::cleanPath(QStringLiteral(CV_TEST_DATA_DIR "/../../audio/tests/data/movie.mpg"));

// Keeps a picture to look at when CV_GRAB_DIR is set; the checks don't depend on it.
void SaveGrab(const QImage& picture, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty("CV_GRAB_DIR"))
        picture.save(qEnvironmentVariable("CV_GRAB_DIR") + QLatin1Char('/') + name);
}

TEST(MovieView, ShowsTheFramesFittedOrAtTheirOwnSizeOnTheBackColour)
{
    cv::FakeClock clock;
    cv::SimulatedPlayControl control;
    control.SetSourceFile(kMovie);
    ASSERT_FALSE(control.CurrentFrame().isNull());
    MovieView view;
    view.resize(320, 120);
    view.SetControl(&control);
    control.SetBackColor(0); // black, as before a movie is shown

    // Fitted: 64 x 48 grows to 160 x 120, centred.
    EXPECT_EQ(view.PictureRect(), QRect(80, 0, 160, 120));
    const QImage fitted = view.grab().toImage();
    SaveGrab(fitted, QStringLiteral("movie_fit.png"));
    EXPECT_EQ(fitted.pixelColor(20, 60), QColor(Qt::black));
    EXPECT_NE(fitted.pixelColor(160, 60), QColor(Qt::black));

    // Own size, on a blue ground.
    control.SetSizingMode(cv::PlayControl::SizeNormal);
    // Blue is in the high byte and red in the low one, so 0xFF0000 is blue.
    control.SetBackColor(0xFF0000);
    EXPECT_EQ(view.PictureRect(), QRect(128, 36, 64, 48));
    const QImage normal = view.grab().toImage();
    SaveGrab(normal, QStringLiteral("movie_normal.png"));
    // Both points lie outside the picture, which begins at (128, 36): x 100 is left of it, y 20
    // above it.
    EXPECT_EQ(normal.pixelColor(100, 60), QColor(0, 0, 255));
    EXPECT_EQ(normal.pixelColor(160, 20), QColor(0, 0, 255));
    // At its own size but larger than the view: shrunk to fit, centred.
    view.resize(40, 40);
    // The width sets the scale: 40 / 64 = 0.625, so the height is 48 * 0.625 = 30, and (40 - 30) /
    // 2 = 5 stays free above.
    EXPECT_EQ(view.PictureRect(), QRect(0, 5, 40, 30));
    // Back to the size of the earlier grab, so the comparison below shows a new frame and not a
    // new layout.
    view.resize(320, 120);

    // The picture moves on with the play position.
    control.Run();
    for (int i = 0; i < 100; ++i)
        clock.Advance(10);
    EXPECT_NE(view.grab().toImage(), normal);
}

TEST(MovieView, ReportsClicksAndPointerMovesToItsControl)
{
    cv::FakeClock clock;
    cv::SimulatedPlayControl control;
    MovieView view;
    view.resize(100, 80);
    view.SetControl(&control);
    int clicks = 0;
    QList<QList<int>> moves;
    QObject::connect(&control, &cv::PlayControl::Click, [&] { ++clicks; });
    QObject::connect(&control, &cv::PlayControl::MouseMove,
        [&](int button, int shift, int x, int y) { moves.append({button, shift, x, y}); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), QPointF(10, 20), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 20), QPointF(10, 20), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &release);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton, Qt::LeftButton,
        Qt::ShiftModifier);
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(moves.isEmpty());
    // The held left button gives 1 although the move event names no button as its cause, and Shift
    // gives the second 1.
    EXPECT_EQ(moves.last(), QList<int>({1, 1, 30, 40}));
}

} // namespace
