#include "FfmpegInput.h"

#include "FileSystem.h"

#include <QFileInfo>

namespace cv::audio {

const char* const kSoundDemuxers = "wav,w64,ogg,mp3,asf,mpc,mpc8,avi,g726le";
const char* const kMovieDemuxers = "avi,mpeg,mpegts,mpegvideo,mov,asf,matroska,flv,dv,m4v,ogg";

OpenResult OpenLocalInput(const QString& path, const char* demuxers, AVFormatContext** ctx, bool readStreamInfo,
                          const char* assumedFormat)
{
    *ctx = nullptr;
    // FFmpeg's own chatter about the files it reads is no message for a user.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    Q_UNUSED(quiet);
    const fs::Info info = fs::Stat(path);
    if (info.kind != fs::Kind::File || !QFileInfo(info.path).isReadable())
        return OpenResult::CannotRead;

    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt)
        return OpenResult::CannotRead;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", demuxers, 0);
    const AVInputFormat* forced = assumedFormat ? av_find_input_format(assumedFormat) : nullptr;
    if (QFileInfo(info.path).suffix().compare(QLatin1String("g721"), Qt::CaseInsensitive) == 0) {
        // Raw G.721 has no header to recognise it by.
        forced = av_find_input_format("g726le");
        av_dict_set(&options, "code_size", "4", 0);
        av_dict_set(&options, "sample_rate", "8000", 0);
    }
    // "file:" keeps a name with a colon from being read as another protocol.
    const QByteArray url = "file:" + info.path.toUtf8();
    const int opened = avformat_open_input(&fmt, url.constData(), forced, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context on failure.
        return opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) || opened == AVERROR(EIO)
            ? OpenResult::CannotRead
            : OpenResult::NotAccepted;
    }
    if (readStreamInfo && avformat_find_stream_info(fmt, nullptr) < 0) {
        avformat_close_input(&fmt);
        return OpenResult::NotAccepted;
    }
    *ctx = fmt;
    return OpenResult::Opened;
}

} // namespace cv::audio
