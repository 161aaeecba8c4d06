#include "ErrorReport.h"
#include "FolderTreeView.h"
#include "PlayerSearch.h"
#include "SlideshowView.h"
#include "ViewerControls.h"
#include "ViewerMedia.h"
#include "ViewerSoundPanel.h"
#include "ViewerWindowFixture.h"
#include "frmCustomSlideshow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Slideshows on the published sample disc, started as the player starts
// from it, on a fake clock with simulated players.
class SlideshowPlay : public SampleDiscTest {
protected:
    SlideshowPlay() : SampleDiscTest(Splash::Ready) { }
    // The menu page of the disc, then the viewer on the first folder.
    frmPlaydeckProject* OpenViewer(const QString& startSlideshow = QString())
    {
        return SampleDiscTest::OpenViewer(startSlideshow, QSize(900, 600));
    }
    static cv::FakePlayControl* Fake(PlaydeckPlayer* player)
    {
        return player ? dynamic_cast<cv::FakePlayControl*>(player->Control()) : nullptr;
    }
};

TEST_F(SlideshowPlay, TheSamplesSlideshowPlaysFrameExactWithItsNarrationAndReturnsToTheRow)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->mnuFadePictures->isChecked());
    const int rowBefore = viewer->Grid().CurrentRow();
    frmMusicControls* music = frmMusicControls::Instance();
    ASSERT_TRUE(music);
    Fake(music->leadAudioTest)->SetFakeDuration(10); // the narration is 10 s long

    const qint64 t0 = clock.MonotonicMs();
    SlideshowView::LaunchSlideshow(*viewer, disc.root + disc.slideshow, QString());
    SlideshowView& view = SlideshowView::Of(*viewer);
    ASSERT_TRUE(viewer->SlideshowMode);
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.Show().SlideCount, 3);
    EXPECT_EQ(view.Presenter().TextSlideTitle, "");
    EXPECT_TRUE(view.pctSlideshowTitle->isVisible());
    EXPECT_EQ(view.lblObjectTitle, "Grandparents' Wedding");
    EXPECT_EQ(view.FadeFrames(), 0); // nothing to fade from

    clock.Advance(200); // the bar has slid in
    EXPECT_TRUE(view.pctSlideshowControls->isVisible());
    EXPECT_EQ(view.lblProgress->text(), "Picture 1 of 3      ");
    Grab(*viewer, "slideshow-title-and-bar");

    // The wedding's own narration holds its 2.5 s slide to 10 s + 4 s.
    cv::FakePlayControl* narration = Fake(music->leadNarration);
    ASSERT_TRUE(narration);
    EXPECT_EQ(narration->State(), cv::PlayControl::StateRunning);
    EXPECT_TRUE(narration->SourceFile().endsWith("Sounds/wedding.jpg.wav"));
    clock.Advance(14000 - 1 - (clock.MonotonicMs() - t0));
    narration->SetFakeState(cv::PlayControl::StateStopped);
    EXPECT_EQ(view.Show().CurrentSlide, 1);
    clock.Advance(1); // 14 s: the picnic, cross-faded for a second
    EXPECT_EQ(view.Show().CurrentSlide, 2);
    EXPECT_TRUE(view.PictureFading());
    EXPECT_NE(narration->State(), cv::PlayControl::StateRunning);
    // Its narration once it stands whole.
    clock.Advance(1000);
    EXPECT_FALSE(view.PictureFading());
    EXPECT_GT(view.FadeFrames(), 50);
    EXPECT_EQ(narration->State(), cv::PlayControl::StateRunning);
    EXPECT_TRUE(narration->SourceFile().endsWith("Sounds/picnic.jpg.wav"));

    // 10 s of narration on a 5 s slide: 14 s; the narration ends just in time.
    clock.Advance(14000 + 14000 - 1 - (clock.MonotonicMs() - t0));
    narration->SetFakeState(cv::PlayControl::StateStopped);
    EXPECT_EQ(view.Show().CurrentSlide, 2);
    clock.Advance(1);
    EXPECT_EQ(view.Show().CurrentSlide, 3); // the text slide
    EXPECT_EQ(view.Presenter().TextSlideTitle, "The End  Thank you for watching");
    clock.Advance(1000);
    Grab(*viewer, "slideshow-text-slide");

    clock.Advance(28000 + 3000 - 1 - (clock.MonotonicMs() - t0));
    EXPECT_TRUE(viewer->SlideshowMode);
    clock.Advance(1);
    EXPECT_FALSE(viewer->SlideshowMode); // the last slide without repeat ends the show
    clock.Advance(501); // the show's music fades out first
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(viewer->Grid().CurrentRow(), rowBefore);
    EXPECT_FALSE(host.Window()->Unloaded());
}

