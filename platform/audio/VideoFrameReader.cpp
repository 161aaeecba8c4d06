/*
 * Opens a local movie, decodes its best video stream with FFmpeg and hands out the picture that
 * shows at a requested time. Open fills a Decoder completely before storing it, so the reader
 * counts as open only after every step has worked. FrameAt drives the rest: it seeks when it must,
 * lets DecodeNext fill a look-ahead frame and moves that into the current slot until the
 * look-ahead lies past the requested time. The last converted picture is kept and returned again
 * while the current frame stays the same.
 */
#include "VideoFrameReader.h"

#include "FfmpegInput.h"
#include "FileSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace cv {

// The two AVFrames are allocated once and reused; haveCurrent and haveNext tell whether they hold
// a decoded frame.
struct VideoFrameReader::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr; // the frame shown now
    AVFrame* next = nullptr; // the one decoded after it
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0;
    double startSeconds = 0;
    // Stands when the stream names no usable frame rate: 0.04 s is 25 frames a second.
    double frameSeconds = 0.04;
    bool haveCurrent = false;
    bool haveNext = false;
    // Set when reading has ended and the codec was told so; stays set until Seek flushes the
    // codec.
    bool drained = false;
    double currentTime = -1;
    QImage picture;
    double pictureTime = -1;

    // These FFmpeg calls accept null, so a Decoder dropped halfway through Open is released
    // correctly too.
    ~Decoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&current);
        av_frame_free(&next);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }

    // Seconds from the start of the stream. A frame without a timestamp is placed one frame after
    // the current one: 2.0 s and 0.04 s give 2.04 s.
    double TimeOf(const AVFrame* frame) const
    {
        const qint64 pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return currentTime + frameSeconds;
        return double(pts) * timeBase - startSeconds;
    }

    // Decodes the frame after the last one into `next`.
    bool DecodeNext()
    {
        for (;;) {
            const int got = avcodec_receive_frame(codec, next);
            if (got == 0)
                return true;
            // EAGAIN asks for more input; after draining, or with another code, there is no
            // further frame to get.
            if (got != AVERROR(EAGAIN) || drained)
                return false;
            const int read = av_read_frame(fmt, packet);
            if (read < 0) {
                // A read error and the end of the file are treated alike. The null packet makes
                // the codec give out the frames it still holds back for reordering, so the loop
                // goes on to collect them.
                drained = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    // Adding startSeconds undoes what TimeOf subtracts. The backward seek lands on a key frame at
    // or before the target, from which FrameAt decodes forward. The flush drops frames from the
    // old place and lets a drained codec take packets again.
    void Seek(double seconds)
    {
        const qint64 target = qint64((std::max(seconds, 0.0) + startSeconds) / timeBase);
        // When the stream cannot be sought by time, reading starts over from the first byte.
        if (av_seek_frame(fmt, stream, target, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE);
        avcodec_flush_buffers(codec);
        drained = false;
        haveCurrent = false;
        haveNext = false;
        currentTime = -1;
    }

    QImage Convert(const AVFrame* frame)
    {
        // Reuses the scaler while size and format stay the same; the result may be a new context,
        // so it must replace the old pointer.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
            frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return QImage();
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return image;
    }
};

VideoFrameReader::VideoFrameReader() = default;
VideoFrameReader::~VideoFrameReader() = default;

// The earlier movie is dropped first, so a failed Open leaves the reader closed.
bool VideoFrameReader::Open(const QString& path)
{
    m_d.reset();
    auto d = std::make_unique<Decoder>();
    const QString resolved = fs::ResolvePath(path);
    if (resolved.isEmpty()
        || audio::OpenLocalInput(resolved, audio::kMovieDemuxers, &d->fmt) != audio::OpenResult::Opened)
        return false;
    const AVCodec* decoder = nullptr;
    d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d->stream < 0 || !decoder)
        return false;
    const AVStream* s = d->fmt->streams[d->stream];
    d->codec = avcodec_alloc_context3(decoder);
    if (!d->codec || avcodec_parameters_to_context(d->codec, s->codecpar) < 0
        || avcodec_open2(d->codec, decoder, nullptr) < 0)
        return false;
    d->packet = av_packet_alloc();
    d->current = av_frame_alloc();
    d->next = av_frame_alloc();
    if (!d->packet || !d->current || !d->next)
        return false;
    d->timeBase = av_q2d(s->time_base);
    // A stream may begin at a timestamp other than zero; times handed out count from there.
    if (s->start_time != AV_NOPTS_VALUE)
        d->startSeconds = double(s->start_time) * d->timeBase;
    // The average rate is preferred. A rate of 25/1 is inverted to 1/25, giving 0.04 s.
    const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        d->frameSeconds = av_q2d(av_inv_q(rate));
    m_d = std::move(d);
    return true;
}

bool VideoFrameReader::IsOpen() const
{
    return m_d != nullptr;
}

double VideoFrameReader::FrameSeconds() const
{
    return m_d ? m_d->frameSeconds : 0.04;
}

QImage VideoFrameReader::FrameAt(double seconds)
{
    if (!m_d)
        return QImage();
    Decoder& d = *m_d;
    // A quarter of a frame absorbs rounding: at 0.04 s a frame the tolerance is 0.01 s, so a
    // request for 0.995 s already gets the frame at 1.00 s.
    const double epsilon = d.frameSeconds / 4;
    // Up to 2 seconds ahead, decoding on is used instead of a seek.
    if (!d.haveCurrent || seconds < d.currentTime - epsilon || seconds > d.currentTime + 2.0)
        d.Seek(seconds);
    for (;;) {
        if (!d.haveNext) {
            if (!d.DecodeNext())
                break;
            d.haveNext = true;
        }
        const double nextTime = d.TimeOf(d.next);
        // After a seek the first frame is taken even if it is later than asked, so that there is
        // something to show. The look-ahead frame stays in place for the next call.
        if (d.haveCurrent && nextTime > seconds + epsilon)
            break;
        // The target must be emptied before the move, which would otherwise overwrite its buffers
        // without freeing them.
        av_frame_unref(d.current);
        av_frame_move_ref(d.current, d.next);
        d.haveCurrent = true;
        d.haveNext = false;
        d.currentTime = nextTime;
    }
    if (!d.haveCurrent)
        return QImage();
    // Returning the kept QImage also keeps its cacheKey, by which SimulatedPlayControl recognises
    // an unchanged picture.
    if (d.pictureTime != d.currentTime || d.picture.isNull()) {
        d.picture = d.Convert(d.current);
        d.pictureTime = d.currentTime;
    }
    return d.picture;
}

} // namespace cv
