#pragma once

#include <QString>

#include <optional>

// A sound's length as its own headers give it, read without FFmpeg for the
// formats that carry one: PCM WAV, Ogg Vorbis, and MPEG audio with a
// Xing/Info/VBRI header or frames of one bit rate. Each answer is the one a
// full open through FFmpeg gives for the same file; a file whose headers
// leave the length open, are unusual, or claim more than the file can hold
// gets no answer, and the caller asks FFmpeg. Private to this layer.
namespace cv::audio {

struct HeaderLength {
    qint64 frames = 0; // sample frames at rate
    int rate = 0;
};

std::optional<HeaderLength> ReadHeaderLength(const QString& resolvedPath);

} // namespace cv::audio
