/*
 * Drives the movie window's playback, control bar and pointer without drawing anything: it changes
 * public state and calls Changed so that the view paints again. Form_Load must run first, since it
 * applies the stored sizing, starts the timers and computes the first layout. Mouse movements set
 * ControlsWanted, and the slide timer moves the bar toward that wish one step at a time. The
 * slider follows the play control until the user drags it; then the slider sets the position
 * instead. Quitting may wait for the background music to fade in before the window closes.
 */
#include "MovieWindowLogic.h"

#include "Clock.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "SettingsStore.h"
#include "frmMusicControls.h"
#include "mdlAudio.h"
#include "mdlPlaydeck2.h"

#include <algorithm>
#include <cmath>

MovieWindowView::~MovieWindowView() = default;

namespace {

const QString kViewerApp = QStringLiteral("Corvanta Presentation Viewer");
const QString kPreferences = QStringLiteral("Preferences");
const QString kFitToWindow = QStringLiteral("FitToWindow");

} // namespace

// The room for the progress bar is the width less 426, which gives three cases: below 426 pixels
// only Quit Movie is shown, from 426 to 485 the options row joins it, and from 486 the progress
// part appears too. A width of 500 puts Quit at 378 and the options at 282, leaves 74 pixels for
// progress, and sets the lines at 183 and 258.
MovieBarLayout LayOutMovieBar(int windowWidth)
{
    using namespace MovieBarDesign;
    MovieBarLayout layout;
    layout.quitLeft = windowWidth - 122;
    layout.optionsLeft = windowWidth - 218;
    const int room = layout.optionsLeft - (kProgressLeft + 24);
    if (room < 0) {
        layout.optionsShown = false;
        layout.progressShown = false;
    } else if (room < 60) {
        layout.optionsShown = true;
        layout.progressShown = false;
    } else {
        layout.optionsShown = true;
        layout.progressShown = true;
        layout.progressWidth = room;
        layout.line1X = kProgressLeft - 1;
        layout.line2X = kProgressLeft + room;
    }
    return layout;
}

double SliderLeftFor(qint32 position, double trackLeft, double trackWidth, double sliderWidth)
{
    // The slider's left edge travels the track less the slider's own width. With a track of 237
    // from 184 and a slider of 37, position 5000 gives 184 + 200 × 0.5 = 284.
    return trackLeft + (trackWidth - sliderWidth) * double(position) / 10000.0;
}

qint32 PositionForSlider(double left, double trackLeft, double trackWidth, double sliderWidth)
{
    const double travel = trackWidth - sliderWidth;
    // A track no wider than the slider leaves no travel to divide by, so the position is the
    // start.
    if (travel <= 0)
        return 0;
    return qint32(std::nearbyint((left - trackLeft) / travel * 10000.0));
}

double ClampSlider(double left, double trackLeft, double trackWidth, double sliderWidth)
{
    // std::clamp needs an upper bound not below the lower one, so a track narrower than the slider
    // pins it to the track's left edge.
    const double last = trackLeft + std::max(0.0, trackWidth - sliderWidth);
    return std::clamp(left, trackLeft, last);
}

QString MovieTimeText(double positionSeconds, double durationSeconds)
{
    return mdlAudio::MillisecondsToTimeText(qint32(std::nearbyint(positionSeconds * 1000.0)), false)
        + QStringLiteral(" of ")
        + mdlAudio::MillisecondsToTimeText(qint32(std::nearbyint(durationSeconds * 1000.0)), false);
}

bool MouseMoveKey::Different(qint32 uniqueNum, qint16 button, float x, float y)
{
    // The button's part is a 16-bit product: it does not fit with a button
    // above 1, and then the movement counts as new.
    const int buttonPart = int(button) * 20000;
    if (buttonPart > 32767 || buttonPart < -32768)
        return true;
    // Button 1 over element 4 at x 10, y 5 gives 20000 + 40000 + 1000 + 5 = 61005. The same event
    // again gives the same key and counts as no movement.
    const double key = double(buttonPart) + double(uniqueNum) * 10000.0 + double(x) * 100.0 + double(y);
    if (key == m_last)
        return false;
    m_last = key;
    return true;
}

