/*
 * Measures media files through FFmpeg: each function resolves the path, opens it with a fixed
 * demuxer list, reads what it needs from the context and closes it again. A failure on the way
 * gives the default answer, 0 or an unaccepted probe. ProbeMedia takes the sound demuxers as well
 * as the movie ones, so it can accept a file for which MediaDurationMs answers 0.
 */
#include "MediaLength.h"

#include "FfmpegInput.h"
#include "FileSystem.h"

#include <algorithm>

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

namespace cv {

MediaProbe ProbeMedia(const QString& path)
{
    MediaProbe probe;
    const QString resolved = fs::ResolvePath(path);
    if (resolved.isEmpty())
        return probe;
    static const QByteArray demuxers
        = QByteArray(audio::kSoundDemuxers) + ',' + QByteArray(audio::kMovieDemuxers);
    AVFormatContext* fmt = nullptr;
    if (audio::OpenLocalInput(resolved, demuxers.constData(), &fmt) != audio::OpenResult::Opened)
        return probe;
    probe.accepted = true;
    probe.resolvedPath = resolved;
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) {
        probe.seconds = double(fmt->duration) / AV_TIME_BASE;
    } else {
        // With no length for the whole container, the longest stream counts. Its duration is in
        // its own time base: 90000 ticks of 1/45000 make 2 seconds.
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const AVStream* s = fmt->streams[i];
            if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
                probe.seconds = std::max(probe.seconds, double(s->duration) * av_q2d(s->time_base));
        }
    }
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        AVStream* s = fmt->streams[i];
        // Cover art in a sound file is a video stream too, but must not count as pictures.
        if (s->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (!probe.hasVideo) {
            // The container's word, else the stream's; none is square.
            const AVRational sar = av_guess_sample_aspect_ratio(fmt, s, nullptr);
            if (sar.num > 0 && sar.den > 0)
                probe.sampleAspect = av_q2d(sar);
        }
        probe.hasVideo = true;
    }
    avformat_close_input(&fmt);
    return probe;
}

} // namespace cv
