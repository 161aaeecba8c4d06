/*
 * Drives the movie window's logic without a real window or real media. MovieWindowLogic is given a
 * view that records its requests and a control that holds a fake state and position; tests call
 * the key, mouse and menu handlers and then check the logic's fields, the view's counters and the
 * control. Timers fire when a test advances the fixture's clock, so delays are checked to the
 * millisecond. Preferences go to an in-memory store that the fixture installs before a test builds
 * its logic. The bar's layout, slider arithmetic and filter for repeated mouse moves are tested
 * separately, with no window.
 */
#include "MovieWindowLogic.h"
#include "FakePlayControl.h"
#include "SettingsStore.h"
#include "ShellFixture.h"
#include "mdlPlaydeck2.h"

#include <QPointer>

namespace {

// Stands in for the window. Size and state are plain fields that a test may set or read, and
// requests are counted instead of carried out. Closing only adds to a counter, so the logic can
// still be used and inspected after a quit, and maximizing leaves width and height as they were.
class FakeMovieView final : public MovieWindowView {
public:
    int WindowWidth() const override { return width; }
    int WindowHeight() const override { return height; }
    bool IsMaximized() const override { return maximized; }
    void SetMaximized(bool on) override { maximized = on; }
    void SetTopmost(bool on) override { topmost = on; }
    void ShowMouseCursor(bool show) override
    {
        if (show)
            ++shows;
        else
            ++hides;
    }
    void Changed() override { }
    void FitToItem() override { ++fits; }
    void PopUpOptions() override { ++popups; }
    void CloseWindow() override { ++closes; }

    int width = 600;
    int height = 400;
    bool maximized = false;
    bool topmost = false;
    int shows = 0;
    int hides = 0;
    int fits = 0;
    int popups = 0;
    int closes = 0;
};

class MovieWindow : public ShellFixture {
protected:
    // The store must be in place before Form_Load, which reads the preference and writes it back.
    // The duration is in seconds: 750 is 12:30, so position 375 is the exact middle in the slider
    // tests.
    MovieWindow()
    {
        cv::SetSettingsStore(settings);
        movie.SetFakeDuration(750);
    }
    // The installed store is shared by the whole process, so it is taken out again before the next
    // test.
    ~MovieWindow() override { cv::SetSettingsStore(nullptr); }

    // A missing value comes back as a text of its own, so it can't be confused with a stored "0".
    QString Stored() const
    {
        return settings->read("Corvanta Presentation Viewer", "Preferences", "FitToWindow").value_or("(none)");
    }

    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    cv::FakePlayControl movie;
    FakeMovieView view;
};

TEST_F(MovieWindow, FitToWindowFollowsTheStoredValueAndIsWrittenBack)
{
    struct Case {
        const char* stored; // nullptr: no value
        bool checked;
        qint32 mode;
        const char* written;
    };
    // A missing value and "0" leave the option off with sizing mode 2, while texts such as "abc"
    // and "7" turn it on with mode 0. Loading also normalizes the stored text: "7" is written back
    // as "1".
    const Case cases[] = {{nullptr, false, 2, "0"}, {"0", false, 2, "0"}, {"1", true, 0, "1"}, {"abc", true, 0, "1"},
        {"", true, 0, "1"}, {"7", true, 0, "1"}};
    for (const Case& c : cases) {
        // Each case needs its own store, because the menu click that ends the previous case has
        // already changed the value.
        settings = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(settings);
        if (c.stored)
            settings->write("Corvanta Presentation Viewer", "Preferences", "FitToWindow", c.stored);
        cv::FakePlayControl control;
        MovieWindowLogic logic(view, control);
        logic.Form_Load();
        EXPECT_EQ(logic.FitToWindowChecked, c.checked) << (c.stored ? c.stored : "none");
        EXPECT_EQ(control.SizingMode(), c.mode);
        EXPECT_EQ(Stored(), QString::fromLatin1(c.written));
        EXPECT_TRUE(view.topmost);
        // The click flips the option and stores it at once, so a case loaded as "1" ends as "0".
        logic.mnuViewAtNaturalSize_Click();
        EXPECT_EQ(Stored(), c.checked ? "0" : "1");
    }
}

TEST_F(MovieWindow, ArrowsStepOnlyWhilePausedSpacePlaysAndPausesEscQuits)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    movie.SetFakeState(cv::PlayControl::StateRunning);
    int before = movie.CallCount();
    logic.KeyUp(37);
    EXPECT_EQ(movie.CallCount() - before, 1); // the state only
    logic.KeyUp(32);
    EXPECT_EQ(movie.State(), cv::PlayControl::StatePaused);
    EXPECT_FALSE(logic.PlayPauseShowsPause);
    // Taken again because reading the state counts as a call too, and the check above has just
    // done so.
    before = movie.CallCount();
    logic.KeyUp(37);
    logic.KeyUp(39);
    EXPECT_EQ(movie.CallCount() - before, 4); // state and a step, twice
    logic.KeyUp(32);
    EXPECT_EQ(movie.State(), cv::PlayControl::StateRunning);
    EXPECT_TRUE(logic.PlayPauseShowsPause);
    logic.KeyUp(27);
    EXPECT_EQ(view.closes, 1);
}