MovieWindowLogic::MovieWindowLogic(MovieWindowView& view, cv::PlayControl& control)
        : m_view(view), m_control(control), m_timer1(cv::CurrentClock().CreateTimer()),
          m_restart(cv::CurrentClock().CreateTimer()), m_timer2(cv::CurrentClock().CreateTimer()),
          m_hiding(cv::CurrentClock().CreateTimer()), m_move(cv::CurrentClock().CreateTimer()),
          m_hideCursor(cv::CurrentClock().CreateTimer())
{
    m_timer1->SetInterval(300);
    m_timer1->OnTick([this] { m_view.FitToItem(); });
    m_restart->SetInterval(200);
    // Runs once per end of play: the timer switches itself off before it starts the movie again.
    m_restart->OnTick([this] {
        m_restart->SetEnabled(false);
        m_control.Run();
    });
    m_timer2->SetInterval(100);
    m_timer2->OnTick([this] { UpdateSlider(); });
    m_hiding->SetInterval(2000);
    // Two seconds after the pointer moved onto the picture or window, the bar is told to leave.
    // The movements over the bar's own elements switch this timer off.
    m_hiding->OnTick([this] {
        ControlsWanted = false;
        SwitchOn(*m_move);
    });
    m_move->SetInterval(10);
    m_move->OnTick([this] { SlideStep(); });
    m_hideCursor->SetInterval(2000);
    m_hideCursor->OnTick([this] {
        m_hideCursor->SetEnabled(false);
        // Checked when the time is up, because the window may have left full screen since the
        // countdown began.
        if (m_view.IsMaximized())
            m_view.ShowMouseCursor(false);
    });
}

MovieWindowLogic::~MovieWindowLogic() = default;

void MovieWindowLogic::SwitchOn(cv::Timer& timer)
{
    // Movements over the picture call this again and again; the test lets the countdown go on from
    // its first start. ResetHideMouseCursor does the opposite and switches its timer off and on to
    // begin anew.
    if (!timer.Enabled())
        timer.SetEnabled(true);
}

bool MovieWindowLogic::Running() const
{
    return m_control.State() == cv::PlayControl::StateRunning;
}

qint32 MovieWindowLogic::SizingModeFor(bool fitToWindow)
{
    return fitToWindow ? cv::PlayControl::SizeFit : cv::PlayControl::SizeNormal;
}

PlaydeckPlayer* MovieWindowLogic::BackgroundPlayer() const
{
    // The override wins. Without it the result is null when the music form does not exist, and
    // stopMovie then closes without a fade.
    if (BackgroundPlayerOverride)
        return BackgroundPlayerOverride;
    frmMusicControls* players = frmMusicControls::Instance();
    return players ? players->leadPlayBackground.data() : nullptr;
}

void MovieWindowLogic::Form_Load()
{
    HighlightedControl = Button::None;
    SliderDragging = false;
    m_view.SetTopmost(true);
    // Fit to Window: what was stored, written back at every opening. A text
    // that is no number leaves the mark unchecked, so the command checks it.
    const QString stored
        = cv::Settings().read(kViewerApp, kPreferences, kFitToWindow).value_or(QStringLiteral("0")).trimmed();
    bool numeric = false;
    const double number = stored.toDouble(&numeric);
    // Stored inverted on purpose, because the click below flips it: a stored "1" becomes false
    // here, then true, and is written back as "1". A missing setting reads as "0" and ends
    // unchecked.
    if (numeric)
        FitToWindowChecked = !(number != 0);
    mnuViewAtNaturalSize_Click();
    m_timer1->SetEnabled(true);
    m_timer2->SetEnabled(true);
    m_hiding->SetEnabled(true);
    Form_Resize();
}

void MovieWindowLogic::Form_Resize()
{
    BarTop = double(m_view.WindowHeight() - MovieBarDesign::kBarHeight);
    Layout = LayOutMovieBar(m_view.WindowWidth());
    // With the slider gone a drag cannot go on. A flag left set would keep UpdateSlider from
    // following the movie once the window is wide enough again.
    if (!Layout.progressShown)
        SliderDragging = false;
    UpdateSlider();
    m_view.Changed();
}

void MovieWindowLogic::imgPlayPause_Click()
{
    ResetHideMouseCursor();
    if (!Running()) {
        m_control.Run();
        // Any look but Normal makes ShowsPause use the stored flag instead of asking the play
        // control, so the picture changes together with the command.
        PlayPauseLook = Look::Hi;
        PlayPauseShowsPause = true;
    } else {
        m_control.Pause();
        PlayPauseLook = Look::Hi;
        PlayPauseShowsPause = false;
    }
    // ResetHideMouseCursor above may have just started the countdown in full screen; it is stopped
    // again so that the pointer stays after the click.
    m_hideCursor->SetEnabled(false);
    ControlsWanted = true;
    m_view.Changed();
}

void MovieWindowLogic::imgLeft_Click()
{
    m_control.JumpBackward();
    ResetHideMouseCursor();
}

void MovieWindowLogic::imgRight_Click()
{
    ResetHideMouseCursor();
    m_control.JumpForward();
}

