/*
 * Fades player volumes toward their targets on a short timer and then runs a follow-up function.
 * Start puts each fade in a shared list; Tick writes the values in between, and Finish writes the
 * exact targets, hands players on to waiting fades and calls the follow-up. Each track holds its
 * player, waits for it or has given it up, and only holding tracks write, which is how overlapping
 * fades of one player are kept apart.
 */
#include "VolumeRamp.h"

#include "Clock.h"
#include "PlaydeckPlayer.h"

#include <algorithm>
#include <cmath>

namespace {
// How often a fade writes at most; the ear hears no steps this fine.
constexpr qint64 kStepMs = 5;
} // namespace

std::vector<std::unique_ptr<VolumeRamp>>& VolumeRamp::All()
{
    static std::vector<std::unique_ptr<VolumeRamp>> ramps;
    return ramps;
}

VolumeRamp::~VolumeRamp() = default;

void VolumeRamp::Bury()
{
    // A fade that is over goes once its own tick has returned.
    auto& all = All();
    // A follow-up function may call Start, and so reach this line, while its own fade's Tick is
    // still on the stack; m_ticking keeps that fade from being deleted under it. It goes at a
    // later Start.
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& r) { return r->m_done && !r->m_ticking; }),
        all.end());
}

VolumeRamp::Track* VolumeRamp::Holder(const PlaydeckPlayer* player, const VolumeRamp* except)
{
    if (!player)
        return nullptr;
    for (const auto& ramp : All()) {
        if (ramp->m_done || ramp.get() == except)
            continue;
        for (Track& t : ramp->m_tracks) {
            if (t.hold == Hold::Holding && t.player == player)
                return &t;
        }
    }
    return nullptr;
}

void VolumeRamp::Start(std::vector<Lane> lanes, qint64 ms, std::function<void()> then)
{
    Bury();
    std::unique_ptr<VolumeRamp> ramp(new VolumeRamp());
    cv::Clock& clock = cv::CurrentClock();
    const qint64 now = clock.MonotonicMs();
    // A duration of 0 or less becomes 1 ms, so even an immediate change is finished by Tick and
    // m_end lies after now.
    ramp->m_end = now + std::max<qint64>(ms, 1);
    ramp->m_then = std::move(then);
    for (const Lane& lane : lanes) {
        if (!lane.player)
            continue;
        Track track;
        track.player = lane.player;
        track.target = lane.target;
        Track* holder = Holder(lane.player);
        // A fade out to silence is not raised by a later fade up.
        const bool wait = holder && holder->target == 0 && lane.target > 0;
        // Only the newest waiting fade counts, so older ones lose their claim whether the new one
        // waits or takes over.
        for (const auto& other : All()) {
            for (Track& t : other->m_tracks) {
                if (t.player == lane.player && t.hold == Hold::Waiting)
                    t.hold = Hold::GivenUp;
            }
        }
        if (wait) {
            // The starting volume and time stay unset here; HandOver fills them in when the player
            // becomes free.
            track.hold = Hold::Waiting;
        } else {
            if (holder)
                holder->hold = Hold::GivenUp;
            // Starts from the volume reached so far, so there is no jump: a fade up stopped at 60
            // is followed by one that begins at 60.
            track.from = lane.player->VolumePercent;
            track.fromMs = now;
        }
        ramp->m_tracks.push_back(track);
    }
    ramp->m_timer = clock.CreateTimer();
    // Moving the unique_ptr into the list does not move the fade itself, so this pointer stays
    // valid for the timer.
    VolumeRamp* r = ramp.get();
    ramp->m_timer->OnTick([r] { r->Tick(); });
    ramp->m_timer->Start(int(std::min(kStepMs, ramp->m_end - now)));
    All().push_back(std::move(ramp));
}

void VolumeRamp::Release(const PlaydeckPlayer* player)
{
    if (!player)
        return;
    // The fades themselves go on without the player, and their follow-up functions still run.
    for (const auto& ramp : All()) {
        for (Track& t : ramp->m_tracks) {
            if (t.player == player)
                t.hold = Hold::GivenUp;
        }
    }
}