// Next, Quit and Esc pressed while a slide fades in act at once: next
// shows its slide as it is pressed and times it from there, the show ends;
// the picture interrupted stands whole, and nothing of its slide follows.
TEST_F(SlideshowPlay, NextQuitAndEscInTheMiddleOfAPictureFadeActAtOnceAndLeaveNoHalfPicture)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->mnuFadePictures->isChecked());
    SlideshowView& view = SlideshowView::Of(*viewer);
    // Four text slides of three seconds, each on its own ground.
    const QRgb grounds[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    QString slides;
    for (QRgb c : grounds)
        slides += QStringLiteral("!~{Text Slide\r\n\tduration &{3}&\r\n!~{Text Slide Data\r\n\ttext &{}&\r\n"
                                 "\tbackground color &{%1}&\r\nText Slide Data}~!\r\nText Slide}~!\r\n")
                      .arg(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    const QString show = "!~{Pictures\r\n" + slides + "Pictures}~!\r\n";
    const auto ground = [&view] {
        const QImage& shown = view.ShownPicture();
        return shown.isNull() ? QRgb(0) : shown.pixel(1, 1) & 0xFFFFFF;
    };
    // The ground of every picture painted.
    PaintLog<QRgb> log(*view.pctPicture, ground);
    for (ShowPress press : {ShowPress::Next, ShowPress::Quit, ShowPress::Esc}) {
        SCOPED_TRACE(int(press));
        SlideshowView::LaunchSlideshow(*viewer, QString(), show);
        ASSERT_TRUE(viewer->SlideshowMode);
        EXPECT_EQ(ground(), grounds[0] & 0xFFFFFF); // the first whole at once
        clock.Advance(3000 + 400); // the second fades in from 3 s
        ASSERT_EQ(view.Show().CurrentSlide, 2);
        ASSERT_TRUE(view.PictureFading());
        EXPECT_NE(ground(), grounds[0] & 0xFFFFFF);
        EXPECT_NE(ground(), grounds[1] & 0xFFFFFF); // a blend of the two
        if (press == ShowPress::Next)
            Grab(*viewer, "slideshow-picture-mid-fade");
        const int frames = view.FadeFrames();
        PressInShow(view, press);
        if (press == ShowPress::Next) {
            EXPECT_EQ(view.Show().CurrentSlide, 3);
            EXPECT_EQ(ground(), grounds[1] & 0xFFFFFF); // the second whole, then the third fades in
            EXPECT_TRUE(view.PictureFading());
            Grab(*viewer, "slideshow-picture-next-in-fade");
            clock.Advance(1000);
            EXPECT_FALSE(view.PictureFading());
            EXPECT_EQ(ground(), grounds[2] & 0xFFFFFF);
            // The third's three seconds count from the key; the second's
            // own time never comes.
            clock.Advance(3000 - 1000 - 1);
            EXPECT_EQ(view.Show().CurrentSlide, 3);
            clock.Advance(1);
            EXPECT_EQ(view.Show().CurrentSlide, 4);
            view.cmdQuitSlideshow->clicked();
        }
        EXPECT_FALSE(viewer->SlideshowMode);
        EXPECT_FALSE(view.PictureFading());
        if (press != ShowPress::Next) {
            // The last picture painted is the second whole.
            EXPECT_EQ(view.FadeFrames(), frames + 1);
            ASSERT_FALSE(log.painted.isEmpty());
            EXPECT_EQ(log.painted.last(), grounds[1] & 0xFFFFFF);
        }
        const qsizetype painted = log.painted.size();
        clock.Advance(5000); // nothing more is painted or shown
        EXPECT_EQ(log.painted.size(), painted);
        EXPECT_FALSE(view.isVisible());
        EXPECT_FALSE(viewer->SlideshowMode);
        EXPECT_FALSE(view.Presenter().tmrSlideshow().Enabled());
    }
}

// The window changes size during a slide (maximized by the window system
// once the show has begun): the slide shown is painted again for its new
// picture area, fitted as at its start, and the next slide fades from it.
TEST_F(SlideshowPlay, TheSlideShownIsPaintedAgainForANewSizeAndTheNextFadesFromIt)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(viewer->isMaximized());
    SlideshowView::LaunchSlideshow(*viewer, disc.root + disc.slideshow, QString());
    SlideshowView& view = SlideshowView::Of(*viewer);
    ASSERT_TRUE(viewer->SlideshowMode);
    ASSERT_EQ(view.ShownPicture().size(), view.pctPicture->size());
    const QSize before = view.pctPicture->size();
    for (QDeadlineTimer limit(10000); view.pctPicture->size() == before && !limit.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_NE(view.pctPicture->size(), before);
    EXPECT_TRUE(viewer->isMaximized());
    EXPECT_EQ(view.ShownPicture().size(), view.pctPicture->size());
    // The wedding picture stands in its middle, as fitted for the area.
    const QImage& shown = view.ShownPicture();
    EXPECT_NE(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2, 2), qRgb(0, 0, 0));
    Grab(*viewer, "slideshow-resized");
    const int frames = view.FadeFrames();
    view.imgRight->clicked();
    EXPECT_TRUE(view.PictureFading());
    clock.Advance(1000);
    EXPECT_GT(view.FadeFrames(), frames + 50);
    view.cmdQuitSlideshow->clicked();
}