void MovieWindowLogic::KeyUp(int key)
{
    // The codes are 27 Esc, 37 Left, 39 Right and 32 Space. The arrows step only while the movie
    // is not running.
    switch (key) {
    case 27:
        stopMovie();
        break;
    case 37:
        if (!Running())
            m_control.StepBackward();
        break;
    case 39:
        if (!Running())
            m_control.StepForward();
        break;
    case 32:
        imgPlayPause_Click();
        break;
    default:
        break;
    }
}

void MovieWindowLogic::OptionRowClick(int row)
{
    if (row == 0)
        stopMovie();
    else if (row == 1)
        m_view.PopUpOptions();
}

void MovieWindowLogic::mnuFullScreenMode_Click()
{
    FullScreenChecked = !FullScreenChecked;
    // With this command line the window is topmost exactly while it is not full screen. Otherwise
    // the topmost state set in Form_Load stays.
    if (Playdeck::CommandLine == QLatin1String("OpenUpWide"))
        m_view.SetTopmost(!FullScreenChecked);
    m_view.SetMaximized(FullScreenChecked);
    Form_Resize();
}

void MovieWindowLogic::mnuViewAtNaturalSize_Click()
{
    // Despite the method's name, a check mark means Fit to Window; unchecked gives the normal
    // size. Form_Load relies on this flip and on the write that follows.
    FitToWindowChecked = !FitToWindowChecked;
    m_control.SetSizingMode(SizingModeFor(FitToWindowChecked));
    cv::Settings().write(
        kViewerApp, kPreferences, kFitToWindow, FitToWindowChecked ? QStringLiteral("1") : QStringLiteral("0"));
}

void MovieWindowLogic::mnuAutoRepeat_Click()
{
    AutoRepeatChecked = !AutoRepeatChecked;
}

void MovieWindowLogic::MediaEvent(int code)
{
    // The restart goes through the 200 ms timer, not straight from the notification. The play
    // button is refreshed for every code, whether or not the movie repeats.
    if (code == cv::PlayControl::EventComplete && AutoRepeatChecked)
        SwitchOn(*m_restart);
    SetPlayButton();
}

void MovieWindowLogic::TrackingPositionChanged()
{
    UpdateText();
    UpdateSlider();
}

void MovieWindowLogic::PictureClick()
{
    ResetHideMouseCursor();
    ShowMovieControls(true);
}

void MovieWindowLogic::stopMovie()
{
    // Once: the window goes when the music has come back.
    if (m_quitting)
        return;
    m_quitting = true;
    // The fade can call this after the logic is gone. The token expires together with m_fades, so
    // it is tested before any member is used.
    const auto close = [this, alive = m_fades.Token()] {
        if (alive.expired())
            return;
        m_view.ShowMouseCursor(true);
        m_view.CloseWindow();
    };
    PlaydeckPlayer* music = BackgroundMusicWasPlaying ? BackgroundPlayer() : nullptr;
    if (!music) {
        close();
        return;
    }
    // The volume goes to 0 before the music runs, so that it starts silent and the fade raises it
    // to 100. The window closes only when the fade calls back.
    mdlPlaydeck2::SetLeadVolume(music, 0);
    music->Control()->Run();
    mdlPlaydeck2::ChangeLeadVolume(music, 100, 1.0f, close);
}

void MovieWindowLogic::ShowMovieControls(bool visible)
{
    // A hidden bar starts just below the window's bottom edge, so that it slides in. A bar that is
    // already visible keeps its place, even halfway through a slide.
    if (visible && !BarVisible) {
        BarTop = double(m_view.WindowHeight());
        BarVisible = true;
    }
    ControlsWanted = visible;
    SwitchOn(*m_move);
    m_view.Changed();
}

// One step of the slide, taken every 10 ms until the bar reaches its end. In a window 600 high the
// bar rests at 543: it rises 3 pixels a step, so 19 steps from 600, and sinks 1 pixel a step, so
// 57. The step after the last move stops the timer. ControlsWanted is read anew each time, so a
// slide can turn round midway.
void MovieWindowLogic::SlideStep()
{
    const double H = double(m_view.WindowHeight());
    const double h = double(MovieBarDesign::kBarHeight);
    if (ControlsWanted) {
        if (BarTop > H - h) {
            BarTop -= 3;
            BarRaised = false;
        } else {
            BarRaised = true;
            m_move->SetEnabled(false);
        }
    } else if (BarTop < H) {
        // The strip behind the bar is placed once, at the first step down, and stays there while
        // the bar sinks past it.
        if (!BehindVisible) {
            BehindTop = H - h;
            BehindVisible = true;
        }
        BarTop += 1;
    } else {
        BehindVisible = false;
        BarVisible = false;
        m_move->SetEnabled(false);
    }
    m_view.Changed();
}

