#pragma once

#include "mdlPlaydeck2.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class PlaydeckPlayer;
namespace cv {
class PlayControl;
class Timer;
} // namespace cv

// The movie window's bar, laid out for a window width W (pixels): where
// the two option rows stand and what of the progress part is shown.
struct MovieBarLayout {
    int quitLeft = 0; // "Quit Movie"
    int optionsLeft = 0; // "Movie Options"
    bool optionsShown = true;
    bool progressShown = true; // the progress bar, its two lines, the time text and the slider
    int progressWidth = 0; // also the time text's width
    int line1X = 0;
    int line2X = 0;
};

// The bar's design, in pixels inside the bar.
namespace MovieBarDesign {
constexpr int kBarHeight = 57;
constexpr int kBehindHeight = 33;
constexpr int kProgressLeft = 184;
constexpr int kProgressTop = 26;
constexpr int kProgressHeight = 16;
constexpr int kSliderWidth = 37;
constexpr int kSliderHeight = 24;
constexpr int kSliderTop = 22;
constexpr int kTextTop = 6;
constexpr int kTextHeight = 17;
constexpr int kRowTop = 11;
constexpr int kRowHeight = 33;
constexpr int kQuitWidth = 121;
constexpr int kOptionsWidth = 97;
// The panel of the back, play/pause and forward buttons.
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 4;
constexpr int kPanelWidth = 169;
constexpr int kPanelHeight = 49;
// The narrowest window whose "Quit Movie" (at its right edge) clears the
// panel: a narrower item area still gets a window this wide.
constexpr int kLeastWindowWidth = kPanelLeft + kPanelWidth + 4 + kQuitWidth + 1;
} // namespace MovieBarDesign

MovieBarLayout LayOutMovieBar(int windowWidth);

// The slider's left edge for a tracking position (0-10000), the position
// for a left edge (halves to even), and a left edge kept on the track.
double SliderLeftFor(qint32 position, double trackLeft, double trackWidth, double sliderWidth);
qint32 PositionForSlider(double left, double trackLeft, double trackWidth, double sliderWidth);
double ClampSlider(double left, double trackLeft, double trackWidth, double sliderWidth);

// "1:05 of 12:30".
QString MovieTimeText(double positionSeconds, double durationSeconds);

// Whether a mouse movement is a new one: its key (button × 20000 + element
// × 10000 + x × 100 + y) differs from the last one seen. The button's part is
// a 16-bit product: with a button above 1 held it overflows, and the
// movement always counts as new without becoming the last one seen.
class MouseMoveKey {
public:
    bool Different(qint32 uniqueNum, qint16 button, float x, float y);
    double Last() const { return m_last; }

private:
    double m_last = 0;
};

// What the movie window asks of its window and of the viewer.
class MovieWindowView {
public:
    virtual ~MovieWindowView();
    virtual int WindowWidth() const = 0; // pixels
    virtual int WindowHeight() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual void SetMaximized(bool maximized) = 0;
    virtual void SetTopmost(bool topmost) = 0;
    // The viewer's pointer rule (it counts hides).
    virtual void ShowMouseCursor(bool show) = 0;
    // Paint again from the logic's state.
    virtual void Changed() = 0;
    // The viewer lays the window over its item area.
    virtual void FitToItem() = 0;
    virtual void PopUpOptions() = 0;
    // Unloads the window (its unload tells the viewer).
    virtual void CloseWindow() = 0;
};

// The movie window without pixels: playback commands, keys, the options
// (full screen, Fit to Window, auto repeat), the end of play, the music
// around the movie, and the control bar that slides in and out, its
// buttons' looks, the slider and the time text, and the pointer hiding in
// full screen. Positions are pixels of the window.
class MovieWindowLogic final {
public:
    MovieWindowLogic(MovieWindowView& view, cv::PlayControl& control);
    ~MovieWindowLogic();
    MovieWindowLogic(const MovieWindowLogic&) = delete;
    MovieWindowLogic& operator=(const MovieWindowLogic&) = delete;

    // The bar's elements as the mouse rules name them.
    enum class Element {
        Window,
        Picture,
        Bar,
        ButtonPanel,
        Left,
        PlayPause,
        Right,
        Text,
        Progress,
        OptionLabel,
        OptionRow,
        Slider
    };
    // The buttons and their pictures: normal, highlighted, disabled, pressed.
    enum class Button { None, Left, PlayPause, Right };
    enum class Look { Normal = 0, Hi = 1, Disabled = 2, Down = 3 };

