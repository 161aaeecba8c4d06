#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The tests' sound server (a PulseAudio daemon with a null sink, started
// for the test run, see cmake/SoundServer.sh): tones made with sox, what
// reaches the sink recorded from its monitor with parec, and measured with
// sox's statistics.
namespace cv::testing {

// A sine of `hertz` at `amplitude` (0 to 1 of full scale) for `seconds`,
// written as a 16-bit WAV file by sox.
bool MakeTone(const QString& path, double seconds, double hertz = 440.0, double amplitude = 0.5,
    int rate = 44100, int channels = 2);

// pactl with these arguments against the tests' server; its output, or an
// empty text with ok false when it failed.
QString Pactl(const QStringList& arguments, bool* ok = nullptr);

// What the sink plays from now on, recorded from its monitor (44.1 kHz
// stereo, 16 bits, raw) until Stop().
class SinkRecording {
public:
    SinkRecording();
    ~SinkRecording();
    // True once the recorder runs and has written its first samples.
    bool Started() const { return m_started; }
    // Ends the recording; the path of the raw samples.
    QString Stop();

private:
    std::unique_ptr<QProcess> m_recorder;
    QString m_path;
    bool m_started = false;
};

// A sound cut from its silence before and after, measured.
struct ToneMeasure {
    bool ok = false;
    double seconds = 0; // from the first to the last sound above the floor
    double rms = 0; // root mean square, 0 to 1 of full scale
    double peak = 0; // 0 to 1
    QString report; // sox's own words, for failure messages
};
// `path` is a file sox reads by its name, or the raw samples of a
// SinkRecording (raw = true).
ToneMeasure MeasureTone(const QString& path, bool raw = false);

// Length and level both within `share` (0.02: 2 %) of the expected ones.
bool Within(const ToneMeasure& heard, double seconds, double rms, double share = 0.02);

// How often a measured play is tried: a busy machine now and then starves a
// sound thread, and the gap it leaves shows as a longer, quieter sound; a
// fault shows every time.
constexpr int kMeasureAttempts = 3;

// Runs the event loop (where the sound classes do their work) until the
// condition holds; false once the limit has passed.
inline bool WaitWithEvents(const std::function<bool()>& condition, int limitMs = 120000)
{
    const QDeadlineTimer limit(limitMs);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, as a sound plays on.
inline void RunEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace cv::testing