bool MovieWindowLogic::LastMouseMoveDifferent(qint32 uniqueNum, qint16 button, float x, float y)
{
    return m_keys.Different(uniqueNum, button, x, y);
}

void MovieWindowLogic::ResetHideMouseCursor()
{
    // Hides are counted by the viewer, so a single show might not bring the pointer back.
    for (int i = 0; i < 3; ++i)
        m_view.ShowMouseCursor(true);
    // Off and then on starts the two seconds afresh. Outside full screen the countdown stays off
    // and the pointer is never hidden by it.
    m_hideCursor->SetEnabled(false);
    if (m_view.IsMaximized())
        m_hideCursor->SetEnabled(true);
}

void MovieWindowLogic::HighlightButton(Button button, Look look)
{
    switch (button) {
    case Button::Left:
        LeftLook = look;
        break;
    case Button::Right:
        RightLook = look;
        break;
    case Button::PlayPause:
        PlayPauseLook = look;
        // Recorded with each change of look, since ShowsPause uses this flag whenever the look is
        // not Normal.
        PlayPauseShowsPause = Running();
        break;
    case Button::None:
        break;
    }
}

// Returns the one remembered button to its normal look. Callers run this before they store a new
// HighlightedControl; otherwise the old button would stay lit with nothing left to reset it.
void MovieWindowLogic::UnhighlightSlideshowControl()
{
    if (HighlightedControl == Button::None)
        return;
    HighlightButton(HighlightedControl, Look::Normal);
    HighlightedControl = Button::None;
    m_view.Changed();
}

void MovieWindowLogic::SetPlayButton()
{
    // The highlight moves to play/pause wherever the pointer is, so a media event also takes it
    // from the back or forward button.
    if (HighlightedControl != Button::PlayPause) {
        UnhighlightSlideshowControl();
        HighlightedControl = Button::PlayPause;
    }
    HighlightButton(Button::PlayPause, Look::Hi);
    m_view.Changed();
}

void MovieWindowLogic::ButtonDown(Button button)
{
    if (HighlightedControl != button) {
        UnhighlightSlideshowControl();
        HighlightedControl = button;
    }
    HighlightButton(button, Look::Down);
    m_view.Changed();
}

void MovieWindowLogic::ButtonUp(Button button)
{
    if (button == Button::PlayPause) {
        SetPlayButton();
        return;
    }
    if (HighlightedControl != button) {
        UnhighlightSlideshowControl();
        HighlightedControl = button;
    }
    HighlightButton(button, Look::Hi);
    m_view.Changed();
}

