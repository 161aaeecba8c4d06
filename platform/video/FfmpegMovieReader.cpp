/*
 * Reads a movie through FFmpeg and hands out its pictures as RGB images or borrowed YUV 4:2:0
 * planes, and its sound as interleaved 16-bit stereo. Open sets up one video decoder, which is
 * required, and one audio decoder with a resampler, which may be absent. Each read call pulls
 * through Decode, which takes packets from NextPacket, which in turn reads the file and sorts
 * packets into the queues of the two streams. Both streams share one demuxer, one scratch packet
 * and one scratch frame, so a read of either kind disturbs state the other uses. Close returns
 * everything but the last error text to the unopened state.
 */
#include "MovieReader.h"

#include "FfmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>

namespace cv {
namespace {

// ReadSamples delivers at this rate whatever the file holds, and AudioPositionMs counts in it.
// AudioSampleRate and AudioChannels report the file's own figures instead.
constexpr int kOutRate = 44100;

// One decoded stream: its codec and the frames that came out of it. Packets
// of both streams are read from one file; each stream keeps the packets of
// the other waiting in a queue, so pictures and sound can be read at their
// own pace.
struct Stream {
    int index = -1;
    AVCodecContext* codec = nullptr;
    std::deque<AVPacket*> queue;
    // Set once the decoder was told that no more packets come. From then on Decode treats a
    // request for more input as the end.
    bool sentEnd = false;
    // Stays set until Reset. The read methods test it first, so a finished decoder is not asked
    // again.
    bool ended = false;

    ~Stream() { Reset(); }

    // Back to no stream: the waiting packets and the codec freed.
    void Reset()
    {
        // The queue owns its packets: they are clones made by NextPacket, and those not yet taken
        // by Decode are freed here.
        for (AVPacket* p : queue)
            av_packet_free(&p);
        queue.clear();
        avcodec_free_context(&codec);
        index = -1;
        sentEnd = ended = false;
    }
};

class FfmpegMovieReader final : public MovieReader {
public:
    ~FfmpegMovieReader() override { Close(); }

    bool Open(const QString& path) override;
    bool HasAudio() const override { return m_audio.codec != nullptr; }
    int AudioSampleRate() const override { return m_audio.codec ? m_audio.codec->sample_rate : 0; }
    int AudioChannels() const override { return m_audio.codec ? m_audio.codec->ch_layout.nb_channels : 0; }
    double FrameRate() const override { return m_rate; }
    QSize VideoSize() const override
    {
        return m_video.codec ? QSize(m_video.codec->width, m_video.codec->height) : QSize();
    }
    qint64 VideoLengthMs() const override { return m_videoLengthMs; }
    qint64 AudioLengthMs() const override { return m_audioLengthMs; }
    // Counts frames delivered, not time stamps, and rounds to the nearest millisecond: at
    // 30000/1001 frames a second, 100 frames give 3336.67 and so 3337. The division relies on
    // m_rate never being zero, which Open and Close see to.
    qint64 VideoPositionMs() const override { return qint64(double(m_framesRead) * 1000.0 / m_rate + 0.5); }
    // m_samplesRead counts left and right pairs, so 66150 of them are 1500 ms.
    qint64 AudioPositionMs() const override { return m_samplesRead * 1000 / kOutRate; }
    QImage ReadFrame() override;
    bool CanReadYuv() const override { return m_fmt != nullptr; }
    bool ReadFrameYuv(YuvFrame& frame) override;
    SampleArray ReadSamples(int count) override;
    void Close() override;
    QString LastError() const override { return m_error; }

private:
    bool OpenStream(Stream& s, AVMediaType type);
    // Reads packets until s has one; false at the end of the file.
    bool NextPacket(Stream& s, AVPacket** out);
    // The next decoded frame of s; false at its end.
    bool Decode(Stream& s, AVFrame* frame);
    bool Fail(const QString& text)
    {
        m_error = text;
        return false;
    }
    // Makes the resampler take sound of this layout, format and rate.
    bool SetUpResampler(const AVChannelLayout& layout, AVSampleFormat format, int rate);