TEST_F(SlideshowPlay, TheShowsMusicFadesInAfterTheFirstSlideAndQuitStopsIt)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    frmMusicControls* music = frmMusicControls::Instance();
    ASSERT_TRUE(music);
    ViewerSoundPanel& sound = viewer->Media().Sound();
    sound.CurrentMusic = 7; // left from an earlier show
    Fake(music->leadPlayBackground)->SetFakeState(cv::PlayControl::StateRunning);

    const qint64 t0 = clock.MonotonicMs();
    SlideshowView::LaunchSlideshow(*viewer, disc.root + disc.slideshow, QString());
    SlideshowView& view = SlideshowView::Of(*viewer);
    ASSERT_TRUE(viewer->SlideshowMode);
    EXPECT_EQ(view.Show().CurrentSlide, 1);
    ASSERT_EQ(sound.MusicList, view.Show().MusicList);
    EXPECT_EQ(sound.MusicList.size(), 2); // the track and the silence
    EXPECT_EQ(sound.CurrentMusic, 1);
    EXPECT_TRUE(sound.FadeInMusic);
    EXPECT_TRUE(sound.FadeBackgroundMusic);
    EXPECT_TRUE(sound.tmrSlideshowPlayNextMusic().Enabled());

    // The menu music goes (0.5 s), then the first track comes up from
    // silence over 4 s on the first slideshow player.
    cv::FakePlayControl* track = Fake(music->leadPlayerSlideshow1);
    ASSERT_TRUE(track);
    clock.Advance(t0 + 490 - clock.MonotonicMs());
    EXPECT_EQ(Fake(music->leadPlayBackground)->State(), cv::PlayControl::StateRunning);
    EXPECT_NE(track->State(), cv::PlayControl::StateRunning);
    clock.Advance(20);
    EXPECT_EQ(Fake(music->leadPlayBackground)->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(track->State(), cv::PlayControl::StateRunning);
    clock.Advance(t0 + 4400 - clock.MonotonicMs());
    EXPECT_LT(music->leadPlayerSlideshow1->VolumePercent, 100);
    clock.Advance(120);
    EXPECT_TRUE(track->SourceFile().endsWith(disc.slideshowMusic)) << track->SourceFile().toStdString();
    // Entering the mode set it to full; the track starts silent and rises.
    const QList<qint32>& volumes = track->VolumeWrites();
    const qsizetype silent = volumes.lastIndexOf(mdlPlaydeck2::VolumeForPercent(0));
    ASSERT_GE(silent, 0);
    ASSERT_GT(volumes.size() - silent, 10);
    EXPECT_EQ(volumes.last(), mdlPlaydeck2::VolumeForPercent(100));
    EXPECT_TRUE(std::is_sorted(volumes.begin() + silent, volumes.end()));
    EXPECT_EQ(music->leadPlayerSlideshow1->VolumePercent, 100);
    EXPECT_NE(Fake(music->leadPlayerSlideshow2)->State(), cv::PlayControl::StateRunning);

    // Quit: the show ends at once; the slideshow players fade out one after
    // the other (0.5 s each), then stop, and the music timer with them.
    view.cmdQuitSlideshow->clicked();
    EXPECT_FALSE(viewer->SlideshowMode);
    EXPECT_FALSE(sound.tmrSlideshowPlayNextMusic().Enabled());
    clock.Advance(400);
    EXPECT_EQ(track->State(), cv::PlayControl::StateRunning);
    EXPECT_LT(music->leadPlayerSlideshow1->VolumePercent, 100);
    clock.Advance(1101);
    EXPECT_EQ(track->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(music->leadPlayerSlideshow1->VolumePercent, 0);
    EXPECT_NE(Fake(music->leadPlayerSlideshow2)->State(), cv::PlayControl::StateRunning);
    const int entry = sound.CurrentMusic;
    clock.Advance(60000); // nothing comes back after the show
    EXPECT_EQ(sound.CurrentMusic, entry);
    EXPECT_NE(track->State(), cv::PlayControl::StateRunning);
}

TEST_F(SlideshowPlay, WatchSlideshowPlaysTheShownSlideshowItem)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    int showRow = 0, pictureRow = 0;
    for (int row = 1; row <= viewer->Grid().RowCount(); ++row) {
        const QString name = viewer->Grid().Row(row).filename;
        if (name == "portraits.kslid")
            showRow = row;
        if (name == "picnic.jpg")
            pictureRow = row;
    }
    ASSERT_GT(showRow, 0);
    ASSERT_GT(pictureRow, 0);
    DarkButton* watch = viewer->Media().cmdWatchSlideshow;
    viewer->Grid().SetCurrentRow(pictureRow);
    viewer->ShowItem(pictureRow);
    EXPECT_FALSE(watch->isVisible()); // only a slideshow item has it
    viewer->Grid().SetCurrentRow(showRow);
    viewer->ShowItem(showRow);
    ASSERT_TRUE(watch->isVisible());
    EXPECT_EQ(watch->Caption(), "Watch Slideshow");
    Grab(*viewer, "slideshow-item-watch");

    watch->clicked();
    ASSERT_TRUE(viewer->SlideshowMode);
    SlideshowView& view = SlideshowView::Of(*viewer);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.Show().SlideCount, 3);
    EXPECT_EQ(view.lblObjectTitle, "Grandparents' Wedding");
    view.cmdQuitSlideshow->clicked();
    EXPECT_FALSE(viewer->SlideshowMode);
    EXPECT_EQ(viewer->Grid().CurrentRow(), showRow);
    EXPECT_TRUE(watch->isVisible()); // the item shows again

    // The item's file gone: the button goes with it.
    ASSERT_TRUE(QFile::rename(disc.root + disc.slideshow, disc.root + disc.slideshow + ".away"));
    cv::fs::ForgetListings();
    viewer->ShowItem(showRow);
    EXPECT_FALSE(watch->isVisible());
    ASSERT_TRUE(QFile::rename(disc.root + disc.slideshow + ".away", disc.root + disc.slideshow));
}

