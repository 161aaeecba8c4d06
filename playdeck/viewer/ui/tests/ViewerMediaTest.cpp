#include "ViewerMedia.h"
#include "../../tests/ViewerFixture.h"
#include "AudioFile.h"
#include "AudioSystem.h"
#include "MovieView.h"
#include "PictureDisplay.h"
#include "PlayControl.h"
#include "PlaydeckPlayer.h"
#include "SimulatedAudioSystem.h"
#include "SimulatedPlayControl.h"
#include "ViewerControls.h"
#include "ViewerWindowFixture.h"
#include "frmPlaydeckMovie.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// cleanPath folds the ".." steps as text, without looking at the disk, so a wrong CV_TEST_DATA_DIR
// does not show up here.
const QString kMovie
    = QDir::cleanPath(QStringLiteral(CV_TEST_DATA_DIR "/../../../../platform/audio/tests/data/movie.mpg"));

// Writes samples of one constant value. At 8000 samples a second a millisecond takes 8 of them, so
// 2400 ms makes 8 * 2400 = 19200 samples. A failed ASSERT returns from this helper alone: the test
// is marked failed, but the caller carries on.
void WriteWav(const QString& path, int milliseconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    cv::AudioFile file;
    file.SetFormatPCM(8000, 1);
    ASSERT_TRUE(file.CreateFile(path));
    ASSERT_TRUE(file.WriteFile(cv::SampleArray(8 * milliseconds, 1000)));
    ASSERT_TRUE(file.CloseFile());
}

// The viewer on a folder with a sound, a movie and a narrated picture; the
// players are simulated on the fake clock and sound on a simulated device.
class ViewerMediaWindow : public ::testing::Test {
protected:
    // The order matters. The settings store, sound device and player factory are set before the
    // players are created, StartPublishedProject sets the ProjectPath from which the file paths
    // are built, and the files are written before the viewer opens, because opening drops the
    // cached listings and loads the folder.
    ViewerMediaWindow()
    {
        cv::SetSettingsStore(settings);
        cv::SetAudioSystem(&device);
        cv::SetPlayControlFactory([] { return std::make_unique<cv::SimulatedPlayControl>(); });
        players = frmMusicControls::Create();
        Playdeck::NoMultimedia = false;
        StartPublishedProject(host, "media");
        ViewerFixture f;
        f.folders = {{ViewerFixture::Key(1), "Sounds and movies", "(root)",
            {{"Grandpa's fiddle", "fiddle.wav", {}}, {"The wedding", "wedding.mpg", {}},
                {"The barn", "barn.jpg", {}}}}};
        f.Write(Playdeck::ProjectPath, true);
        // ProjectPath already ends in a slash and this path does too, so file names can be
        // appended as they are.
        folder = Playdeck::ProjectPath + "Files/" + ViewerFixture::Key(1) + "/";
        WriteWav(folder + "fiddle.wav", 2400);
        // The narration belongs to the picture by its path: the Sounds subfolder, then the
        // picture's full name, extension included, with ".wav" added.
        WriteWav(folder + "Sounds/barn.jpg.wav", 1500);
        QFile::copy(kMovie, folder + "wedding.mpg");
        QImage barn(300, 200, QImage::Format_RGB32);
        barn.fill(qRgb(150, 60, 40));
        barn.save(folder + "barn.jpg", "JPG");
        music = Playdeck::ProjectPath + "music.wav";
        // A minute of music outlasts the tests that start it. Apart from picture fades they step
        // the clock by less than ten seconds, so the music does not run out in the middle of a
        // check.
        WriteWav(music, 60000);
        w = ShowViewerOnFolder(host, clock, ViewerFixture::Key(1));
    }
    // Takes things down in the reverse order. The window is unloaded and its deferred deletions
    // are delivered while the players, device and settings still exist. The global pointers are
    // then cleared, since they outlive the test while the device they point to is a member that
    // goes with it.
    ~ViewerMediaWindow() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        players.reset();
        cv::SetPlayControlFactory(nullptr);
        cv::SetAudioSystem(nullptr);
        cv::SetSettingsStore(nullptr);
        Playdeck::ProjectViewerOpen = false;
    }
    // Brings up an item through its grid row, looked up by the folder key, a backslash and the
    // file name. A row of 0 or below counts as not found and ends this helper, though not the test
    // that called it.
    void Show(const QString& fileName)
    {
        const int row = w->Grid().ParentIndex(ViewerFixture::Key(1) + "\\" + fileName);
        ASSERT_GT(row, 0);
        w->BringUpRow(row);
        // A picture stands whole, and its item goes on, once its fade is over.
        if (w->Picture().Fading())
            clock.Advance(kBrowsingFadeMs);
        QCoreApplication::processEvents();
    }
    // Sends a press and a release directly to the target, so the handlers have run by the time
    // this returns. The position is in the target's own coordinates. The release carries an empty
    // button set because Qt reports the buttons still held after the event.
    void Click(QWidget* target, const QPoint& at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), {});
            QApplication::sendEvent(target, &e);
        }
    }
    // Within the fixture and its tests this member hides the free Grab of the window fixture
    // header, which saves in the same way.
    void Grab(QWidget& widget, const QString& name)
    {
        const QString dir = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                     : cv::testing::MakeTempDir("grab");
        widget.grab().save(dir + "/" + name + ".png");
    }
    // Starts the music on the lead background player itself, at volume 100. That is the level the
    // tests expect to find again once a sound or movie is over.
    void StartMusic()
    {
        PlaydeckPlayer* background = players->leadPlayBackground;
        background->Control()->SetSourceFile(music);
        mdlPlaydeck2::SetLeadVolume(background, 100);
        background->Control()->Run();
    }

    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    cv::FakeClock clock;
    // Built from the clock, so it has to stay declared after it: members are initialized in order
    // of declaration.
    cv::FakeMessagePump pump {clock};
    cv::SimulatedAudioSystem device {1, 0};
    cv::FakePrompt prompt;
    std::unique_ptr<frmMusicControls> players;
    PlaydeckViewerHost host;
    // Borrowed from the host, which unloads the window in the destructor. Do not use it after
    // host.Unload().
    frmPlaydeckProject* w = nullptr;
    QString folder;
    QString music;
};

