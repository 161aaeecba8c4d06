#pragma once

#include "AudioFile.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// What the slideshow engine drives around it: the window that shows the
// show, the sound device of the test run and the movie writer. Each is a
// small interface; the window, the player and the movie maker implement
// them, and tests record what reaches them.

// The window side: the picture box, its prompt, the time and progress
// displays, the play buttons, the lists that follow the show and, while a
// movie is made, its progress labels.
class ShowDisplay {
public:
    virtual ~ShowDisplay() = default;
    // The picture box's size in pixels.
    virtual QSize DisplaySize() const = 0;
    virtual void ShowPicture(const QImage& picture) = 0;
    // Black, with no picture.
    virtual void ClearPicture() = 0;
    virtual void SetPromptVisible(bool visible) = 0;
    virtual void SetTimeText(const QString& text) = 0;
    virtual void PaintProgress(double percent) = 0;
    // "play", "pause" or "stop".
    virtual void SetPlayMode(const QString& mode) = 0;
    virtual void ClearVisualisation() = 0;
    // The slide and music lists follow the show (rows from 1).
    virtual void FollowSlide(int row) = 0;
    virtual void FollowMusic(int row) = 0;
    // While a movie is made.
    virtual void PaintMovieProgress(double percent) = 0;
    virtual void SetMovieTimes(const QString& current, const QString& total) = 0;
    virtual void SetMovieStatus(const QString& status) = 0;
    virtual void SetFrames(const QString& frames) = 0;
};

// The test run's sound device: blocks of 16-bit samples in, a request for
// the next block out.
class ShowAudioOutput {
public:
    virtual ~ShowAudioOutput() = default;
    virtual void SetFormatArray(int sampleRate, int channels) = 0;
    // Frames in that many milliseconds at the format set.
    virtual qint64 SecToSamples(qint64 milliseconds) const = 0;
    // False (LastErrorNum below 0) when the device cannot play.
    virtual bool StartDevice() = 0;
    virtual qint32 LastErrorNum() const = 0;
    virtual void StopDevice() = 0;
    virtual void SendArray(const cv::SampleArray& samples) = 0;
    // Called when the device has room for another block.
    std::function<void()> bufferWanted;
    // Called when everything queued has been played.
    std::function<void()> playEnded;
};

// The movie writer: frames and 16-bit stereo sound in, the time written so
// far of each out.
class ShowMovieSink {
public:
    virtual ~ShowMovieSink() = default;
    virtual void WriteFrame(const QImage& frame) = 0;
    virtual void WriteAudio(const cv::SampleArray& samples) = 0;
    virtual qint64 AudioTimeMs() const = 0;
    virtual qint64 VideoTimeMs() const = 0;
};

// Stand-ins while nothing is bound: nothing shows and nothing plays.
class StandInShowDisplay final : public ShowDisplay {
public:
    QSize DisplaySize() const override { return QSize(320, 240); }
    void ShowPicture(const QImage&) override { }
    void ClearPicture() override { }
    void SetPromptVisible(bool) override { }
    void SetTimeText(const QString&) override { }
    void PaintProgress(double) override { }
    void SetPlayMode(const QString&) override { }
    void ClearVisualisation() override { }
    void FollowSlide(int) override { }
    void FollowMusic(int) override { }
    void PaintMovieProgress(double) override { }
    void SetMovieTimes(const QString&, const QString&) override { }
    void SetMovieStatus(const QString&) override { }
    void SetFrames(const QString&) override { }
};

class StandInShowAudioOutput final : public ShowAudioOutput {
public:
    void SetFormatArray(int, int) override { }
    qint64 SecToSamples(qint64 milliseconds) const override { return milliseconds * 441 / 10; }
    bool StartDevice() override { return false; }
    qint32 LastErrorNum() const override { return -1; }
    void StopDevice() override { }
    void SendArray(const cv::SampleArray&) override { }
};