    // Load: no highlight, no drag, Fit to Window from the settings (written
    // back), topmost, the timers running.
    void Form_Load();

    // Commands.
    void imgPlayPause_Click();
    void imgLeft_Click();
    void imgRight_Click();
    // A key released: Esc, the arrows (only while not running) and Space.
    void KeyUp(int key);
    void OptionRowClick(int row);
    void mnuFullScreenMode_Click();
    void mnuViewAtNaturalSize_Click();
    void mnuAutoRepeat_Click();
    // The play control's notifications.
    void MediaEvent(int code);
    void TrackingPositionChanged();
    // A click on the picture or the window.
    void PictureClick();
    // Quits: the music comes back when it played before (over a second, the
    // window still open), then the pointer shows and the window closes. A
    // second quit meanwhile changes nothing.
    void stopMovie();
    // Whether the background music played when the movie started.
    bool BackgroundMusicWasPlaying = false;
    // The background player (by default the program's).
    PlaydeckPlayer* BackgroundPlayer() const;
    PlaydeckPlayer* BackgroundPlayerOverride = nullptr;

    bool FullScreenChecked = false;
    bool FitToWindowChecked = false;
    bool AutoRepeatChecked = false;

    // The bar.
    void ShowMovieControls(bool visible);
    void SlideStep();
    // A mouse movement over an element, x and y in its own pixels (the
    // window's for Window and Picture), with the buttons held (1 left, 2
    // right, 4 middle).
    void MouseMove(Element element, qint16 button, float x, float y, int row = 0);
    void ButtonDown(Button button);
    void ButtonUp(Button button);
    void ProgressMouseDown(float x);
    void SliderMouseDown(float x);
    void SliderMouseUp();
    bool LastMouseMoveDifferent(qint32 uniqueNum, qint16 button, float x, float y);
    void ResetHideMouseCursor();
    void SetPlayButton();
    void UnhighlightSlideshowControl();
    void UpdateSlider();
    void UpdateMoviePositionFromSlider();
    void UpdateText();
    // The window was resized: the bar keeps its height at the bottom.
    void Form_Resize();

    // State the window paints.
    MovieBarLayout Layout;
    double BarTop = 0;
    bool BarVisible = true;
    bool BehindVisible = false;
    double BehindTop = 0;
    bool BarRaised = false;
    bool ControlsWanted = false;
    Button HighlightedControl = Button::None;
    Look LeftLook = Look::Normal;
    Look RightLook = Look::Normal;
    Look PlayPauseLook = Look::Normal;
    bool PlayPauseShowsPause = false; // else the Play picture
    bool SliderHighlighted = false;
    bool SliderDragging = false;
    float SliderGrabX = 0;
    double SliderLeft = MovieBarDesign::kProgressLeft;
    int HighlightedRow = -1; // the option row filled &H606060, or none
    QString TimeText = QStringLiteral("0:00 of 5:30");

    cv::Timer& Timer1() { return *m_timer1; }
    cv::Timer& tmrRestart() { return *m_restart; }
    cv::Timer& Timer2() { return *m_timer2; }
    cv::Timer& tmrHidingMovieControls() { return *m_hiding; }
    cv::Timer& tmrMoveSlideshowControls() { return *m_move; }
    cv::Timer& tmrHideMouseCursor() { return *m_hideCursor; }

    // The play control plays (state 3).
    bool Running() const;
    // What the play/pause button shows: Pause while the movie runs, unless
    // its look was set otherwise since.
    bool ShowsPause() const { return PlayPauseLook == Look::Normal ? Running() : PlayPauseShowsPause; }

    // The sizing mode that follows Fit to Window.
    static qint32 SizingModeFor(bool fitToWindow);

private:
    // Enabling a running timer leaves its interval running.
    static void SwitchOn(cv::Timer& timer);
    void HighlightButton(Button button, Look look);
    void DragStep(float x);
    double TrackWidth() const { return double(Layout.progressWidth); }

    MovieWindowView& m_view;
    cv::PlayControl& m_control;
    mdlPlaydeck2::FadeOwner m_fades;
    bool m_quitting = false;
    MouseMoveKey m_keys;
    std::unique_ptr<cv::Timer> m_timer1;
    std::unique_ptr<cv::Timer> m_restart;
    std::unique_ptr<cv::Timer> m_timer2;
    std::unique_ptr<cv::Timer> m_hiding;
    std::unique_ptr<cv::Timer> m_move;
    std::unique_ptr<cv::Timer> m_hideCursor;
};