TEST_F(ViewerMediaWindow, ASoundItemPlaysInItsPanelWithTheMusicDucked)
{
    StartMusic();
    Show("fiddle.wav");
    ViewerMedia& media = w->Media();
    EXPECT_TRUE(media.pctSoundPlay->isVisible());
    // SoundMode reads 6 while the sound is not playing, which includes the wait for the music to
    // go down, and 4 while it plays.
    EXPECT_EQ(media.Sound().SoundMode, 6);
    EXPECT_EQ(media.lblASTime->text(), QStringLiteral(" 0:02"));
    EXPECT_TRUE(media.cmdOpen->isEnabled());
    EXPECT_TRUE(media.cmdSaveAs->isEnabled());
    // The music goes down over 1 s, then the sound plays.
    Click(media.imgAS_SoundPlay[0], {12, 12});
    EXPECT_EQ(media.Sound().SoundMode, 6);
    clock.Advance(1000);
    EXPECT_EQ(media.Sound().SoundMode, 4);
    EXPECT_EQ(players->leadPlayBackground->VolumePercent, 30);
    // 1200 ms is half of the 2400 ms sound, so the progress strip must have some width by now.
    clock.Advance(1200);
    QCoreApplication::processEvents();
    EXPECT_GT(media.shpASStatus->width(), 0);
    Grab(*w, "viewer_sound_playing");
    // Played out: stopped, and the music back.
    for (int i = 0; i < 100 && media.Sound().SoundMode == 4; ++i)
        clock.Advance(50);
    // The loop stops at the step where the mode changes. The 1200 ms left need about 24 steps of
    // 50 ms, and the limit of 100 steps turns a sound that does not end into a failed check
    // instead of a hang.
    EXPECT_EQ(media.Sound().SoundMode, 6);
    clock.Advance(1000);
    EXPECT_EQ(players->leadPlayBackground->VolumePercent, 100);

    // Made the background music (nothing plays, so at once): the button
    // shows and flashes green.
    QStringList started;
    // Replaces the callback, so the click adds the file name to the list and the test can compare
    // it.
    media.Sound().StartBackgroundMusic = [&](const QString& file) { started << file; };
    Click(media.lblSetAsBackgroundMusic, {5, 5});
    EXPECT_EQ(started, QStringList({folder + "fiddle.wav"}));
    EXPECT_TRUE(w->pctBackgroundMusic->isVisible());
    clock.Advance(200);
    EXPECT_TRUE(media.Label9->isVisible());
    EXPECT_EQ(media.Label9->grab().toImage().pixelColor(2, 2), QColor(0, 0x80, 0));
    Grab(*w->pctBackgroundMusic, "viewer_music_button_flash");
    clock.Advance(1000);
    EXPECT_FALSE(media.Label9->isVisible());
}