TEST_F(MovieWindow, AutoRepeatPlaysAgain200MsAfterTheEnd)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    movie.SetFakeState(cv::PlayControl::StateStopped);
    logic.MediaEvent(1);
    clock.Advance(250);
    EXPECT_NE(movie.State(), cv::PlayControl::StateRunning); // unchecked: it stays at its end
    logic.mnuAutoRepeat_Click();
    logic.MediaEvent(2);
    clock.Advance(250);
    EXPECT_NE(movie.State(), cv::PlayControl::StateRunning);
    // Only event 1 starts the delay; event 2 above restarted nothing although the option was on.
    // At 199 ms the movie still rests, at 200 ms it runs, and the timer is off again, so one end
    // gives one restart.
    logic.MediaEvent(1);
    clock.Advance(199);
    EXPECT_NE(movie.State(), cv::PlayControl::StateRunning);
    clock.Advance(1);
    EXPECT_EQ(movie.State(), cv::PlayControl::StateRunning);
    EXPECT_FALSE(logic.tmrRestart().Enabled());
}

TEST_F(MovieWindow, QuittingBringsPausedMusicUpFromNothingOverASecond)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    // Puts the music where a movie would have left it: paused and at volume 0.
    SetRunning(music, false);
    mdlPlaydeck2::SetLeadVolume(music, 0);
    Fake(music)->SetFakeState(cv::PlayControl::StatePaused);
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    // stopMovie resumes the music only if this is set; the second half of the test leaves it unset
    // and the music stays paused.
    logic.BackgroundMusicWasPlaying = true;
    const qint64 start = clock.MonotonicMs();
    logic.stopMovie();
    EXPECT_EQ(Fake(music)->State(), cv::PlayControl::StateRunning);
    // The window stays while the music comes up; a second quit meanwhile
    // changes nothing.
    clock.Advance(900);
    logic.stopMovie();
    EXPECT_LT(music->VolumePercent, 100);
    EXPECT_EQ(view.closes, 0);
    // 900 + 101 = 1001 ms completes the one-second rise. The close waits for it and happens once,
    // although stopMovie was called twice.
    clock.Advance(101);
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_GE(clock.MonotonicMs() - start, 1000);
    // The second volume written is still that of 0 percent, so the music doesn't start with a
    // burst of sound.
    EXPECT_EQ(Fake(music)->VolumeWrites().at(1), mdlPlaydeck2::VolumeForPercent(0));
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(view.shows, 1);

    // Not playing before: the music stays paused.
    Fake(music)->SetFakeState(cv::PlayControl::StatePaused);
    MovieWindowLogic other(view, movie);
    other.stopMovie();
    EXPECT_EQ(Fake(music)->State(), cv::PlayControl::StatePaused);
}