TEST_F(SlideshowPlay, QuitGivesBackTheRowAndGridAndRestartsThePagesMusicOnlyWhenItRan)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    frmMusicControls* music = frmMusicControls::Instance();
    int restarts = 0;
    SlideshowView::RestartBackgroundMusic = [&restarts] { ++restarts; };
    const bool gridShown = viewer->grid->isVisible();
    for (bool running : {true, false}) {
        Fake(music->leadPlayBackground)
            ->SetFakeState(running ? cv::PlayControl::StateRunning : cv::PlayControl::StateStopped);
        const int row = viewer->Grid().CurrentRow();
        SlideshowView::LaunchSlideshow(*viewer, disc.root + disc.slideshow, QString());
        SlideshowView& view = SlideshowView::Of(*viewer);
        ASSERT_TRUE(viewer->SlideshowMode);
        EXPECT_FALSE(viewer->grid->isVisible());
        view.imgLeft->clicked(); // previous from the first: the last
        EXPECT_EQ(view.Show().CurrentSlide, 3);
        view.imgPlayPause->clicked();
        EXPECT_TRUE(view.Presenter().SlideshowPaused);
        clock.Advance(30000);
        EXPECT_EQ(view.Show().CurrentSlide, 3); // paused: it holds
        view.cmdQuitSlideshow->clicked();
        EXPECT_FALSE(viewer->SlideshowMode);
        clock.Advance(1600); // the sound fades out first
        EXPECT_EQ(viewer->Grid().CurrentRow(), row);
        EXPECT_EQ(viewer->grid->isVisible(), gridShown);
    }
    EXPECT_EQ(restarts, 1);
    SlideshowView::RestartBackgroundMusic = nullptr;
}

