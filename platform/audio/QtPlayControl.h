#pragma once

#include "PlayControl.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The play control on Qt Multimedia (its FFmpeg backend): sound through the
// default output, pictures through a video sink. The length comes from our
// own probe when the source is set, not from Qt's later report.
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

protected:
    void MoveTo(double seconds) override;

private:
    QtPlayControl();
    void Step(int direction);
    void MediaStatusChanged();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    std::unique_ptr<QVideoSink> m_sink;
    bool m_loaded = false;
    bool m_hasVideo = false;
    double m_duration = 0;
    bool m_endSent = false;
    QImage m_frame;
};

} // namespace cv