// Applies the mouse rules by element, built from the small helpers below. Over the window or
// picture the bar's hiding countdown runs, and the bottom 57 pixels call the bar up. Over the
// bar's elements that countdown stops and the bar is wanted. The number given to newMove tells
// elements apart, so equal coordinates over another element still count as a movement.
void MovieWindowLogic::MouseMove(Element element, qint16 button, float x, float y, int row)
{
    const auto hidingOn = [this] { SwitchOn(*m_hiding); };
    const auto hidingOff = [this] { m_hiding->SetEnabled(false); };
    const auto slider = [this](bool on) {
        if (SliderHighlighted != on) {
            SliderHighlighted = on;
            m_view.Changed();
        }
    };
    const auto newMove = [&](qint32 unique) {
        if (LastMouseMoveDifferent(unique, button, x, y))
            ResetHideMouseCursor();
    };
    const auto rows = [this](int highlighted) {
        if (HighlightedRow != highlighted) {
            HighlightedRow = highlighted;
            m_view.Changed();
        }
    };
    const auto cursorOff = [this] { m_hideCursor->SetEnabled(false); };
    // Changes only the wish and starts no timer: a bar on its way down turns back at its next
    // step, and a bar at rest stays where it is.
    const auto wanted = [this] { ControlsWanted = true; };
    const auto bottom = [&] {
        if (y > float(m_view.WindowHeight() - MovieBarDesign::kBarHeight))
            ShowMovieControls(true);
    };
    const auto highlight = [&](Button which) {
        UnhighlightSlideshowControl();
        HighlightedControl = which;
        HighlightButton(which, Look::Hi);
        m_view.Changed();
        cursorOff();
        wanted();
    };
    switch (element) {
    case Element::Window:
    case Element::Picture:
        hidingOn();
        slider(false);
        newMove(element == Element::Window ? 3 : 9);
        rows(-1);
        bottom();
        UnhighlightSlideshowControl();
        break;
    case Element::Bar:
        hidingOff();
        slider(false);
        rows(-1);
        newMove(10);
        // Must follow newMove, which may have just started the countdown in full screen; in the
        // other order the pointer would vanish while it rests on the bar.
        cursorOff();
        wanted();
        UnhighlightSlideshowControl();
        break;
    case Element::ButtonPanel:
        hidingOff();
        cursorOff();
        wanted();
        break;
    case Element::Left:
    case Element::PlayPause: {
        const Button which = element == Element::Left ? Button::Left : Button::PlayPause;
        hidingOff();
        slider(false);
        newMove(element == Element::Left ? 4 : 5);
        if (HighlightedControl != which)
            highlight(which);
        break;
    }
    case Element::Right:
        hidingOff();
        slider(false);
        if (HighlightedControl != Button::Right) {
            UnhighlightSlideshowControl();
            HighlightedControl = Button::Right;
            newMove(6);
            HighlightButton(Button::Right, Look::Hi);
            m_view.Changed();
            cursorOff();
            wanted();
        }
        break;
    case Element::Text:
        newMove(7);
        slider(false);
        hidingOff();
        cursorOff();
        wanted();
        break;
    case Element::Progress:
        newMove(11);
        hidingOff();
        cursorOff();
        wanted();
        UnhighlightSlideshowControl();
        slider(false);
        break;
    case Element::OptionLabel:
        UnhighlightSlideshowControl();
        newMove(8);
        hidingOff();
        rows(row);
        cursorOff();
        wanted();
        break;
    case Element::OptionRow:
        UnhighlightSlideshowControl();
        slider(false);
        newMove(12);
        hidingOff();
        rows(row);
        cursorOff();
        wanted();
        break;
    case Element::Slider:
        UnhighlightSlideshowControl();
        slider(true);
        // Without a drag, moving over the slider only highlights it. With one, each movement also
        // moves the slider and seeks the movie.
        if (SliderDragging) {
            hidingOff();
            DragStep(x);
            newMove(14);
            cursorOff();
            wanted();
        }
        break;
    }
}

void MovieWindowLogic::UpdateSlider()
{
    // During a drag the 100 ms timer and the play control's notifications must not pull the slider
    // back from under the pointer.
    if (SliderDragging || !Layout.progressShown)
        return;
    const double left = SliderLeftFor(
        m_control.TrackingPosition(), MovieBarDesign::kProgressLeft, TrackWidth(), MovieBarDesign::kSliderWidth);
    if (left != SliderLeft) {
        SliderLeft = left;
        m_view.Changed();
    }
}

void MovieWindowLogic::UpdateMoviePositionFromSlider()
{
    // SliderLeft must hold the new place before this runs, since the position is computed from it.
    m_control.SetTrackingPosition(
        PositionForSlider(SliderLeft, MovieBarDesign::kProgressLeft, TrackWidth(), MovieBarDesign::kSliderWidth));
    UpdateText();
}

void MovieWindowLogic::UpdateText()
{
    const QString text = MovieTimeText(m_control.CurrentPosition(), m_control.Duration());
    if (text != TimeText)
        TimeText = text;
    m_view.Changed();
}

void MovieWindowLogic::ProgressMouseDown(float x)
{
    // Centres the slider on the click. With a track of 237, a click at x 100 puts the left edge at
    // 184 + 100 - 18.5 = 265.5, which is position 4075. A click that leaves the slider in place
    // does not seek.
    const double left = ClampSlider(double(MovieBarDesign::kProgressLeft) + x - MovieBarDesign::kSliderWidth / 2.0,
        MovieBarDesign::kProgressLeft, TrackWidth(), MovieBarDesign::kSliderWidth);
    if (left != SliderLeft) {
        SliderLeft = left;
        UpdateMoviePositionFromSlider();
    }
}

void MovieWindowLogic::SliderMouseDown(float x)
{
    SliderGrabX = x;
    SliderDragging = true;
}

void MovieWindowLogic::DragStep(float x)
{
    // x is measured from the slider's own left edge, so x less the grab point is how far to move:
    // at 200, grabbed at 10 and now at 25, it goes to 215. The grab point stays fixed because the
    // slider moves along with the pointer.
    SliderLeft = ClampSlider(
        SliderLeft - SliderGrabX + x, MovieBarDesign::kProgressLeft, TrackWidth(), MovieBarDesign::kSliderWidth);
    UpdateMoviePositionFromSlider();
}

void MovieWindowLogic::SliderMouseUp()
{
    // From here UpdateSlider follows the movie's position again.
    SliderDragging = false;
}