TEST_F(ViewerMediaWindow, APicturesNarrationPlaysAndItsButtonStopsIt)
{
    Show("barn.jpg");
    ViewerMedia& media = w->Media();
    EXPECT_FALSE(media.pctSoundPlay->isVisible());
    EXPECT_EQ(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
    // Picture 3 stands in this slot while the narration runs and picture 2 once it is stopped, so
    // the same button shows what a click will act on.
    EXPECT_EQ(media.Icons().Shown[2], (IconBar::Picture {3, IconBar::Look::Normal}));
    Click(w->imgIcon[2], {5, 5});
    EXPECT_NE(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(media.Icons().Shown[2].index, 2);

    // Not played by itself once "Play Narrations Automatically" is unchecked;
    // its button still plays it.
    w->mnuPlayNarrations->trigger();
    // Going to another item and back shows the picture afresh, which is the moment its narration
    // would start by itself.
    Show("fiddle.wav");
    Show("barn.jpg");
    EXPECT_NE(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(media.Icons().State[2], 1);
    Click(w->imgIcon[2], {5, 5});
    EXPECT_EQ(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
}

TEST_F(ViewerMediaWindow, AMovieOpensOverTheItemAreaAndAnotherItemClosesIt)
{
    StartMusic();
    Show("wedding.mpg");
    ViewerMedia& media = w->Media();
    EXPECT_TRUE(media.pctWatchMovie->isVisible());
    EXPECT_TRUE(media.lblMovieSystemPlayer->isVisible());
    Grab(*w, "viewer_video_panel");

    ASSERT_TRUE(media.LaunchMovie(folder + "wedding.mpg"));
    frmPlaydeckMovie* movie = media.MovieWindow();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(media.MovieWindowOpen);
    EXPECT_TRUE(movie->isVisible());
    EXPECT_TRUE(movie->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(movie->windowFlags() & Qt::FramelessWindowHint);
    const QPoint item = w->pctItem->mapToGlobal(QPoint(0, 0));
    // The window takes its left edge and width from the item area and its height from Shape1, less
    // 20 pixels at top and bottom. With Shape1 at y 100 and 500 high, it would lie at y 120 and be
    // 460 high.
    EXPECT_EQ(movie->geometry(),
        QRect(item.x(), w->Shape1->mapToGlobal(QPoint(0, 0)).y() + 20, w->pctItem->width(), w->Shape1->height() - 40));
    EXPECT_EQ(movie->LeadSlideshowMovie()->SizingMode(), cv::PlayControl::SizeNormal);
    EXPECT_EQ(settings->read("Corvanta Presentation Viewer", "Preferences", "FitToWindow").value_or(""), "0");
    // The movie runs once the music is down (1 s) and paused.
    EXPECT_NE(movie->LeadSlideshowMovie()->State(), cv::PlayControl::StateRunning);
    // Steps of 999 ms and then 1 ms pin the handover to exactly one second: the music still runs
    // and the movie waits just before it, and both have changed just after.
    clock.Advance(999);
    EXPECT_NE(movie->LeadSlideshowMovie()->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(players->leadPlayBackground->Control()->State(), cv::PlayControl::StateRunning);
    clock.Advance(1);
    EXPECT_EQ(movie->LeadSlideshowMovie()->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(players->leadPlayBackground->Control()->State(), cv::PlayControl::StatePaused);
    EXPECT_TRUE(movie->Logic().BackgroundMusicWasPlaying);
    clock.Advance(500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(movie->Logic().TimeText.endsWith(QStringLiteral(" of 0:02"))) << movie->Logic().TimeText.toStdString();
    Grab(*movie, "movie_window");
    Grab(*movie->pctMovieControls(), "movie_bar");

    // Full screen outlasts the 300 ms refit.
    movie->mnuFullScreenMode()->trigger();
    EXPECT_TRUE(movie->IsFullScreen());
    const QRect full = movie->geometry();
    // 900 ms covers three refit periods, so a refit that ignored full screen would show up as a
    // changed geometry.
    clock.Advance(900);
    EXPECT_TRUE(movie->IsFullScreen());
    EXPECT_EQ(movie->geometry(), full);
    movie->mnuFullScreenMode()->trigger();
    EXPECT_FALSE(movie->IsFullScreen());
    // Narrow: the progress part goes, "Movie Options" stays; narrower, it
    // goes too; the 300 ms refit lays the window over the item area again.
    movie->resize(450, 300);
    EXPECT_TRUE(movie->Logic().Layout.optionsShown);
    EXPECT_FALSE(movie->Logic().Layout.progressShown);
    Grab(*movie->pctMovieControls(), "movie_bar_narrow");
    movie->resize(400, 300);
    EXPECT_FALSE(movie->Logic().Layout.optionsShown);
    clock.Advance(300);
    EXPECT_EQ(movie->width(), w->pctItem->width());
    EXPECT_TRUE(movie->Logic().Layout.progressShown);

    // Another item unloads the window; the music stays paused.
    QPointer<frmPlaydeckMovie> gone = movie;
    Show("fiddle.wav");
    // The window is deleted through a posted event, which is delivered here by hand. The QPointer
    // turns null only when the object is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(media.MovieWindowOpen);
    EXPECT_TRUE(w->pctItemOptions->isVisible());
    EXPECT_EQ(players->leadPlayBackground->Control()->State(), cv::PlayControl::StatePaused);
}

TEST_F(ViewerMediaWindow, InFullScreenThePointerHidesAndEscQuitsWithTheMusicBack)
{
    StartMusic();
    Show("wedding.mpg");
    ViewerMedia& media = w->Media();
    ASSERT_TRUE(media.LaunchMovie(folder + "wedding.mpg"));
    frmPlaydeckMovie* movie = media.MovieWindow();
    clock.Advance(1000);
    movie->mnuFullScreenMode()->trigger();
    ASSERT_TRUE(movie->IsFullScreen());
    // Only x varies and y stays at 30, so two calls with the same x report the same place.
    const auto move = [&](int x) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 30), movie->MovieArea()->mapToGlobal(QPointF(x, 30)), Qt::NoButton,
            Qt::NoButton, {});
        QApplication::sendEvent(movie->MovieArea(), &e);
    };
    move(40);
    clock.Advance(1999);
    EXPECT_FALSE(w->MouseCursorHidden());
    clock.Advance(1);
    EXPECT_TRUE(w->MouseCursorHidden());
    move(40); // the same place: no movement
    EXPECT_TRUE(w->MouseCursorHidden());
    move(41);
    EXPECT_FALSE(w->MouseCursorHidden());

    QPointer<frmPlaydeckMovie> gone = movie;
    // The movie window is sent the key's release, not its press.
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(movie, &esc);
    // The window goes once the music is back up (1 s); a second Esc
    // meanwhile changes nothing.
    clock.Advance(500);
    EXPECT_TRUE(media.MovieWindowOpen);
    // Sent halfway through the fade. Had it started the second over, the window would still be
    // open after the next 500 ms.
    QApplication::sendEvent(movie, &esc);
    clock.Advance(500);
    EXPECT_FALSE(media.MovieWindowOpen);
    EXPECT_EQ(players->leadPlayBackground->Control()->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(players->leadPlayBackground->VolumePercent, 100);
    EXPECT_FALSE(w->MouseCursorHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ViewerMediaWindow, ADisabledIconKeepsItsPictureAndAnEnabledOneLightsUp)
{
    const auto move = [](QWidget* target) {
        QMouseEvent e(
            QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(target, &e);
    };
    Show("fiddle.wav");
    IconBar& icons = w->Media().Icons();
    EXPECT_EQ(icons.State[0], 2); // no picture: zoom is disabled
    // Kept as an image, so the later comparison is by pixels and does not depend on which pixmap
    // object the label holds.
    const QImage before = w->imgIcon[0]->pixmap().toImage();
    move(w->imgIcon[0]);
    EXPECT_EQ(icons.Shown[0], (IconBar::Picture {0, IconBar::Look::Disabled}));
    EXPECT_EQ(w->imgIcon[0]->pixmap().toImage(), before);
    Show("barn.jpg");
    EXPECT_EQ(icons.State[0], 1);
    const QImage resting = w->imgIcon[0]->pixmap().toImage();
    move(w->imgIcon[0]);
    EXPECT_EQ(icons.Shown[0], (IconBar::Picture {0, IconBar::Look::Hovered}));
    EXPECT_NE(w->imgIcon[0]->pixmap().toImage(), resting);
    // The strip behind the icons is no icon itself, so moving onto it sets HoverIcon to -1 and
    // puts the resting picture back.
    move(w->pctIcons);
    EXPECT_EQ(icons.HoverIcon, -1);
    EXPECT_EQ(w->imgIcon[0]->pixmap().toImage(), resting);
}

TEST_F(ViewerMediaWindow, TheOptionsMenuStoresEachChoiceAtOnce)
{
    w->Label16_Click();
    QCoreApplication::processEvents();
    Grab(*w->mnuOptions, "viewer_options_menu");
    w->mnuOptions->hide();
    const std::pair<QAction*, const char*> options[] = {{w->mnuFadePictures, "FadePictures"},
        {w->mnuWhiteBorder, "WhiteBorder"}, {w->mnuPlayNarrations, "PlayNarrations"}};
    for (const auto& [action, key] : options) {
        // With a fresh settings store each option starts checked. The first trigger must store "0"
        // and the second "1", which also leaves the option as it was found.
        EXPECT_TRUE(action->isChecked());
        action->trigger();
        EXPECT_EQ(settings->read("Corvanta Presentation Viewer", "Preferences", key).value_or(""), "0") << key;
        action->trigger();
        EXPECT_EQ(settings->read("Corvanta Presentation Viewer", "Preferences", key).value_or(""), "1") << key;
    }
}

} // namespace

// From the viewer's smallest size to its largest, the movie window lies in
// the viewer and its bar shows every control it keeps whole: the buttons,
// "Movie Options" when there is room and "Quit Movie", none over another.
TEST_F(ViewerMediaWindow, TheMovieWindowsControlsStandWholeInsideTheViewerAtEverySize)
{
    namespace d = MovieBarDesign;
    Show("wedding.mpg");
    ViewerMedia& media = w->Media();
    const struct {
        const char* name;
        QSize size; // empty: maximized
    } sizes[] = {{"smallest", w->minimumSize()}, {"design", QSize(900, 640)}, {"wide", QSize(1900, 1040)},
        {"largest", QSize()}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        if (s.size.isEmpty()) {
            w->showMaximized();
        } else {
            w->showNormal();
            w->resize(s.size);
        }
        QCoreApplication::processEvents();
        clock.Advance(400);
        ASSERT_TRUE(media.LaunchMovie(folder + "wedding.mpg"));
        clock.Advance(1000);
        frmPlaydeckMovie* movie = media.MovieWindow();
        ASSERT_TRUE(movie);
        // The pointer at the bottom brings the bar up.
        movie->Logic().MouseMove(MovieWindowLogic::Element::Window, 0, 50, float(movie->height() - 5));
        // BarTop falls as the bar slides up and comes to rest one bar height above the bottom
        // edge. The loop gives it at most 100 steps of 20 ms, two seconds; a bar still short of
        // its place then fails the geometry check below.
        for (int i = 0; i < 100 && movie->Logic().BarTop > movie->height() - d::kBarHeight; ++i)
            clock.Advance(20);
        QCoreApplication::processEvents();

        const QRect viewer = w->frameGeometry();
        EXPECT_TRUE(viewer.contains(movie->geometry())) << s.name;
        QWidget* bar = movie->pctMovieControls();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(QRect(bar->mapTo(movie, QPoint(0, 0)), bar->size()),
            QRect(0, movie->height() - d::kBarHeight, movie->width(), d::kBarHeight));
        const MovieBarLayout& l = movie->Logic().Layout;
        // These rectangles are in the bar's own coordinates, so they can be compared with
        // bar->rect() and with one another.
        const QRect panel(d::kPanelLeft, d::kPanelTop, d::kPanelWidth, d::kPanelHeight);
        const QRect quit(l.quitLeft, d::kRowTop, d::kQuitWidth, d::kRowHeight);
        const QRect options(l.optionsLeft, d::kRowTop, d::kOptionsWidth, d::kRowHeight);
        for (const QRect& part : {panel, quit})
            EXPECT_TRUE(bar->rect().contains(part));
        EXPECT_FALSE(panel.intersects(quit));
        if (l.optionsShown) {
            EXPECT_TRUE(bar->rect().contains(options));
            // Trims one pixel column off the right. Options 100 wide at x 10 cover 10 to 109;
            // trimmed they end at 108, so "Quit Movie" may start at 109 but not at 108.
            EXPECT_FALSE(options.adjusted(0, 0, -1, 0).intersects(quit)); // the two rows share a border line
            EXPECT_FALSE(options.intersects(panel));
        }
        // Clear of the viewer's own Options and Close buttons under it.
        const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        // The buttons and the bar belong to different windows, so both are mapped to the screen
        // before they are compared. The casts give the list a single element type.
        for (QWidget* button : {static_cast<QWidget*>(w->Picture6), static_cast<QWidget*>(w->Picture1)}) {
            if (button->isVisible())
                EXPECT_FALSE(barOnScreen.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                    << button->objectName().toStdString();
        }
        // Over the item area; an item area too narrow for the bar gets a
        // window as wide as it needs, right edge on the item area's.
        const QRect item(w->pctItem->mapToGlobal(QPoint(0, 0)), w->pctItem->size());
        // The right edge stays put, so any extra width goes to the left. If the least width were
        // 500 and the item area 300 wide, the window would reach 200 pixels past the area's left
        // edge.
        EXPECT_EQ(movie->geometry().right(), item.right());
        EXPECT_EQ(movie->width(), std::max(item.width(), d::kLeastWindowWidth));
        Grab(*w, QStringLiteral("movie_in_viewer_%1").arg(s.name));
        Grab(*movie, QStringLiteral("movie_window_%1").arg(s.name));
        // Unloaded and deleted before the next size, so the next launch starts without a window
        // left from this round.
        movie->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