TEST_F(SlideshowPlay, TheKnobPreviewsWhileDraggedAndShowsTheSlideWhereItIsLetGo)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    QString slides;
    for (const char* text : {"One", "Two", "Three", "Four"})
        slides += QStringLiteral("!~{Text Slide\r\n\tduration &{9}&\r\n!~{Text Slide Data\r\n\ttext &{%1}&\r\n"
                                 "Text Slide Data}~!\r\nText Slide}~!\r\n")
                      .arg(text);
    SlideshowView::LaunchSlideshow(*viewer, QString(), "!~{Pictures\r\n" + slides + "Pictures}~!\r\n");
    SlideshowView& view = SlideshowView::Of(*viewer);
    ASSERT_TRUE(viewer->SlideshowMode);
    clock.Advance(300);
    ASSERT_TRUE(view.pctSlideshowControls->isVisible());
    const QRect track = view.pctProgress->geometry();
    const int travel = track.width() - view.pctSlider->width();
    auto send = [&](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 4), view.pctSlider->mapToGlobal(QPointF(x, 4)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.pctSlider, &e);
    };
    EXPECT_EQ(view.pctSlider->x(), track.left());
    send(QEvent::MouseButtonPress, 0);
    send(QEvent::MouseMove, travel / 3);
    EXPECT_EQ(view.lblProgress->text(), "Picture 2 of 4      ");
    EXPECT_EQ(view.lblPictureTitle->text(), "Two");
    EXPECT_EQ(view.Show().CurrentSlide, 1); // only a preview
    clock.Advance(20000);
    EXPECT_EQ(view.Show().CurrentSlide, 1); // held while dragged
    send(QEvent::MouseMove, travel); // far right: slide 4
    send(QEvent::MouseButtonRelease, 0);
    EXPECT_EQ(view.Show().CurrentSlide, 4);
    EXPECT_EQ(view.Presenter().TextSlideTitle, "Four");
    view.imgRight->clicked(); // next from the last: the first
    EXPECT_EQ(view.Show().CurrentSlide, 1);
}

TEST_F(SlideshowPlay, SearchFindsAPictureByAFaceLabelsText)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    const QList<PlayerSearch::Match> found
        = PlayerSearch::DoSearch(viewer->Grid(), PlayerSearch::SetCriteria("his hat"), "Any Type");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(viewer->Grid().Row(found[0].row).filename, "wedding.jpg");
}

