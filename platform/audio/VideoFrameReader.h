#pragma once

#include <QImage>
#include <QString>

#include <memory>

// Decodes the pictures of a local movie file with FFmpeg, one frame at a
// time, for the simulated play control. Reading forward decodes on; an
// earlier time or a far jump seeks first.
namespace cv {

class VideoFrameReader final {
public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader&) = delete;
    VideoFrameReader& operator=(const VideoFrameReader&) = delete;

    // False when the file has no picture stream we can decode.
    bool Open(const QString& path);
    bool IsOpen() const;
    // Seconds between two frames.
    double FrameSeconds() const;
    // The frame shown at that time (seconds from the start); null when none.
    QImage FrameAt(double seconds);

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_d;
};

} // namespace cv
