#pragma once

#include <QImage>

class QVideoFrame;
struct SwsContext;

// Turns the frames a video sink hands out into pictures for the screen:
// each plane read with its own line length, the colours by the frame's own
// matrix and range, and the picture widened (or narrowed) by the movie's
// sample aspect so that it shows at its display shape. Qt's own conversion
// gets some formats and strides wrong.
namespace cv {

class VideoFrameImage final {
public:
    VideoFrameImage() = default;
    ~VideoFrameImage();
    VideoFrameImage(const VideoFrameImage&) = delete;
    VideoFrameImage& operator=(const VideoFrameImage&) = delete;

    // The frame as an RGB32 picture, `sampleAspect` (the width of a sample
    // over its height; 1 for square samples) applied; null when the frame
    // is not valid or cannot be read.
    QImage Convert(const QVideoFrame& frame, double sampleAspect = 1.0);

    // The width a picture of `width` samples shows at.
    static int DisplayWidth(int width, double sampleAspect);

private:
    SwsContext* m_scaler = nullptr;
};

} // namespace cv
