#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace cv {
class AudioFile;
}

// Conversion of a sound file to Ogg Vorbis (44100 Hz stereo, nominal
// 128 kbit/s) or PCM WAV (44100 Hz stereo, 16 bits) beside its source, which
// is deleted once the new file is complete.
namespace mdlRaredo {

// Where a conversion shows its progress: the sound panel's strip on its host
// window (given by the host), or the wait window (given by the program).
class ConversionProgress {
public:
    virtual ~ConversionProgress() = default;
    // The conversion starts: the panel disables its host window, the wait
    // window shows the message.
    virtual void Begin(const QString& message) = 0;
    // position of length samples done.
    virtual void Progress(qint64 position, qint64 length) = 0;
    // Every way out of a conversion ends here.
    virtual void End() = 0;
};

// nullptr: no display there.
void SetPanelConversionProgress(ConversionProgress* progress);
void SetWaitConversionProgress(ConversionProgress* progress);

// Converts the file; answers the new file's full path or "none". A failure
// keeps the source, leaves no new file behind and is reported.
QString ConvertToOGG(const QString& path, bool inPanel);
QString ConvertToWAV(const QString& path, bool inPanel);

// The target's name: the source's folder and name without its last
// extension, then ".", the extension; while that exists, a counter 1, 2, ...
// before the extension. Empty when the counter would pass 32767.
QString ConversionTargetName(const QString& source, const QString& extension);

// For tests: makes the writer objects of the conversions (nullptr: ours).
void SetConversionWriterFactory(std::function<std::unique_ptr<cv::AudioFile>()> factory);

} // namespace mdlRaredo
