// A movie from a project or an import, given to the code around FFmpeg as
// the programs give it: its length probed, its first pictures and sound read
// as the disc movie preparation copies it, and pictures taken at a few times
// (one earlier again, so the reader seeks) as the simulated player shows
// them. The bytes lie in a temporary file, as FFmpeg reads movies by name.
#include "../FuzzHome.h"

#include "MediaLength.h"
#include "MovieReader.h"
#include "VideoFrameReader.h"

#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzzhome::Home() + QStringLiteral("/movie");
    if (!fuzzhome::Write(path, reinterpret_cast<const char*>(data), size))
        return 0;
    (void)cv::MediaDurationMs(path);
    (void)cv::ProbeMedia(path);
    {
        std::unique_ptr<cv::MovieReader> reader = cv::CreateFfmpegMovieReader();
        if (reader->Open(path)) {
            (void)reader->VideoLengthMs();
            (void)reader->AudioLengthMs();
            for (int i = 0; i < 4; ++i) {
                if (reader->ReadFrame().isNull())
                    break;
            }
            if (reader->HasAudio()) {
                for (int i = 0; i < 4; ++i) {
                    const cv::SampleArray samples = reader->ReadSamples(4410);
                    if (samples.isEmpty())
                        break;
                    if (samples.size() > 2 * 4410)
                        std::abort(); // never more than was asked for
                }
            }
            reader->Close();
        }
    }
    cv::VideoFrameReader frames;
    if (frames.Open(path)) {
        if (!(frames.FrameSeconds() > 0))
            std::abort();
        for (double at : {0.0, 0.2, 0.05})
            (void)frames.FrameAt(at);
    }
    return 0;
}
