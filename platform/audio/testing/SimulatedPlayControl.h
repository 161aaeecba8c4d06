#pragma once

#include "PlayControl.h"

#include <memory>

// The play control without Qt Multimedia, paced by the clock seam: the
// position follows the clock from Run on, the end comes at the probed
// length, the sound goes to output 0 of the current sound system with the
// volume applied, and the pictures are decoded at the position.
namespace cv {

class AudioFile;
class AudioPlayer;
class Timer;
class VideoFrameReader;

class SimulatedPlayControl final : public PlayControl {
    Q_OBJECT
public:
    explicit SimulatedPlayControl(QObject* parent = nullptr);
    ~SimulatedPlayControl() override;

    void SetSourceFile(const QString& path) override;
    void Run() override;
    void Pause() override;
    void Stop() override;
    void SetVolume(qint32 hundredthsDb) override;
    qint32 State() const override { return m_state; }
    double CurrentPosition() const override;
    double Duration() const override { return m_duration; }
    void StepForward() override;
    void StepBackward() override;
    QImage CurrentFrame() const override { return m_frame; }

    // How often it looks at the clock while running.
    static constexpr int TickMs = 20;

protected:
    void MoveTo(double seconds) override;

private:
    void Tick();
    void Halt(qint32 state);
    void StartSound();
    void StopSound();
    void FeedSound();
    void ShowFrameAt(double seconds);

    QString m_resolved;
    qint32 m_state = StateNoMedia;
    double m_duration = 0;
    double m_position = 0; // where playback stands, or stood at m_runStartMs
    qint64 m_runStartMs = 0;
    bool m_atEnd = false;
    QImage m_frame;
    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<AudioFile> m_file;
    std::unique_ptr<AudioPlayer> m_sound;
    std::unique_ptr<VideoFrameReader> m_video;
};

} // namespace cv
