#include "MediaLength.h"

#include "FfmpegInput.h"
#include "FileSystem.h"

namespace cv {

qint64 MediaDurationMs(const QString& path)
{
    const QString resolved = fs::ResolvePath(path);
    if (resolved.isEmpty())
        return 0;
    AVFormatContext* fmt = nullptr;
    if (audio::OpenLocalInput(resolved, audio::kMovieDemuxers, &fmt) != audio::OpenResult::Opened)
        return 0;
    qint64 ms = 0;
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        ms = (fmt->duration + 500) / 1000; // microseconds, rounded
    avformat_close_input(&fmt);
    return ms;
}

} // namespace cv
