#include "PictureFade.h"

#include "Clock.h"

#include <algorithm>
#include <cmath>

namespace {
// The clock is looked at every millisecond, as often as its count changes.
constexpr int kLookMs = 1;
} // namespace

PictureFade::PictureFade() : m_timer(cv::CurrentClock().CreateTimer())
{
    m_timer->SetInterval(kLookMs);
    m_timer->OnTick([this] { Tick(); });
}

PictureFade::~PictureFade() = default;

void PictureFade::Start(int durationMs, std::function<void(int alpha)> paintFrame, std::function<void()> then)
{
    Skip();
    m_paint = std::move(paintFrame);
    m_then = std::move(then);
    m_durationMs = std::max(1, durationMs);
    m_end = cv::CurrentClock().MonotonicMs() + m_durationMs;
    m_last = -2;
    m_running = true;
    m_timer->SetEnabled(true);
    Tick();
}

void PictureFade::Tick()
{
    if (!m_running)
        return;
    const qint64 now = cv::CurrentClock().MonotonicMs();
    const bool done = now >= m_end;
    float alpha = 255;
    if (!done)
        alpha = std::clamp(255.0f - float(m_end - now) / float(m_durationMs) * 255.0f, 0.0f, 255.0f);
    if (done) {
        // The last frame shows the new picture whole, also when the frame
        // before was already close to it.
        if (std::function<void()> then = End())
            then();
        return;
    }
    if (alpha > m_last + 2) {
        m_last = alpha;
        // A copy: what the frame paints may end this fade or start another.
        if (const std::function<void(int)> paint = m_paint)
            paint(int(std::nearbyint(alpha)));
    }
}

std::function<void()> PictureFade::End()
{
    if (!m_running)
        return nullptr;
    m_running = false;
    m_timer->SetEnabled(false);
    const std::function<void(int)> paint = std::move(m_paint);
    std::function<void()> then = std::move(m_then);
    m_paint = nullptr;
    m_then = nullptr;
    if (m_last < 255) {
        m_last = 255;
        if (paint)
            paint(255);
    }
    return then;
}

void PictureFade::Finish()
{
    if (std::function<void()> then = End())
        then();
}

void PictureFade::Skip()
{
    End();
}
