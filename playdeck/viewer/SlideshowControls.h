#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace cv {
class Timer;
}

// The title band's font size: from 400 points down to 10 the first at which
// "W" is lower than half the band and the title narrower than four fifths of
// it; 9 when none fits. measure(size, text) gives (width, height) in pixels.
struct TextExtent {
    double width = 0;
    double height = 0;
};
int SlideTitleFontSize(
    int bandWidth, int bandHeight, const QString& title, const std::function<TextExtent(int, const QString&)>& measure);

// The knob on the position track (pixels): its left for the slide, and the
// slide a knob left chooses, the travel cut into count equal parts.
int KnobLeftForSlide(int trackLeft, int trackWidth, int knobWidth, int currentSlide, int slideCount, int knobLeft);
int SlideForKnob(int knobLeft, int trackLeft, int trackWidth, int knobWidth, int slideCount, int entries);

// The slideshow control bar: slides in from below the window's bottom edge
// three pixels a 10 ms tick, out one pixel a tick; after a launch it stays
// at least 3 s once in; mouse movement over the picture sends it out about
// a second later, movement over the bar keeps it.
class SlideshowBar final {
public:
    SlideshowBar();
    ~SlideshowBar();

    void SetHeights(int windowHeight, int barHeight);
    void Launch(); // the hold is set: the first showing stays up
    void ShowSlideshowControls(bool show);
    // Mouse movement over the picture at y (pixels from the picture's top).
    void PictureMouseMove(int y, int pictureHeight);
    // Mouse movement over the bar or one of its controls.
    void BarMouseMove();
    // The window layout: the bar at the bottom when wanted, hidden otherwise.
    void Layout();
    void Leave();

    bool Visible = false;
    int Top = 0;
    bool SlideshowControlsShown = false;
    bool HoldSlideshowControls = false;
    // Called whenever the bar moves or shows or hides.
    std::function<void()> Changed;

    cv::Timer& tmrMoveSlideshowControls() { return *m_move; }
    cv::Timer& tmrTimeToHideControls() { return *m_timeToHide; }
    cv::Timer& tmrHidingSlideshowControls() { return *m_hiding; }

private:
    void MoveTick();
    void Notify()
    {
        if (Changed)
            Changed();
    }

    int m_windowHeight = 0;
    int m_barHeight = 57;
    std::unique_ptr<cv::Timer> m_move;
    std::unique_ptr<cv::Timer> m_timeToHide;
    std::unique_ptr<cv::Timer> m_hiding;
};

// Entering and leaving slideshow mode: what is kept on the way in and what
// is given back on the way out.
struct SlideshowModeReturn {
    bool closeViewer = false; // the show came from the menu page's request
    int row = 0; // the row to make current again (0: none)
    int windowState = 0;
    bool gridVisible = true;
    bool restartBackgroundMusic = false;
};
class SlideshowModeSwitch final {
public:
    void Enter(bool gridVisible, int windowState, bool backgroundMusicPlaying, bool noMultimedia);
    SlideshowModeReturn Leave(const QString& itemToOpen, int rowBeforeSlideshow) const;

    bool SlideshowMode = false;
    bool GridVisibleBeforeSlideshow = true;
    int WindowStateBeforeSlideshow = 0;
    bool BackgroundMusicWasPlaying = false;
};
