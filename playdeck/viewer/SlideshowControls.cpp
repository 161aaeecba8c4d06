/*
 * Works out the slideshow's title size and knob positions, moves its control bar, and keeps the
 * window's state across a show. The bar runs on three timers that share two flags:
 * SlideshowControlsShown says where the bar should go, and the move timer brings it there step by
 * step; HoldSlideshowControls keeps the hiding timer from sending it away until the hold runs out.
 */
#include "SlideshowControls.h"

#include "Clock.h"

#include <algorithm>
#include <cmath>

int SlideTitleFontSize(
    int bandWidth, int bandHeight, const QString& title, const std::function<TextExtent(int, const QString&)>& measure)
{
    // For a band 600 wide and 100 high, the W must be lower than 50 and the title narrower than
    // 480; equal is not enough.
    auto fits = [&](int size) {
        const TextExtent w = measure(size, QStringLiteral("W"));
        const TextExtent t = measure(size, title);
        return bandHeight / 2.0 > w.height && bandWidth * 0.8 > t.width;
    };
    // The measures grow with the size, so halving the range finds the
    // first size from the top that fits in a few steps.
    constexpr int kLargest = 400, kSmallest = 10, kNoneFits = 9;
    if (fits(kLargest))
        return kLargest;
    if (!fits(kSmallest))
        return kNoneFits;
    int low = kSmallest, high = kLargest; // fits(low), !fits(high)
    // The 390 sizes between the ends close in at most 9 steps, the first at 205. Both ends were
    // tested above, so the two conditions hold from the start.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid;
    }
    return low;
}

int KnobLeftForSlide(int trackLeft, int trackWidth, int knobWidth, int currentSlide, int slideCount, int knobLeft)
{
    if (slideCount <= 1)
        return knobLeft; // one slide: the division fails and the knob stays
    // Slide 3 of 5 on a track at 10, 210 wide with a knob of 10, gives 10 + 200 * 2 / 4 = 110.
    return int(std::nearbyint(trackLeft + double(trackWidth - knobWidth) * (currentSlide - 1) / (slideCount - 1)));
}

int SlideForKnob(int knobLeft, int trackLeft, int trackWidth, int knobWidth, int slideCount, int entries)
{
    const int travel = trackWidth - knobWidth;
    // A track no wider than the knob has no travel: the first slide.
    const float f = travel > 0 ? float(knobLeft - trackLeft) / float(travel) : 0.0f;
    // With 4 slides and f = 0.6 this is 2.4 - 0.5 = 1.9, rounded to 2, so slide 3. At the far end
    // f = 1 gives 5, which the next line caps at entries.
    int n = int(std::nearbyint(f * float(slideCount) - 0.5f)) + 1;
    n = std::min(n, entries);
    return std::max(n, 1);
}

SlideshowBar::SlideshowBar()
        : m_move(cv::CurrentClock().CreateTimer()), m_timeToHide(cv::CurrentClock().CreateTimer()),
          m_hiding(cv::CurrentClock().CreateTimer())
{
    m_move->SetInterval(10);
    m_move->OnTick([this] { MoveTick(); });
    m_timeToHide->SetInterval(3000);
    m_timeToHide->OnTick([this] {
        HoldSlideshowControls = false;
        m_timeToHide->SetEnabled(false);
    });
    m_hiding->SetInterval(1000);
    m_hiding->OnTick([this] {
        if (!HoldSlideshowControls) {
            SlideshowControlsShown = false;
            m_move->SetEnabled(true);
        }
    });
}

// Defined here because the header only declares cv::Timer, and unique_ptr needs the full type to
// delete it.
SlideshowBar::~SlideshowBar() = default;

void SlideshowBar::SetHeights(int windowHeight, int barHeight)
{
    m_windowHeight = windowHeight;
    m_barHeight = barHeight;
}

void SlideshowBar::Launch()
{
    HoldSlideshowControls = true;
    m_timeToHide->SetEnabled(false);
}

void SlideshowBar::ShowSlideshowControls(bool show)
{
    // Only a hidden bar starts from the bottom edge; one caught in mid-slide goes on from where it
    // is.
    if (show && !Visible) {
        Top = m_windowHeight;
        Visible = true;
    }
    SlideshowControlsShown = show;
    m_move->SetEnabled(true);
    Notify();
}

void SlideshowBar::MoveTick()
{
    const int rest = m_windowHeight - m_barHeight;
    if (SlideshowControlsShown) {
        if (Top > rest) {
            Top -= 3;
        } else {
            m_move->SetEnabled(false);
            // The 3 seconds run from the bar's arrival, not from the launch.
            if (HoldSlideshowControls)
                m_timeToHide->SetEnabled(true);
        }
    } else if (Top < m_windowHeight) {
        Top += 1;
    } else {
        Visible = false;
        m_move->SetEnabled(false);
    }
    Notify();
}

void SlideshowBar::PictureMouseMove(int y, int pictureHeight)
{
    if (!HoldSlideshowControls)
        m_hiding->SetEnabled(true);
    if (y >= pictureHeight - m_barHeight)
        ShowSlideshowControls(true);
}

void SlideshowBar::BarMouseMove()
{
    // No slide is started here: a bar on its way out turns round because MoveTick reads the flag
    // at each tick.
    m_hiding->SetEnabled(false);
    SlideshowControlsShown = true;
}

void SlideshowBar::Layout()
{
    m_move->SetEnabled(false);
    if (SlideshowControlsShown) {
        Top = m_windowHeight - m_barHeight;
        Visible = true;
    } else {
        Visible = false;
    }
    Notify();
}

void SlideshowBar::Leave()
{
    // A timer left running could still move the bar or change its flags after the show.
    m_hiding->SetEnabled(false);
    m_move->SetEnabled(false);
    m_timeToHide->SetEnabled(false);
    Visible = false;
    SlideshowControlsShown = false;
    Notify();
}

void SlideshowModeSwitch::Enter(bool gridVisible, int windowState, bool backgroundMusicPlaying, bool noMultimedia)
{
    GridVisibleBeforeSlideshow = gridVisible;
    BackgroundMusicWasPlaying = !noMultimedia && backgroundMusicPlaying;
    SlideshowMode = true;
    WindowStateBeforeSlideshow = windowState;
}

SlideshowModeReturn SlideshowModeSwitch::Leave(const QString& itemToOpen, int rowBeforeSlideshow) const
{
    SlideshowModeReturn r;
    r.gridVisible = GridVisibleBeforeSlideshow;
    if (!itemToOpen.isEmpty()) {
        r.closeViewer = true;
        return r;
    }
    r.windowState = WindowStateBeforeSlideshow;
    r.row = rowBeforeSlideshow > 0 ? rowBeforeSlideshow : 0;
    r.restartBackgroundMusic = BackgroundMusicWasPlaying;
    return r;
}
