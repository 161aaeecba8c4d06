#pragma once

#include <QtGlobal>

// The error numbers of the audio layer, as callers test them: below 0 after
// a failed call.
namespace cv::audio {

// The file was opened but holds no sound we can decode.
constexpr qint32 kNotASound = -12;
// The file is missing or cannot be read.
constexpr qint32 kCannotReadFile = static_cast<qint32>(0x80040309u);
// No output or input device of that number, or it cannot be opened.
constexpr qint32 kNoDevice = -20;
// Writing the file failed (disk full, no permission, encoder refused).
constexpr qint32 kWriteFailed = -21;
// A call that needs an open file (or a format) came without one.
constexpr qint32 kNotOpen = -22;

} // namespace cv::audio