bool VolumeRamp::Holds(const PlaydeckPlayer* player)
{
    return Holder(player) != nullptr;
}

bool VolumeRamp::HeadingOf(const PlaydeckPlayer* player, int* target)
{
    const Track* t = Holder(player);
    // Without a holder the caller's target value is left untouched.
    if (t && target)
        *target = t->target;
    return t != nullptr;
}

int VolumeRamp::Running()
{
    int count = 0;
    for (const auto& ramp : All()) {
        // A fade whose tracks have all given up still counts while one of its players exists,
        // since its follow-up is still to come.
        const bool live = std::any_of(
            ramp->m_tracks.begin(), ramp->m_tracks.end(), [](const Track& t) { return !t.player.isNull(); });
        count += !ramp->m_done && live ? 1 : 0;
    }
    return count;
}

void VolumeRamp::Write(Track& track, qint64 now)
{
    // Measured from when this track took its player, not from the start of the fade. From 100 to 0
    // over 1000 ms, 250 ms in gives -100 * 250 / 1000 + 100 = 75. A track that took over at or
    // after the end has no span and goes straight to its target.
    const qint64 span = m_end - track.fromMs;
    int percent = track.target;
    if (span > 0) {
        const qint64 elapsed = std::clamp<qint64>(now - track.fromMs, 0, span);
        percent = int(std::nearbyint(
            double(track.target - track.from) * double(elapsed) / double(span) + double(track.from)));
    }
    track.player->SetVolumePercent(percent);
}

void VolumeRamp::Tick()
{
    if (m_done)
        return;
    m_ticking = true;
    const qint64 now = cv::CurrentClock().MonotonicMs();
    // Also true for a fade without tracks, so with no player left the follow-up runs at the next
    // tick instead of waiting out the time.
    const bool gone = std::all_of(m_tracks.begin(), m_tracks.end(), [](const Track& t) { return t.player.isNull(); });
    if (gone || now >= m_end) {
        Finish();
    } else {
        if (now != m_lastWrite) {
            for (Track& t : m_tracks) {
                if (t.hold == Hold::Holding && t.player)
                    Write(t, now);
            }
            m_lastWrite = now;
        }
        // The last wait is shortened to end on time: with 3 ms left the interval is 3, not 5.
        m_timer->SetInterval(int(std::clamp<qint64>(m_end - now, 1, kStepMs)));
    }
    m_ticking = false;
}

void VolumeRamp::Finish()
{
    // Set first, so that Holder passes over this fade during the hand-over and a nested Tick
    // returns at once.
    m_done = true;
    m_timer->SetEnabled(false);
    const qint64 now = cv::CurrentClock().MonotonicMs();
    // QPointers become null if a player is deleted in the meantime, and HandOver ignores null.
    std::vector<QPointer<PlaydeckPlayer>> handed;
    for (Track& t : m_tracks) {
        if (t.hold != Hold::Holding || !t.player)
            continue;
        t.player->SetVolumePercent(t.target);
        handed.push_back(t.player);
        t.hold = Hold::GivenUp;
    }
    for (const QPointer<PlaydeckPlayer>& player : handed)
        HandOver(player, now);
    // Moved out before the call, so it cannot run twice. It comes after the hand-over, so a fade
    // it starts meets the new holders.
    std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    if (then) {
        try {
            then();
        } catch (...) {
            // What follows a fade traps its own errors; one that does not
            // must not end the program from inside a timer.
        }
    }
}

void VolumeRamp::HandOver(const PlaydeckPlayer* player, qint64 now)
{
    if (!player || Holder(player))
        return;
    // The newest fade that waited for the player takes it from here.
    auto& all = All();
    // New fades are appended, so walking backwards meets the newest first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->m_done)
            continue;
        for (Track& t : (*it)->m_tracks) {
            if (t.player == player && t.hold == Hold::Waiting) {
                t.hold = Hold::Holding;
                // Only the start is reset; the end stays as planned, so a late hand-over makes a
                // steeper fade. One from 0 to 80 ending at 2000 ms and taken over at 1500 stands
                // at 40 at 1750.
                t.from = player->VolumePercent;
                t.fromMs = now;
                return;
            }
        }
    }
}
