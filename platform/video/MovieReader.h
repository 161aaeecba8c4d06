#pragma once

#include "AudioFile.h"
#include "YuvFrame.h"

#include <QImage>
#include <QString>

#include <memory>

// The movie reader: a local movie's pictures one frame after the other and
// its sound in blocks of 44100 Hz stereo 16-bit samples, with the lengths
// and the positions read so far. The disc movie preparation copies a video
// item through it into the movie writer.
namespace cv {

class MovieReader {
public:
    virtual ~MovieReader() = default;
    // Opens a local movie (AVI, MPEG, QuickTime, Matroska, ...): only the
    // file protocol and the movie demuxers, nothing a file could name.
    virtual bool Open(const QString& path) = 0;
    virtual bool HasAudio() const = 0;
    // The source's own sound format and frame rate.
    virtual int AudioSampleRate() const = 0;
    virtual int AudioChannels() const = 0;
    virtual double FrameRate() const = 0;
    // The pictures' size as the movie declares it; empty when unknown.
    virtual QSize VideoSize() const { return {}; }
    // Milliseconds; a stream whose container gives no length of its own
    // counts the movie's.
    virtual qint64 VideoLengthMs() const = 0;
    virtual qint64 AudioLengthMs() const = 0;
    // Milliseconds read so far.
    virtual qint64 VideoPositionMs() const = 0;
    virtual qint64 AudioPositionMs() const = 0;
    // The next frame; null at the end.
    virtual QImage ReadFrame() = 0;
    // The next frame as YUV 4:2:0, instead of ReadFrame; false at the end
    // and where the reader gives none.
    virtual bool CanReadYuv() const { return false; }
    virtual bool ReadFrameYuv(YuvFrame& frame)
    {
        (void)frame;
        return false;
    }
    // The next count frames of sound (44100 Hz stereo, interleaved); empty
    // at the end.
    virtual SampleArray ReadSamples(int count) = 0;
    virtual void Close() = 0;
    virtual QString LastError() const = 0;
};

std::unique_ptr<MovieReader> CreateFfmpegMovieReader();

} // namespace cv
