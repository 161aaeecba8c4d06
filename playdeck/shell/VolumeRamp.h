#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class PlaydeckPlayer;
namespace cv {
class Timer;
}

// A volume fade of one or two players that runs on a timer of the clock
// seam, so that what happens while it lasts (the end of a track, a key, a
// close) is handled as it comes and never inside the fade.
//
// A player is written by one fade at a time. A new fade takes a player over
// from the one that holds it and goes on from where the volume stands, except
// that a player fading out to silence is not raised by a fade that starts
// while it does: that fade waits, and takes the player only if the fade out
// ends before its own end. A volume set from outside a fade takes the player
// from every fade. Each fade keeps its own length, and what follows it runs
// at its end, whether or not it still held its players then; a fade whose
// players have all gone ends at once.
class VolumeRamp final {
public:
    struct Lane {
        QPointer<PlaydeckPlayer> player;
        int target = 0;
    };

    // Starts a fade of the lanes over ms milliseconds (above 0); `then`
    // runs once when it is over.
    static void Start(std::vector<Lane> lanes, qint64 ms, std::function<void()> then);
    // The player is set from outside the fades: none of them writes it again.
    static void Release(const PlaydeckPlayer* player);
    // A fade writes the player now.
    static bool Holds(const PlaydeckPlayer* player);
    // Where the fade that writes the player takes it (false when none does).
    static bool HeadingOf(const PlaydeckPlayer* player, int* target);
    static int Running();

    ~VolumeRamp();
    VolumeRamp(const VolumeRamp&) = delete;
    VolumeRamp& operator=(const VolumeRamp&) = delete;

private:
    enum class Hold { Holding, Waiting, GivenUp };
    struct Track {
        QPointer<PlaydeckPlayer> player;
        int target = 0;
        Hold hold = Hold::Holding;
        int from = 0; // where the volume stood when this fade took the player
        qint64 fromMs = 0;
    };

    VolumeRamp() = default;
    void Tick();
    void Finish();
    void Write(Track& track, qint64 now);
    static Track* Holder(const PlaydeckPlayer* player, const VolumeRamp* except = nullptr);
    static void HandOver(const PlaydeckPlayer* player, qint64 now);
    static std::vector<std::unique_ptr<VolumeRamp>>& All();
    static void Bury();

    std::vector<Track> m_tracks;
    qint64 m_end = 0;
    qint64 m_lastWrite = -1;
    std::function<void()> m_then;
    std::unique_ptr<cv::Timer> m_timer;
    bool m_done = false;
    bool m_ticking = false;
};
