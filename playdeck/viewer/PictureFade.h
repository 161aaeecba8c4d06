#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace cv {
class Timer;
}

constexpr int kSlideshowFadeMs = 1000;
constexpr int kBrowsingFadeMs = 300;

// The cross-fade from the previous picture to the current one: frames of
// one constant-alpha blend of the new picture over the old, painted on the
// clock's ticks whenever the alpha has risen by more than 2, for the whole
// length; the last frame is always 255. It runs as a state of its own, so
// the window answers keys, timers and players' signals while it lasts, and
// what follows the picture runs once it stands whole.
class PictureFade final {
public:
    PictureFade();
    ~PictureFade(); // nothing more is painted or run
    PictureFade(const PictureFade&) = delete;
    PictureFade& operator=(const PictureFade&) = delete;

    // Starts a fade of durationMs; a fade still running is skipped first.
    // paintFrame(alpha) paints a frame; `then` runs after the last one.
    void Start(int durationMs, std::function<void(int alpha)> paintFrame, std::function<void()> then);
    // The fade ends at once on its last frame; what was to follow runs now
    // (Finish: the window goes on with this picture) or never (Skip: another
    // picture or the show's end takes over).
    void Finish();
    void Skip();
    bool Running() const { return m_running; }

private:
    void Tick();
    // Paints the last frame if it is not painted yet and stops; what was to
    // follow is handed back.
    std::function<void()> End();

    std::unique_ptr<cv::Timer> m_timer;
    std::function<void(int)> m_paint;
    std::function<void()> m_then;
    qint64 m_durationMs = 1;
    qint64 m_end = 0;
    float m_last = -2;
    bool m_running = false;
};