    AVFormatContext* m_fmt = nullptr;
    Stream m_video, m_audio;
    // Both streams decode into this one frame. Planes lent out by ReadFrameYuv straight from it
    // are therefore lost on the next read of pictures or of sound.
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scale = nullptr;
    // Pictures of another pixel format, taken to YUV 4:2:0 for ReadFrameYuv.
    SwsContext* m_toYuv = nullptr;
    AVFrame* m_yuv = nullptr;
    SwrContext* m_resample = nullptr;
    // What the resampler takes: a frame that differs (a stream may change its
    // channels or rate midway) gets a resampler of its own first.
    int m_resampleChannels = 0, m_resampleRate = 0;
    AVSampleFormat m_resampleFormat = AV_SAMPLE_FMT_NONE;
    // Interleaved left and right values, so its size is twice the number of sample pairs.
    std::vector<qint16> m_pending; // resampled sound not yet handed out
    double m_rate = 25;
    qint64 m_videoLengthMs = 0, m_audioLengthMs = 0;
    qint64 m_framesRead = 0, m_samplesRead = 0;
    // Set when no more sound can be produced. It ends the loop in ReadSamples, while what waits in
    // m_pending is still handed out.
    bool m_resampleFlushed = false;
    QString m_error;
};

qint64 StreamLengthMs(const AVFormatContext* fmt, const AVStream* st)
{
    // The stream's own length comes first, the container's second, and 0 means unknown. The stream
    // counts in its time base: 900000 ticks of 1/90000 s become 10000 ms.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return av_rescale_q(st->duration, st->time_base, AVRational {1, 1000});
    // The container's length is in microseconds, hence the plain division.
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        return fmt->duration / 1000;
    return 0;
}

bool FfmpegMovieReader::OpenStream(Stream& s, AVMediaType type)
{
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(m_fmt, type, -1, -1, &decoder, 0);
    if (index < 0 || !decoder)
        return false;
    AVCodecContext* c = avcodec_alloc_context3(decoder);
    if (!c)
        return false;
    if (type == AVMEDIA_TYPE_VIDEO) {
        // Pictures decode on the cores the process may use; the frames are
        // the same as from one thread.
        c->thread_count = 0;
        // Frame threads make the decoder take several packets before its first picture comes out.
        // The loop in Decode copes with that delay.
        c->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (avcodec_parameters_to_context(c, m_fmt->streams[index]->codecpar) < 0 || avcodec_open2(c, decoder, nullptr) < 0) {
        avcodec_free_context(&c);
        return false;
    }
    // The stream is filled in only after the decoder opened, so a codec that is not null can be
    // used at once, and a failed call leaves s as it was.
    s.index = index;
    s.codec = c;
    return true;
}

bool FfmpegMovieReader::Open(const QString& path)
{
    // A reader can be opened again; whatever the last movie left is freed first.
    Close();
    m_error.clear();
    switch (audio::OpenLocalInput(path, audio::kMovieDemuxers, &m_fmt)) {
    case audio::OpenResult::Opened:
        break;
    case audio::OpenResult::CannotRead:
        return Fail(QStringLiteral("The movie could not be read."));
    case audio::OpenResult::NotAccepted:
        return Fail(QStringLiteral("The file is not a movie that can be read."));
    }
    // Close does not touch m_error, so freeing a half-opened movie and reporting the reason do not
    // get in each other's way.
    if (!OpenStream(m_video, AVMEDIA_TYPE_VIDEO)) {
        Close();
        return Fail(QStringLiteral("The movie has no pictures that can be read."));
    }
    // The result is ignored on purpose: a movie without readable sound still opens, with
    // m_audio.codec null and HasAudio false.
    OpenStream(m_audio, AVMEDIA_TYPE_AUDIO);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_frame || !m_packet) {
        Close();
        return Fail(QStringLiteral("Out of memory."));
    }
    const AVStream* vs = m_fmt->streams[m_video.index];
    AVRational rate = av_guess_frame_rate(m_fmt, const_cast<AVStream*>(vs), nullptr);
    // An unknown rate, or one outside 1 to 240, is taken as 25, so a guess of 1000 frames a second
    // gives 25.
    m_rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    if (m_rate < 1 || m_rate > 240)
        m_rate = 25.0;
    m_videoLengthMs = StreamLengthMs(m_fmt, vs);
    if (m_audio.codec) {
        m_audioLengthMs = StreamLengthMs(m_fmt, m_fmt->streams[m_audio.index]);
        if (!SetUpResampler(m_audio.codec->ch_layout, m_audio.codec->sample_fmt, m_audio.codec->sample_rate)) {
            Close();
            return Fail(QStringLiteral("The movie's sound could not be converted."));
        }
    }
    return true;
}

bool FfmpegMovieReader::SetUpResampler(const AVChannelLayout& layout, AVSampleFormat format, int rate)
{
    swr_free(&m_resample);
    m_resampleChannels = 0;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    AVChannelLayout in;
    // Such a layout tells only how many channels there are, so the usual layout for that number
    // stands in for it.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, layout.nb_channels);
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    const int rc = swr_alloc_set_opts2(&m_resample, &stereo, AV_SAMPLE_FMT_S16, kOutRate, &in, format, rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (rc < 0 || !m_resample || swr_init(m_resample) < 0) {
        swr_free(&m_resample);
        return false;
    }
    // Remembered so that ReadSamples can tell when a decoded frame no longer fits this resampler.
    m_resampleChannels = layout.nb_channels;
    m_resampleFormat = format;
    m_resampleRate = rate;
    return true;
}

bool FfmpegMovieReader::NextPacket(Stream& s, AVPacket** out)
{
    // Reads on until s has a packet. If three video packets come before the next sound packet, a
    // request for sound puts those three in the video queue, where they wait for a later ReadFrame
    // or for Close.
    while (s.queue.empty()) {
        if (av_read_frame(m_fmt, m_packet) < 0)
            return false;
        // Packets of streams other than the two chosen, such as subtitles, have no owner and are
        // dropped.
        Stream* owner = m_packet->stream_index == m_video.index ? &m_video
            : (m_audio.codec && m_packet->stream_index == m_audio.index ? &m_audio : nullptr);
        if (owner)
            owner->queue.push_back(av_packet_clone(m_packet));
        av_packet_unref(m_packet);
    }
    *out = s.queue.front();
    // The packet now belongs to the caller; Decode frees it after sending.
    s.queue.pop_front();
    return true;
}

bool FfmpegMovieReader::Decode(Stream& s, AVFrame* frame)
{
    for (;;) {
        // The decoder is asked for a frame before it is fed, since one packet can yield several
        // frames or none.
        const int got = avcodec_receive_frame(s.codec, frame);
        if (got == 0)
            return true;
        // Only a request for more input keeps the loop going. The decoder's end and a decoding
        // error both end the stream for good.
        if (got != AVERROR(EAGAIN) || s.sentEnd) {
            s.ended = true;
            return false;
        }
        AVPacket* p = nullptr;
        if (!NextPacket(s, &p)) {
            // The null packet makes the decoder give up the frames it still holds, so the last
            // pictures are not lost.
            avcodec_send_packet(s.codec, nullptr);
            s.sentEnd = true;
            continue;
        }
        // The result is not looked at: a packet the decoder refuses is skipped and the loop goes
        // on with the next one.
        avcodec_send_packet(s.codec, p);
        av_packet_free(&p);
    }
}

QImage FfmpegMovieReader::ReadFrame()
{
    if (!m_fmt || m_video.ended || !Decode(m_video, m_frame))
        return {};
    QImage image(m_frame->width, m_frame->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The context is kept from frame to frame and made anew only when the size or pixel format
    // changes midway.
    m_scale = sws_getCachedContext(m_scale, m_frame->width, m_frame->height, AVPixelFormat(m_frame->format),
        m_frame->width, m_frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scale)
        return {};
    uint8_t* dst[1] = {image.bits()};
    const int stride[1] = {int(image.bytesPerLine())};
    sws_scale(m_scale, m_frame->data, m_frame->linesize, 0, m_frame->height, dst, stride);
    av_frame_unref(m_frame);
    ++m_framesRead;
    return image;
}

bool FfmpegMovieReader::ReadFrameYuv(YuvFrame& out)
{
    // The decoder's own frame is lent out; receiving the next one releases it.
    if (!m_fmt || m_video.ended || !Decode(m_video, m_frame))
        return false;
    const AVFrame* source = m_frame;
    if (m_frame->format != AV_PIX_FMT_YUV420P) {
        if (!m_yuv && !(m_yuv = av_frame_alloc()))
            return false;
        // The buffer is kept while the size stays the same, so planes lent from it are overwritten
        // by the next converted picture. A new frame has width 0 and always gets its buffer here.
        if (m_yuv->width != m_frame->width || m_yuv->height != m_frame->height) {
            av_frame_unref(m_yuv);
            m_yuv->format = AV_PIX_FMT_YUV420P;
            m_yuv->width = m_frame->width;
            m_yuv->height = m_frame->height;
            if (av_frame_get_buffer(m_yuv, 0) < 0)
                return false;
        }
        m_toYuv = sws_getCachedContext(m_toYuv, m_frame->width, m_frame->height, AVPixelFormat(m_frame->format),
            m_frame->width, m_frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_toYuv)
            return false;
        sws_scale(m_toYuv, m_frame->data, m_frame->linesize, 0, m_frame->height, m_yuv->data, m_yuv->linesize);
        source = m_yuv;
    }
    // Only pointers are passed on; out owns nothing and must not free the planes.
    out.width = source->width;
    out.height = source->height;
    for (int i = 0; i < 3; ++i) {
        out.planes[i] = source->data[i];
        out.strides[i] = source->linesize[i];
    }
    ++m_framesRead;
    return true;
}

SampleArray FfmpegMovieReader::ReadSamples(int count)
{
    SampleArray out;
    if (!m_fmt || count <= 0 || (!m_resample && m_pending.empty()))
        return out;
    // The count is in sample pairs: 1024 asks for 2048 values. Fewer come back only when the sound
    // runs out.
    const size_t wanted = size_t(count) * 2;
    while (m_pending.size() < wanted && !m_resampleFlushed) {
        const bool have = !m_audio.ended && Decode(m_audio, m_frame);
        if (have
            && (m_frame->ch_layout.nb_channels != m_resampleChannels || m_frame->format != m_resampleFormat
                || m_frame->sample_rate != m_resampleRate)
            && !SetUpResampler(m_frame->ch_layout, AVSampleFormat(m_frame->format), m_frame->sample_rate)) {
            // Sound that cannot be converted ends the movie's sound here.
            av_frame_unref(m_frame);
            // The resampler is gone at this point, so the flag must keep later calls out of this
            // loop.
            m_resampleFlushed = true;
            break;
        }
        const int inSamples = have ? m_frame->nb_samples : 0;
        // An upper bound for this input plus what the resampler holds from before, with a little
        // to spare.
        const int capacity = int(swr_get_out_samples(m_resample, inSamples)) + 32;
        std::vector<qint16> buffer(size_t(capacity) * 2);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(buffer.data())};
        // Without a frame the null input draws out the tail the resampler still holds; that
        // happens once, since the flag is set right after.
        const int converted = have
            ? swr_convert(m_resample, dst, capacity, const_cast<const uint8_t**>(m_frame->extended_data), inSamples)
            : swr_convert(m_resample, dst, capacity, nullptr, 0);
        if (have)
            av_frame_unref(m_frame);
        else
            m_resampleFlushed = true;
        // The result counts sample pairs, so it is doubled for the values.
        if (converted > 0)
            m_pending.insert(m_pending.end(), buffer.begin(), buffer.begin() + converted * 2);
    }
    // With 2000 values wanted and 1500 left at the end, 1500 are returned and the position moves
    // by 750 pairs.
    const size_t take = std::min(wanted, m_pending.size());
    out.reserve(qsizetype(take));
    out.append(QList<qint16>(m_pending.begin(), m_pending.begin() + qsizetype(take)));
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(take));
    m_samplesRead += qint64(take / 2);
    return out;
}

// Can be called at any time and repeatedly, since every free here accepts null. sws_freeContext
// gets the pointer by value, so those two are cleared by hand; the other calls clear theirs.
void FfmpegMovieReader::Close()
{
    sws_freeContext(m_scale);
    m_scale = nullptr;
    sws_freeContext(m_toYuv);
    m_toYuv = nullptr;
    av_frame_free(&m_yuv);
    swr_free(&m_resample);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    m_video.Reset();
    m_audio.Reset();
    avformat_close_input(&m_fmt);
    m_pending.clear();
    m_framesRead = m_samplesRead = 0;
    m_videoLengthMs = m_audioLengthMs = 0;
    m_resampleFlushed = false;
    m_rate = 25;
}

} // namespace

std::unique_ptr<MovieReader> CreateFfmpegMovieReader()
{
    return std::make_unique<FfmpegMovieReader>();
}

} // namespace cv