TEST_F(SlideshowPlay, AShowTheMenuPageAskedForClosesTheViewerOnEscape)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer(disc.root + disc.slideshow);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->SlideshowMode);
    SlideshowView& view = SlideshowView::Of(*viewer);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&view, &right);
    EXPECT_EQ(view.Show().CurrentSlide, 2);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &esc);
    EXPECT_FALSE(viewer->SlideshowMode);
    clock.Advance(1600); // the sound fades out first
    EXPECT_TRUE(viewer->Unloaded());
}

TEST_F(SlideshowPlay, DamagedAndHostileSlideshowsGiveTheirMessagesAndNoShow)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    const QString bad = cv::testing::MakeTempDir("bad");
    struct Case {
        const char* text;
        const char* message; // "" for none shown
    } cases[] = {
        {"", ""}, // nothing to read: reported only in the error view
        {"!~{Pictures\r\n!~{Picture\r\n\tfolderFilename &{..\\..\\etc\\passwd}&\r\nPicture}~!\r\nPictures}~!\r\n",
            "No images in this slideshow."},
        {"!~{Pictures\r\n!~{Picture\r\n\tfolderFilename &{FILES00000001\\wedding.jpg", ""}, // cut short
        {"\x1A\x00\xFF garbage }~! &{ !~{", ""},
    };
    // In the error view a missing file names itself.
    Playdeck::ErrorViewMode = true;
    mdlPlaydeck2::InstallErrorReporter();
    SlideshowView::LaunchSlideshow(*viewer, bad + "/gone.kslid", QString());
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_TRUE(prompt.Requests().last().text.contains("(20) " + bad + "/gone.kslid could not be found."))
        << prompt.Requests().last().text.toStdString();
    Playdeck::ErrorViewMode = false;
    cv::SetErrorReporter({});
    int n = 0;
    for (const Case& c : cases) {
        const QString path = bad + QStringLiteral("/show%1.kslid").arg(n++);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text, qstrlen(c.text) ? qstrlen(c.text) : 0);
        f.close();
        const int asked = int(prompt.Requests().size());
        SlideshowView::LaunchSlideshow(*viewer, path, QString());
        EXPECT_FALSE(viewer->SlideshowMode) << c.text;
        if (*c.message) {
            ASSERT_EQ(int(prompt.Requests().size()), asked + 1);
            EXPECT_EQ(prompt.Requests().last().text, c.message);
        }
    }
}

TEST_F(SlideshowPlay, TheCustomWindowCountsThePicturesAndHandsItsShowOver)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    {
        frmCustomSlideshow before(*viewer);
        before.Timer1_Timer();
        // No item shown yet: only the whole collection.
        EXPECT_FALSE(before.Option3->isVisibleTo(&before));
        EXPECT_FALSE(before.Option2->isVisibleTo(&before));
        EXPECT_TRUE(before.Option1->text().startsWith("Entire Collection - "));
        EXPECT_TRUE(before.Option1->isChecked());
    }
    int picture = 0;
    for (int row = 1; row <= viewer->Grid().RowCount() && !picture; ++row)
        if (viewer->Grid().Row(row).filename == "wedding.jpg")
            picture = row;
    ASSERT_GT(picture, 0);
    viewer->ShowItem(picture);
    frmCustomSlideshow window(*viewer);
    window.show();
    window.Timer1_Timer();
    EXPECT_TRUE(window.Option3->isVisibleTo(&window));
    EXPECT_TRUE(window.Option3->text().startsWith("Current folder only - "));
    EXPECT_EQ(window.lblTime->text(), "6");
    window.VScroll1->setValue(99);
    EXPECT_EQ(window.lblTime->text(), "1");
    window.VScroll1->setValue(1);
    EXPECT_EQ(window.lblTime->text(), "99");
    window.VScroll1->setValue(94);
    Grab(window, "custom-slideshow");
    window.Option3->setChecked(true);
    window.lblSingleOption_Click(3);
    EXPECT_TRUE(window.HandedText.startsWith("!~{Settings\r\n\tdefaultSlideDuration &{6}&\r\n"));
    EXPECT_TRUE(viewer->SlideshowMode);
    EXPECT_TRUE(SlideshowView::Of(*viewer).Show().SlideCount > 0);
}

} // namespace
