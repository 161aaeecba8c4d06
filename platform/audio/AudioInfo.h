#pragma once

#include <QString>

// The audio-information object: whether a file is a sound we can read, and
// its length.
namespace cv {

class AudioInfo final {
public:
    // True when the file opens as a sound with at least one audio stream.
    bool IsValidSoundFile(const QString& path);
    // The sound's length in milliseconds; 0 when it cannot be read
    // (LastErrorNum tells why).
    qint64 LengthMs(const QString& path);
    // The same length as the file's headers give it, read without decoding
    // (the one sound stream's duration at its sample rate): WAV, Ogg Vorbis
    // and MP3 headers are read directly, others through FFmpeg's demuxer; a
    // file whose headers give none is measured as LengthMs measures it.
    qint64 HeaderLengthMs(const QString& path);
    qint32 LastErrorNum() const { return m_lastError; }

private:
    qint32 m_lastError = 0;
};

} // namespace cv
