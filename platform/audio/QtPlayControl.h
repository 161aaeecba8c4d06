#pragma once

#include "PlayControl.h"
#include "VideoFrameImage.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The play control on Qt Multimedia (its FFmpeg backend): sound through the
// default output, pictures through a video sink. The length comes from our
// own probe when the source is set, not from Qt's later report. Without a
// sound output there is no control (the backend would crash playing). When
// the output goes away while the control lives (the device unplugged, the
// sound server gone), it plays on silently by the clock: positions move,
// the end comes at the length, no picture changes.
namespace cv {

class QtPlayControl final : public PlayControl {
    Q_OBJECT
public:
    // nullptr when Qt Multimedia has no working backend here.
    static std::unique_ptr<PlayControl> Create();
    ~QtPlayControl() override;

    void SetSourceFile(const QString& path) override;
    void Run() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(qint32 hundredthsDb) override;
    qint32 State() const override;
    double CurrentPosition() const override;
    double Duration() const override;
    void StepForward() override;
    void StepBackward() override;
    QImage CurrentFrame() const override { return m_frame; }
    // The output has gone: the control plays on by the clock, without sound.
    bool Silent() const { return m_silent; }

protected:
    void MoveTo(double seconds) override;

private:
    QtPlayControl();
    void Step(int direction);
    void NewSink();
    void MediaStatusChanged();
    void Watch();
    void GoSilent();
    void SilentRun();
    void SilentHalt(qint32 state, double at);
    void SilentEnd();

    // The outputs are declared before the player, so that they outlive it:
    // its decoding threads hand them sound and frames until it is gone.
    std::unique_ptr<QAudioOutput> m_audio;
    std::unique_ptr<QVideoSink> m_sink;
    // Sinks of sources before, kept until the player's render thread has
    // handed a frame to the current one (it may still be inside an old one).
    std::vector<std::unique_ptr<QVideoSink>> m_retiredSinks;
    std::unique_ptr<QMediaPlayer> m_player;
    quint64 m_sinkSerial = 0; // which sink the frames shown come through
    bool m_loaded = false;
    bool m_hasVideo = false;
    double m_sampleAspect = 1.0;
    VideoFrameImage m_pictures;
    double m_duration = 0;
    bool m_endSent = false;
    // The end has been reported and nothing has moved the control since: it
    // stands at the length, whatever the backend's position says.
    bool m_atEnd = false;
    QImage m_frame;
    // The output the control was made with (Qt's default then).
    QByteArray m_outputId;

    // While the player plays: looks for an output that went away.
    QTimer m_watch;
    qint64 m_lastPositionMs = -1;
    QElapsedTimer m_positionHeld;
    // Playing on without sound once the output is gone.
    bool m_silent = false;
    qint32 m_silentState = StateStopped;
    double m_silentFrom = 0; // the position when the clock started, or where it stands
    QElapsedTimer m_silentClock;
    QTimer m_silentEnd;
};

} // namespace cv