TEST_F(MovieWindow, FullScreenTogglesTheWindowAndTheRefitKeepsRunning)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    clock.Advance(900);
    // The refit runs every 300 ms: 900 / 300 = 3, and 300 ms after the click to full screen the
    // count is 4.
    EXPECT_EQ(view.fits, 3);
    logic.mnuFullScreenMode_Click();
    EXPECT_TRUE(view.maximized);
    EXPECT_TRUE(view.topmost); // only the developer word makes it a normal window
    clock.Advance(300);
    EXPECT_EQ(view.fits, 4);
    logic.mnuFullScreenMode_Click();
    EXPECT_FALSE(view.maximized);
}

TEST(MovieBarLayoutTest, WidthThresholdsHideAndRestoreTheProgressAndTheOptions)
{
    struct Case {
        int width;
        bool options;
        bool progress;
        int progressWidth;
    };
    // The options appear from width 426 and the progress track from 486, where its width is the
    // window's less 426: 486 gives 60 and 600 gives 174. Going back to 300 and then up to 700
    // shows that the result depends on the width alone, not on the call before.
    const Case cases[] = {{300, false, false, 0}, {425, false, false, 0}, {426, true, false, 0}, {485, true, false, 0},
        {486, true, true, 60}, {600, true, true, 174}, {300, false, false, 0}, {700, true, true, 274}};
    for (const Case& c : cases) {
        const MovieBarLayout l = LayOutMovieBar(c.width);
        EXPECT_EQ(l.optionsShown, c.options) << c.width;
        EXPECT_EQ(l.progressShown, c.progress) << c.width;
        EXPECT_EQ(l.progressWidth, c.progressWidth) << c.width;
        EXPECT_EQ(l.quitLeft, c.width - 122);
        EXPECT_EQ(l.optionsLeft, c.width - 218);
        if (c.progress) {
            EXPECT_EQ(l.line1X, 183);
            EXPECT_EQ(l.line2X, 184 + c.progressWidth);
        }
    }
}

TEST(MovieBarSlider, PositionsEndsAndTimeText)
{
    // Positions run from 0 to 10000. A slider 37 wide on a track of 274 starting at 184 has 274 -
    // 37 = 237 pixels of travel for its left edge, so 5000 lies at 184 + 118.5 = 302.5.
    EXPECT_DOUBLE_EQ(SliderLeftFor(5000, 184, 274, 37), 184 + 237 / 2.0);
    EXPECT_EQ(PositionForSlider(184 + 237 / 2.0, 184, 274, 37), 5000);
    EXPECT_EQ(PositionForSlider(184, 184, 274, 37), 0);
    EXPECT_EQ(PositionForSlider(184 + 237, 184, 274, 37), 10000);
    EXPECT_DOUBLE_EQ(ClampSlider(100, 184, 274, 37), 184);
    // The right limit is 184 + 237 = 421, where the slider's right edge meets the end of the
    // track.
    EXPECT_DOUBLE_EQ(ClampSlider(900, 184, 274, 37), 421);
    EXPECT_EQ(MovieTimeText(65, 750), QStringLiteral("1:05 of 12:30"));
    // Fractions of a second are dropped, and hours show only in a time that has them: 3725 seconds
    // are 1:02:05, while the elapsed part stays 0:00.
    EXPECT_EQ(MovieTimeText(0, 3725.4), QStringLiteral("0:00 of 1:02:05"));
}

