#pragma once

#include "AudioFile.h"
#include "YuvFrame.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

// The movie writer: 32-bit frames and 44100 Hz stereo 16-bit samples in, a
// Video CD, Super Video CD, DVD or large MPEG movie, or an AVI movie with
// MPEG-4 video, out. The movie maker talks to this interface; the FFmpeg
// writer implements it and tests record what reaches it.
namespace cv {

enum class MovieKind {
    VideoCd, // MPEG-1 in a Video CD program stream
    SuperVideoCd, // MPEG-2 in a Super Video CD program stream
    Dvd, // MPEG-2 in a DVD program stream
    LargeMpeg, // MPEG-2 in a plain program stream
    Avi, // MPEG-4 in AVI
};

struct MovieFormat {
    MovieKind kind = MovieKind::Dvd;
    int width = 720;
    int height = 480;
    // The frame rate as a fraction (30000/1001, 25 or 30).
    int rateNum = 30000;
    int rateDen = 1001;
    int videoKbps = 6000;
    int audioKbps = 224;
    int audioRate = 48000;
    // Disc sound as AC-3 (every DVD player decodes it) instead of MP2.
    bool ac3Audio = false;
    // The AVI's video encoder (one of VideoEncoders()) and its preferred
    // sound encoder; PCM when that one is missing or refuses.
    QString aviVideoEncoder = QStringLiteral("mpeg4");
    QString aviAudioEncoder = QStringLiteral("mp2");
    // Encoder threads; 0 follows the cores the process may run on.
    int threads = 0;
    // Encoding and multiplexing run on a thread of their own, a few frames
    // behind the caller, while the caller makes the next frames; the file is
    // the same either way. A failure then shows at the next call or at Close.
    bool encodeBehind = true;

    // The settings of a disc format or size: ntsc picks 30000/1001 frames a
    // second and the NTSC heights, else 25 and the PAL heights; AVI runs at 30.
    static MovieFormat For(MovieKind kind, int width, int height, bool ntsc);

    // True for the disc movies, whose frames a TV shows at 4:3 whatever
    // their pixel count (the stream's sample aspect says so).
    bool ShownAtFourByThree() const;
    // The size, in square pixels, at which a frame is seen on the screen it
    // is made for: pictures composed at this size and scaled to the frame
    // keep their shape (a circle stays round). The frame's own size for a
    // movie with square pixels.
    QSize DisplaySize() const;
};

// The frame rate's milliseconds: frame n stands at round(n * 1000 / rate).
qint64 FrameStartMs(qint64 frame, int rateNum, int rateDen);

class MovieWriter {
public:
    virtual ~MovieWriter() = default;
    // The MPEG-4 video encoders the writer can use for AVI movies.
    virtual QStringList VideoEncoders() const = 0;
    // Creates the file; from here on frames and samples are accepted.
    virtual bool Create(const QString& path, const MovieFormat& format) = 0;
    // One frame of the format's size (other sizes are scaled).
    virtual bool WriteFrame(const QImage& frame) = 0;
    // One YUV 4:2:0 frame of any size, scaled to the format's as WriteFrame
    // does, for writers that take it (CanWriteYuv).
    virtual bool CanWriteYuv() const { return false; }
    virtual bool WriteFrameYuv(const YuvFrame& frame)
    {
        (void)frame;
        return false;
    }
    // 44100 Hz stereo interleaved samples.
    virtual bool WriteAudio(const SampleArray& samples) = 0;
    // The time written so far of each.
    virtual qint64 AudioTimeMs() const = 0;
    virtual qint64 VideoTimeMs() const = 0;
    // Finishes and closes the file; the sound is cut or padded to the
    // video's length. False when finishing failed. Safe to call twice.
    virtual bool Close() = 0;
    // The encoders in use once created ("mpeg2video", "mp2", "pcm_s16le").
    virtual QString VideoEncoderName() const = 0;
    virtual QString AudioEncoderName() const = 0;
    // What went wrong last, for the error report.
    virtual QString LastError() const = 0;
};

// The real writer on FFmpeg's libraries.
std::unique_ptr<MovieWriter> CreateFfmpegMovieWriter();

// The cores the process may run on (its CPU affinity), at least 1.
int AvailableCores();

} // namespace cv
