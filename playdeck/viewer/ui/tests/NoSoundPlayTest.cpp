// The published sample disc played on a computer without sound: the real
// players of Qt Multimedia are asked for, and no sound server answers.
#include "PlaydeckPlayer.h"
#include "SlideshowView.h"
#include "ViewerMedia.h"
#include "ViewerSoundPanel.h"
#include "ViewerWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class NoSoundPlay : public SampleDiscTest {
protected:
    NoSoundPlay() : SampleDiscTest(Splash::Ready)
    {
        cv::SetPlayControlFactory(nullptr); // Qt Multimedia's own controls
    }
    // Real time for whatever the backend would do on its own threads.
    static void RunFor(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static int RowOf(frmPlaydeckProject& viewer, const QString& fileName)
    {
        for (int row = 1; row <= viewer.Grid().RowCount(); ++row) {
            if (viewer.Grid().Row(row).filename == fileName)
                return row;
        }
        return 0;
    }
};

TEST_F(NoSoundPlay, TheSplashSaysSoOnceAndTheSlideshowWithMusicAndASoundItemPlaySilently)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer(QString(), QSize(900, 600));
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(Playdeck::NoMultimedia);
    EXPECT_FALSE(frmMusicControls::Instance());
    EXPECT_TRUE(menuSplash->Label1()->isVisibleTo(menuSplash.get()));
    EXPECT_EQ(menuSplash->Label1()->text(),
        "Sound/music, if any, won't be played because this computer offers no sound playback.");
    Grab(*menuSplash, "no-sound-splash");

    // The slideshow with its music and narrations runs through its slides by
    // their times and ends.
    SlideshowView::LaunchSlideshow(*viewer, disc.root + disc.slideshow, QString());
    ASSERT_TRUE(viewer->SlideshowMode);
    SlideshowView& view = SlideshowView::Of(*viewer);
    EXPECT_EQ(view.Show().SlideCount, 3);
    int lastSlide = view.Show().CurrentSlide;
    for (int step = 0; step < 1200 && viewer->SlideshowMode; ++step) {
        clock.Advance(100);
        QCoreApplication::processEvents();
        if (viewer->SlideshowMode)
            lastSlide = std::max(lastSlide, view.Show().CurrentSlide);
        if (step == 30)
            Grab(*viewer, "no-sound-slideshow");
    }
    EXPECT_FALSE(viewer->SlideshowMode);
    EXPECT_EQ(lastSlide, 3);

    // The sound item shows; its play button plays nothing and breaks nothing.
    const int row = RowOf(*viewer, QStringLiteral("fiddle tune.wav"));
    ASSERT_GT(row, 0);
    viewer->Grid().SetCurrentRow(row);
    viewer->ShowItem(row);
    QCoreApplication::processEvents();
    ViewerMedia& media = viewer->Media();
    QLabel* play = media.imgAS_SoundPlay[0];
    ASSERT_TRUE(play);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(12, 12), play->mapToGlobal(QPointF(12, 12)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), {});
        QApplication::sendEvent(play, &e);
    }
    RunFor(1500);
    clock.Advance(3000);
    QCoreApplication::processEvents();
    EXPECT_NE(media.Sound().SoundMode, 4); // never playing
    Grab(*viewer, "no-sound-sound-item");
    EXPECT_TRUE(Playdeck::NoMultimedia);
}

} // namespace
