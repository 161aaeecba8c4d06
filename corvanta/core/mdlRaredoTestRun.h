#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace cv {
class Timer;
}

// A test run: the current project shown in the player exactly as a
// published disc would show it, from the per-user copy of the player files.
namespace mdlRaredo {

// True from the start of a test run until the main window is back in its
// normal state (the main window's resize handling clears it).
inline bool TestRunning = false;

// The player's copy: "prjfiles/Playdeck" in the local data folder, with the
// capitals it has on disk.
QString PlayerProgramPath();
// "open.dat" in the current project's folder.
QString TestMarkerPath();

// Starts the player on the current project folder (its only argument),
// writes the marker "open.dat" and starts the main window's watch. A missing
// player, or one that does not start, is reported; then nothing is written
// and nothing waits.
void TestProject();

// True when the main window should come back: the marker is gone or the
// test run is no longer running.
bool TestRunIsOver();

// The main window's test-run timer: every 400 ms while started; once the
// test run is over it stops itself and calls restore (the window sets its
// normal state and takes the focus). Its timer comes from the current clock.
class TestRunWatch final {
public:
    explicit TestRunWatch(std::function<void()> restore);
    ~TestRunWatch();
    TestRunWatch(const TestRunWatch&) = delete;
    TestRunWatch& operator=(const TestRunWatch&) = delete;

    void Start();
    bool Active() const;
    static constexpr int kIntervalMs = 400;

private:
    void Tick();
    std::function<void()> m_restore;
    std::unique_ptr<cv::Timer> m_timer;
};

} // namespace mdlRaredo