TEST(MovieBarKeys, OnePositionTwiceOnOneElementCountsOnceTheRightButtonAlways)
{
    MouseMoveKey keys;
    EXPECT_TRUE(keys.Different(9, 0, 10, 20));
    EXPECT_FALSE(keys.Different(9, 0, 10, 20));
    EXPECT_TRUE(keys.Different(3, 0, 10, 20)); // another element
    // Counts again because only the latest key is remembered, and the move on element 3 replaced
    // the earlier one.
    EXPECT_TRUE(keys.Different(9, 0, 10, 20));
    EXPECT_TRUE(keys.Different(9, 1, 10, 20)); // the left button held
    EXPECT_FALSE(keys.Different(9, 1, 10, 20));
    // Moves with the right button must not replace the remembered key, so the value is kept here
    // for comparison after them.
    const double last = keys.Last();
    EXPECT_TRUE(keys.Different(9, 2, 10, 20)); // the right button: 40000 overflows 16 bits
    EXPECT_TRUE(keys.Different(9, 2, 10, 20));
    EXPECT_EQ(keys.Last(), last);
}

TEST_F(MovieWindow, TheBarClicksDragsAndClampsOnTheProgressBar)
{
    view.width = 700; // a 274-pixel track
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    // Half of 750 seconds is 5000 on the control's scale, which puts the slider in the middle of
    // its travel.
    movie.SetFakePosition(375);
    logic.UpdateSlider();
    EXPECT_DOUBLE_EQ(logic.SliderLeft, 184 + 237 / 2.0);
    logic.ProgressMouseDown(0);
    EXPECT_EQ(movie.TrackingPosition(), 0);
    EXPECT_EQ(logic.TimeText, QStringLiteral("0:00 of 12:30"));
    // A click is measured along the whole track, so its far end at 274 gives 10000, although the
    // slider's own travel is 237.
    logic.ProgressMouseDown(274);
    EXPECT_EQ(movie.TrackingPosition(), 10000);
    logic.SliderMouseDown(10);
    // Far outside the track, the slider stops at its left limit and the control is moved to the
    // matching position, 0.
    logic.MouseMove(MovieWindowLogic::Element::Slider, 1, -500, 5);
    EXPECT_DOUBLE_EQ(logic.SliderLeft, 184);
    EXPECT_EQ(movie.TrackingPosition(), 0);
    // The 100 ms update leaves a dragged slider alone.
    movie.SetFakePosition(700);
    clock.Advance(200);
    EXPECT_DOUBLE_EQ(logic.SliderLeft, 184);
    logic.MouseMove(MovieWindowLogic::Element::Slider, 1, 5000, 5);
    EXPECT_DOUBLE_EQ(logic.SliderLeft, 421);
    // Letting go hands the slider back to the periodic update, so the next 100 ms tick moves it to
    // the movie's position.
    logic.SliderMouseUp();
    movie.SetFakePosition(375);
    clock.Advance(100);
    EXPECT_DOUBLE_EQ(logic.SliderLeft, 184 + 237 / 2.0);
}

TEST_F(MovieWindow, TheBarSlidesInAtThreePixelsAndOutAtOne)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    EXPECT_TRUE(logic.BarVisible);
    // At rest the bar takes the bottom 57 pixels of the window: 400 - 57 = 343. Hidden, its top is
    // at 400.
    EXPECT_DOUBLE_EQ(logic.BarTop, 400 - 57);
    clock.Advance(2000); // the hiding tick
    EXPECT_FALSE(logic.ControlsWanted);
    clock.Advance(10);
    EXPECT_DOUBLE_EQ(logic.BarTop, 344);
    EXPECT_TRUE(logic.BehindVisible);
    EXPECT_DOUBLE_EQ(logic.BehindTop, 343);
    // After the first step 56 pixels remain, at one pixel every 10 ms; 570 ms covers them with a
    // tick to spare, in which the bar is hidden and its timer stopped.
    clock.Advance(570);
    EXPECT_FALSE(logic.BarVisible);
    EXPECT_FALSE(logic.BehindVisible);
    EXPECT_FALSE(logic.tmrMoveSlideshowControls().Enabled());

    // Into the bottom band of the picture: in at 3 pixels a step.
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 100, 350);
    EXPECT_TRUE(logic.BarVisible);
    EXPECT_DOUBLE_EQ(logic.BarTop, 400);
    clock.Advance(10);
    EXPECT_DOUBLE_EQ(logic.BarTop, 397);
    logic.MouseMove(MovieWindowLogic::Element::Bar, 0, 10, 10); // keeps the hiding timer off
    // Nineteen steps of 3 cover the 57 pixels in about 190 ms. The range checked below accepts a
    // last step that overshoots by up to 2 pixels.
    clock.Advance(200);
    EXPECT_TRUE(logic.BarRaised);
    EXPECT_LE(logic.BarTop, 343);
    EXPECT_GE(logic.BarTop, 341);
    EXPECT_FALSE(logic.tmrHidingMovieControls().Enabled());
    clock.Advance(5000);
    EXPECT_TRUE(logic.BarVisible);
    // Back over the picture: the bar goes 2 s later, however much it moves.
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 100, 100);
    clock.Advance(1000);
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 101, 100);
    clock.Advance(1000);
    EXPECT_FALSE(logic.ControlsWanted);
}

