#pragma once

#include "MovieWriter.h"

#include <QSize>

#include <functional>

#include <vector>

// A movie writer for tests: records the calls, writes a small marker file
// on Create and can be told to fail at a given frame.
namespace cv {

class FakeMovieWriter final : public MovieWriter {
public:
    QStringList encoders {QStringLiteral("mpeg4")};
    // Fails WriteFrame at this frame number (from 1); 0 never.
    int failAtFrame = 0;
    bool failCreate = false;
    // Called after each frame written, with its number (from 1).
    std::function<void(int frame)> onFrame;

    QString path;
    MovieFormat format;
    bool created = false;
    int closeCount = 0;
    int frames = 0;
    std::vector<QSize> frameSizes;
    qint64 samples = 0; // frames of stereo sound
    QStringList calls;

    QStringList VideoEncoders() const override { return encoders; }
    bool Create(const QString& file, const MovieFormat& f) override;
    bool WriteFrame(const QImage& frame) override;
    bool WriteAudio(const SampleArray& s) override;
    qint64 AudioTimeMs() const override { return samples * 1000 / 44100; }
    qint64 VideoTimeMs() const override { return FrameStartMs(frames, format.rateNum, format.rateDen); }
    bool Close() override;
    QString VideoEncoderName() const override { return QStringLiteral("fake-video"); }
    QString AudioEncoderName() const override { return QStringLiteral("fake-audio"); }
    QString LastError() const override { return m_error; }

private:
    QString m_error;
};

} // namespace cv
