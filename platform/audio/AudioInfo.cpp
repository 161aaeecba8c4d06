#include "AudioInfo.h"

#include "AudioFile.h"
#include "FfmpegInput.h"
#include "FileSystem.h"
#include "SoundHeaderLength.h"

namespace cv {

bool AudioInfo::IsValidSoundFile(const QString& path)
{
    AudioFile file;
    const bool ok = file.OpenFile(path);
    m_lastError = file.LastErrorNum();
    return ok;
}

qint64 AudioInfo::LengthMs(const QString& path)
{
    AudioFile file;
    if (!file.OpenFile(path)) {
        m_lastError = file.LastErrorNum();
        return 0;
    }
    m_lastError = 0;
    return file.LengthMs();
}

qint64 AudioInfo::HeaderLengthMs(const QString& path)
{
    const QString resolved = fs::ResolvePath(path);
    // WAV, Ogg Vorbis and MP3 carry their length where a few reads find it.
    if (const std::optional<audio::HeaderLength> header = audio::ReadHeaderLength(resolved)) {
        m_lastError = 0;
        return AudioFile::SamplesToSec(header->frames, header->rate);
    }
    // A .wav or .ogg file is read by its own demuxer without probing every
    // format first; one that refuses it is probed as usual.
    const QString extension = resolved.mid(resolved.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    const char* assumed = extension == QLatin1String("wav") ? "wav" : extension == QLatin1String("ogg") ? "ogg" : nullptr;
    AVFormatContext* fmt = nullptr;
    const auto open = [&](const char* format) {
        return !resolved.isEmpty()
            && audio::OpenLocalInput(resolved, audio::kSoundDemuxers, &fmt, false, format) == audio::OpenResult::Opened;
    };
    if ((assumed && open(assumed)) || open(nullptr)) {
        qint64 ms = -1;
        // One sound stream with its rate and length in the headers, as a
        // full open would read them.
        if (fmt->nb_streams == 1) {
            const AVStream* st = fmt->streams[0];
            const int rate = st->codecpar->sample_rate;
            const qint64 frames = st->duration != AV_NOPTS_VALUE && st->duration > 0
                ? av_rescale_q(st->duration, st->time_base, AVRational {1, rate > 0 ? rate : 1})
                : 0;
            // Headers that claim more than the file can hold give no length.
            if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && rate > 0 && st->codecpar->ch_layout.nb_channels > 0
                && frames > 0
                && frames <= AudioFile::MostFramesIn(avio_size(fmt->pb),
                       av_get_bits_per_sample(st->codecpar->codec_id), st->codecpar->ch_layout.nb_channels))
                ms = AudioFile::SamplesToSec(frames, rate);
        }
        avformat_close_input(&fmt);
        if (ms >= 0) {
            m_lastError = 0;
            return ms;
        }
    }
    return LengthMs(path);
}

} // namespace cv