TEST_F(MovieWindow, InFullScreenThePointerHidesTwoSecondsAfterTheLastMove)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 10, 10);
    clock.Advance(3000);
    EXPECT_EQ(view.hides, 0); // not in full screen
    logic.mnuFullScreenMode_Click();
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 20, 10);
    clock.Advance(1500);
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 20, 10); // the same place: no movement
    // 1500 + 500 ms since the last real move. Had the repeated position restarted the delay, the
    // pointer would still be showing. A real move does restart it, as the 1999 and 1 ms below
    // show, whereas the bar's own delay runs on through moves over the picture.
    clock.Advance(500);
    EXPECT_EQ(view.hides, 1);
    logic.MouseMove(MovieWindowLogic::Element::Picture, 0, 30, 10);
    EXPECT_EQ(view.shows % 3, 0);
    clock.Advance(1999);
    EXPECT_EQ(view.hides, 1);
    clock.Advance(1);
    EXPECT_EQ(view.hides, 2);
}

TEST_F(MovieWindow, HoverHighlightsOneButtonAtATime)
{
    MovieWindowLogic logic(view, movie);
    logic.Form_Load();
    using E = MovieWindowLogic::Element;
    using B = MovieWindowLogic::Button;
    using L = MovieWindowLogic::Look;
    logic.MouseMove(E::Left, 0, 1, 1);
    EXPECT_EQ(logic.HighlightedControl, B::Left);
    EXPECT_EQ(logic.LeftLook, L::Hi);
    logic.MouseMove(E::Right, 0, 1, 1);
    EXPECT_EQ(logic.HighlightedControl, B::Right);
    EXPECT_EQ(logic.LeftLook, L::Normal);
    // A press takes the highlight even without a move onto the button first, so Right goes back to
    // its normal look.
    logic.ButtonDown(B::PlayPause);
    EXPECT_EQ(logic.PlayPauseLook, L::Down);
    EXPECT_EQ(logic.RightLook, L::Normal);
    logic.ButtonUp(B::PlayPause);
    EXPECT_EQ(logic.PlayPauseLook, L::Hi);
    EXPECT_FALSE(logic.PlayPauseShowsPause); // not running: Play is what a click does next
    // The last argument is the row. Buttons and rows share one highlight: entering a row clears
    // the button, and moving onto the picture leaves no row, which is -1.
    logic.MouseMove(E::OptionRow, 0, 1, 1, 1);
    EXPECT_EQ(logic.HighlightedRow, 1);
    EXPECT_EQ(logic.HighlightedControl, B::None);
    logic.MouseMove(E::Picture, 0, 1, 1);
    EXPECT_EQ(logic.HighlightedRow, -1);
    logic.OptionRowClick(1);
    EXPECT_EQ(view.popups, 1);
}

} // namespace
