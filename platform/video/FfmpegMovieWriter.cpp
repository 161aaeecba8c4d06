/*
 * Encodes pictures and 16-bit stereo sound into an MPEG or AVI file through FFmpeg. The Write
 * methods scale or copy their input on the calling thread and wrap it in a Job, which Submit runs
 * at once or queues for an encoding thread, as the movie's format asks. Do encodes a picture and
 * then feeds only as much sound as the pictures so far cover, which keeps the two interleaved.
 * Create must succeed before anything is written, and only Close evens out the sound, empties the
 * encoders and writes the trailer. The queue, the spare frames and the two thread flags are shared
 * under m_lock, the error text under a lock of its own.
 */
#include "MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace cv {
namespace {

// The sound WriteAudio expects; OpenAudio sets the resampler up from this to what the encoder
// takes.
constexpr int kInRate = 44100;
constexpr int kInChannels = 2;

QString AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return QString::fromUtf8(text);
}

// The names are libavformat's own short names. The return after the switch serves values outside
// the enumeration.
const char* MuxerOf(MovieKind kind)
{
    switch (kind) {
    case MovieKind::VideoCd:
        return "vcd";
    case MovieKind::SuperVideoCd:
        return "svcd";
    case MovieKind::Dvd:
        return "dvd";
    case MovieKind::LargeMpeg:
        return "vob";
    case MovieKind::Avi:
        return "avi";
    }
    return "avi";
}

class FfmpegMovieWriter final : public MovieWriter {
public:
    // Frees without finishing: a movie that was not closed gets no trailer.
    ~FfmpegMovieWriter() override { Release(); }

    QStringList VideoEncoders() const override
    {
        QStringList names;
        for (const char* name : {"mpeg4", "libxvid"}) {
            // The lookup finds only encoders built into the FFmpeg library in use, so the list may
            // hold both names, one or none.
            const AVCodec* codec = avcodec_find_encoder_by_name(name);
            if (codec && codec->id == AV_CODEC_ID_MPEG4)
                names << QString::fromLatin1(name);
        }
        return names;
    }

    bool Create(const QString& path, const MovieFormat& format) override;
    bool WriteFrame(const QImage& frame) override;
    bool CanWriteYuv() const override { return m_open; }
    bool WriteFrameYuv(const YuvFrame& frame) override;
    bool WriteAudio(const SampleArray& samples) override;
    // Counts what was handed over, not what is encoded. Only the calling side changes the counter,
    // so no lock is needed.
    qint64 AudioTimeMs() const override { return m_givenAudioFrames * 1000 / kInRate; }
    qint64 VideoTimeMs() const override { return FrameStartMs(m_givenFrames, m_format.rateNum, m_format.rateDen); }
    bool Close() override;
    QString VideoEncoderName() const override { return m_videoName; }
    QString AudioEncoderName() const override { return m_audioName; }
    QString LastError() const override
    {
        // The encoding thread may be setting the text at this moment.
        std::lock_guard<std::mutex> lock(m_errorLock);
        return m_error;
    }

private:
    bool Fail(const QString& what, int code = 0)
    {
        std::lock_guard<std::mutex> lock(m_errorLock);
        // With a code, FFmpeg's text for it follows after a colon; with 0 the sentence stands
        // alone.
        m_error = code ? what + QStringLiteral(": ") + AvError(code) : what;
        return false;
    }
    // One piece of work for the encoding side, in the order of the calls.
    struct Job {
        // The job owns the frame until Do puts it among the spare ones. A null picture marks a
        // sound job.
        AVFrame* picture = nullptr; // a frame of the movie's size, or
        std::vector<qint16> samples; // input sound
    };
    // A frame of the movie's size to draw the next picture into.
    AVFrame* TakeFrame();
    // Hands the job to the encoding thread, or does it at once without one.
    bool Submit(Job job);
    // The encoding side of a job; false when it failed.
    bool Do(Job& job);
    void EncoderLoop();
    // Waits for the encoding thread to finish what it was given and ends it.
    void StopEncoder();
    bool OpenVideo();
    bool OpenAudio();
    bool OpenAudioEncoder(const AVCodec* codec);
    bool Drain(AVCodecContext* ctx, AVStream* st);
    bool EncodeVideo(AVFrame* frame);
    bool EncodeAudio(AVFrame* frame);
    // The picture as the next frame, with the sound that goes with it.
    bool EncodePicture(AVFrame* picture);
    // Feeds the pending sound up to the given count of input frames.
    bool PumpAudio(qint64 inputFramesAllowed);
    bool EncodeFifo(bool finish);
    // Input frames of sound that belong to the video written so far.
    qint64 AudioFramesForVideo() const
    {
        // Works from the total, rounded to the nearest, so errors do not add up. At 25 frames a
        // second one picture is 1764 sample pairs. At 30000/1001 one picture is 1471.47 and gives
        // 1471, yet 100 pictures give 147147, not 147100.
        const qint64 num = m_format.rateNum;
        const qint64 scaled = m_videoFrames * kInRate * m_format.rateDen;
        return (scaled * 2 + num) / (2 * num);
    }
    void Release();

    MovieFormat m_format;
    QString m_path, m_error, m_videoName, m_audioName;
    AVFormatContext* m_out = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    SwsContext* m_scale = nullptr;
    SwsContext* m_scaleYuv = nullptr;
    SwrContext* m_resample = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_sound = nullptr;
    AVPacket* m_packet = nullptr;
    // Touched only by the encoding side, and by Close once the thread has ended, so it needs no
    // lock.
    std::vector<qint16> m_pending; // input sound not yet resampled
    qint64 m_audioInFrames = 0; // input frames received
    qint64 m_audioFedFrames = 0; // input frames handed to the resampler
    // Also the time stamp of the next sound frame, since the sound encoder's time base is one
    // sample.
    qint64 m_audioPts = 0; // output samples encoded
    // Pictures encoded, which is the time stamp of the next one. It trails m_givenFrames by the
    // pictures still queued.
    qint64 m_videoFrames = 0;
    // What the caller has handed over so far, for its time figures.
    qint64 m_givenFrames = 0;
    qint64 m_givenAudioFrames = 0;
    std::thread m_encoder;
    // Guards m_jobs, m_spare, m_finishing and m_failed while the encoding thread runs.
    std::mutex m_lock;
    mutable std::mutex m_errorLock;
    // Serves both directions, a full queue that got room and an empty one that got work, so it is
    // signalled with notify_all.
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::vector<AVFrame*> m_spare;
    bool m_finishing = false;
    bool m_failed = false;
    int m_audioFrameSize = 1152;
    bool m_open = false;
    bool m_headerWritten = false;
};

bool FfmpegMovieWriter::Create(const QString& path, const MovieFormat& format)
{
    // Ends an earlier encoding thread before the counters below are reset, as that thread uses
    // them. If a later step fails, the parts made so far stay until the next Create, Close or
    // destruction, and m_open stays false so that writes are refused.
    Release();
    m_error.clear();
    m_format = format;
    m_path = path;
    m_videoFrames = m_audioInFrames = m_audioFedFrames = m_audioPts = 0;
    m_givenFrames = m_givenAudioFrames = 0;
    // StopEncoder leaves m_finishing set; without this a new thread would return as soon as it
    // found the queue empty.
    m_finishing = m_failed = false;
    m_pending.clear();
    if (format.width < 16 || format.height < 16 || format.width > 4096 || format.height > 4096
        || format.rateNum <= 0 || format.rateDen <= 0)
        return Fail(QStringLiteral("The movie's size or frame rate is not one an encoder takes."));
    // This setting holds for the whole process, not just for this movie.
    av_log_set_level(AV_LOG_ERROR);
    const QByteArray file = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&m_out, nullptr, MuxerOf(format.kind), file.constData()) < 0 || !m_out)
        return Fail(QStringLiteral("The movie container is not available."));
    m_packet = av_packet_alloc();
    m_picture = av_frame_alloc();
    m_sound = av_frame_alloc();
    if (!m_packet || !m_picture || !m_sound)
        return Fail(QStringLiteral("Out of memory."));
    // Both streams must exist with their parameters before the header is written. The video is
    // stream 0, the sound stream 1.
    if (!OpenVideo() || !OpenAudio())
        return false;

    AVDictionary* options = nullptr;
    // The multiplexing of the disc formats, as their standards ask.
    m_out->max_delay = int(0.7 * AV_TIME_BASE);
    switch (format.kind) {
    case MovieKind::VideoCd:
        av_dict_set(&options, "packetsize", "2324", 0);
        av_dict_set(&options, "muxrate", "1411200", 0);
        av_dict_set(&options, "preload", "440000", 0);
        break;
    case MovieKind::SuperVideoCd:
        av_dict_set(&options, "packetsize", "2324", 0);
        break;
    case MovieKind::Dvd:
        av_dict_set(&options, "packetsize", "2048", 0);
        av_dict_set(&options, "muxrate", "10080000", 0);
        break;
    default:
        break;
    }
    int rc = avio_open(&m_out->pb, file.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        av_dict_free(&options);
        return Fail(QStringLiteral("The movie file could not be created"), rc);
    }
    // The muxer takes the options it knows and leaves the others in the dictionary, which is why
    // it is freed afterwards in either case.
    rc = avformat_write_header(m_out, &options);
    av_dict_free(&options);
    if (rc < 0)
        return Fail(QStringLiteral("The movie's header could not be written"), rc);
    m_headerWritten = true;
    m_open = true;
    // Started last, when everything the thread uses is in place.
    if (format.encodeBehind)
        m_encoder = std::thread([this] { EncoderLoop(); });
    return true;
}

AVFrame* FfmpegMovieWriter::TakeFrame()
{
    AVFrame* frame = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_spare.empty()) {
            // Under the lock because Do returns frames from the encoding thread.
            frame = m_spare.back();
            m_spare.pop_back();
        }
    }
    if (!frame && !(frame = av_frame_alloc()))
        return nullptr;
    // The encoder may still hold the last picture drawn in it.
    if (!frame->buf[0] || !av_frame_is_writable(frame)) {
        // The encoder keeps its own reference to the old buffer, so letting go of it here does not
        // spoil a picture still being encoded. The call also resets the size and format, which
        // must be set again.
        av_frame_unref(frame);
        frame->format = m_video->pix_fmt;
        frame->width = m_video->width;
        frame->height = m_video->height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            av_frame_free(&frame);
            return nullptr;
        }
    }
    return frame;
}

// Takes over the job, its picture included, whether it succeeds or not.
bool FfmpegMovieWriter::Submit(Job job)
{
    if (!m_encoder.joinable())
        return Do(job);
    // The limit of four counts sound jobs as well as pictures. A caller that is faster than the
    // encoder is held here until a job is taken out or encoding fails.
    std::unique_lock<std::mutex> lock(m_lock);
    // A few frames ahead at most: enough to keep both sides busy.
    m_changed.wait(lock, [this] { return m_failed || m_jobs.size() < 4; });
    // The job never reaches the queue, so its picture is freed here. The reason was already stored
    // by the encoding side.
    if (m_failed) {
        lock.unlock();
        if (job.picture)
            av_frame_free(&job.picture);
        return false;
    }
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

bool FfmpegMovieWriter::Do(Job& job)
{
    bool ok = true;
    if (job.picture) {
        // The encoder's time base is one frame, so the running number is the time stamp.
        job.picture->pts = m_videoFrames;
        ok = EncodeVideo(job.picture);
        if (ok) {
            // The picture is counted before the sound is fed, so that the sound lasting as long as
            // it is allowed through.
            ++m_videoFrames;
            ok = PumpAudio(AudioFramesForVideo());
        }
        // The frame goes back even after a failure. Clearing the job's pointer keeps EncoderLoop
        // from freeing it as well.
        std::lock_guard<std::mutex> lock(m_lock);
        m_spare.push_back(job.picture);
        job.picture = nullptr;
    } else {
        const qint64 frames = qint64(job.samples.size()) / kInChannels;
        m_pending.insert(m_pending.end(), job.samples.begin(), job.samples.begin() + frames * kInChannels);
        m_audioInFrames += frames;
        // Sound that runs ahead of the pictures waits in m_pending; sound that comes late for
        // pictures already encoded goes through at once.
        ok = PumpAudio(AudioFramesForVideo());
    }
    return ok;
}

void FfmpegMovieWriter::EncoderLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [this] { return m_finishing || !m_jobs.empty(); });
            // The end is reached only with an empty queue, so jobs queued before m_finishing was
            // set are still worked off.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // A place in the queue is free, so a waiting Submit can go on while this job is encoded.
        m_changed.notify_all();
        bool failed = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            failed = m_failed;
        }
        // After a failure the rest is only let go.
        const bool ok = failed ? false : Do(job);
        // Do has taken the picture out of any job it ran, so this frees those passed over after a
        // failure.
        if (job.picture)
            av_frame_free(&job.picture);
        if (!ok && !failed) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_failed = true;
            }
            // Wakes a Submit waiting for room, which then sees the failure and returns false.
            m_changed.notify_all();
        }
    }
}

void FfmpegMovieWriter::StopEncoder()
{
    // Nothing to do without a thread or after an earlier call, so Close and Release may both come
    // through here.
    if (!m_encoder.joinable())
        return;
    {
        // Set under the lock, so the thread cannot miss the signal between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_lock);
        m_finishing = true;
    }
    m_changed.notify_all();
    m_encoder.join();
}

bool FfmpegMovieWriter::OpenVideo()
{
    const MovieFormat& f = m_format;
    const AVCodec* codec = nullptr;
    // MPEG-1 for VideoCd, the encoder named in the format for Avi, and MPEG-2 for the other kinds.
    if (f.kind == MovieKind::VideoCd)
        codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    else if (f.kind == MovieKind::Avi)
        codec = avcodec_find_encoder_by_name(f.aviVideoEncoder.toLatin1().constData());
    else
        codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    // The encoder for Avi is looked up by name, and a name can belong to a sound encoder.
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        return Fail(QStringLiteral("The video encoder is not available."));
    m_videoStream = avformat_new_stream(m_out, nullptr);
    m_video = avcodec_alloc_context3(codec);
    if (!m_videoStream || !m_video)
        return Fail(QStringLiteral("Out of memory."));
    AVCodecContext* c = m_video;
    c->width = f.width;
    c->height = f.height;
    // The inverse of the frame rate: 30000/1001 frames a second give a unit of 1001/30000 s, so
    // time stamps simply count frames.
    c->time_base = AVRational {f.rateDen, f.rateNum};
    c->framerate = AVRational {f.rateNum, f.rateDen};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->bit_rate = qint64(f.videoKbps) * 1000;
    // Only exactly 25/1 counts. A group of 15 pictures at that rate and one of 18 at 30000/1001
    // both last about 0.6 s.
    const bool pal = f.rateNum == 25 && f.rateDen == 1;
    // Rate control, GOP and buffer as the disc standards set them.
    switch (f.kind) {
    case MovieKind::VideoCd:
        c->gop_size = pal ? 15 : 18;
        // With the upper and lower limits equal to the target, the rate is constant.
        c->rc_max_rate = c->bit_rate;
        c->rc_min_rate = c->bit_rate;
        // The buffer size is in bits: 40 KiB are 327680.
        c->rc_buffer_size = 40 * 1024 * 8;
        break;
    case MovieKind::SuperVideoCd:
        c->gop_size = pal ? 15 : 18;
        c->rc_max_rate = 2516000;
        c->rc_min_rate = 0;
        c->rc_buffer_size = 224 * 1024 * 8;
        // An option of the MPEG-2 encoder itself, so it is set on its private data and before the
        // encoder is opened.
        av_opt_set_int(c->priv_data, "scan_offset", 1, 0);
        break;
    case MovieKind::Dvd:
    case MovieKind::LargeMpeg:
        c->gop_size = pal ? 15 : 18;
        c->rc_max_rate = 9000000;
        c->rc_min_rate = 0;
        c->rc_buffer_size = 224 * 1024 * 8;
        break;
    case MovieKind::Avi:
        c->gop_size = 30;
        break;
    }
    // The pixel shape follows from 4 x height to 3 x width: 720 x 576 gives 2304:2160, reduced to
    // 16:15.
    if (f.ShownAtFourByThree()) {
        // Shown at 4:3 whatever the frame's pixel count.
        av_reduce(&c->sample_aspect_ratio.num, &c->sample_aspect_ratio.den, 4LL * f.height, 3LL * f.width, 255);
    } else {
        c->sample_aspect_ratio = AVRational {1, 1};
    }
    m_videoStream->sample_aspect_ratio = c->sample_aspect_ratio;
    // Slices across the cores the process may use, never more than the
    // picture has macroblock rows.
    int threads = f.threads > 0 ? f.threads : AvailableCores();
    // A height of 240 has 15 macroblock rows and allows 15 threads; 576 has 36 rows and is held to
    // 16.
    threads = std::clamp(threads, 1, std::min(16, (f.height + 15) / 16));
    c->thread_count = threads;
    c->thread_type = FF_THREAD_SLICE;
    // Such containers store the codec's headers once for the stream instead of in the pictures.
    // The flag has no effect once the encoder is open.
    if (m_out->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0)
        return Fail(QStringLiteral("The video encoder refused the movie's settings"), rc);
    // Done after opening, because the encoder fills in part of its parameters then.
    rc = avcodec_parameters_from_context(m_videoStream->codecpar, c);
    if (rc < 0)
        return Fail(QStringLiteral("The video stream could not be set up"), rc);
    // Only a proposal: writing the header may choose another time base, which is why Drain
    // rescales each packet.
    m_videoStream->time_base = c->time_base;
    m_videoStream->avg_frame_rate = c->framerate;
    m_videoName = QString::fromLatin1(codec->name);
    m_picture->format = c->pix_fmt;
    m_picture->width = c->width;
    m_picture->height = c->height;
    rc = av_frame_get_buffer(m_picture, 0);
    if (rc < 0)
        return Fail(QStringLiteral("Out of memory"), rc);
    // The first frame to draw in.
    m_spare.push_back(m_picture);
    // The frame now belongs to m_spare; a pointer kept here would make Release free it twice.
    m_picture = nullptr;
    m_scale = sws_getContext(f.width, f.height, AV_PIX_FMT_RGB32, f.width, f.height, AV_PIX_FMT_YUV420P,
        SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scale)
        return Fail(QStringLiteral("The picture converter could not be set up."));
    return true;
}

bool FfmpegMovieWriter::OpenAudioEncoder(const AVCodec* codec)
{
    // OpenAudio may come a second time after a refused encoder, whose context is dropped here.
    avcodec_free_context(&m_audio);
    m_audio = avcodec_alloc_context3(codec);
    if (!m_audio)
        return false;
    AVCodecContext* c = m_audio;
    c->sample_rate = m_format.audioRate;
    av_channel_layout_default(&c->ch_layout, 2);
    // Takes the first sample format the encoder lists, packed or planar; the resampler is set up
    // later to deliver just that.
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // The bit rate of PCM follows from its sample rate and channels, so none is set.
    if (codec->id != AV_CODEC_ID_PCM_S16LE)
        c->bit_rate = qint64(m_format.audioKbps) * 1000;
    // One unit is one sample, so m_audioPts can serve as the time stamp directly.
    c->time_base = AVRational {1, c->sample_rate};
    if (m_out->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return avcodec_open2(c, codec, nullptr) >= 0;
}

bool FfmpegMovieWriter::OpenAudio()
{
    const AVCodec* codec = nullptr;
    bool opened = false;
    if (m_format.kind == MovieKind::Avi) {
        codec = avcodec_find_encoder_by_name(m_format.aviAudioEncoder.toLatin1().constData());
        opened = codec && codec->type == AVMEDIA_TYPE_AUDIO && OpenAudioEncoder(codec);
        if (!opened) {
            // The preferred encoder is missing or refused: plain PCM.
            codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
            opened = codec && OpenAudioEncoder(codec);
        }
    } else {
        codec = avcodec_find_encoder(m_format.ac3Audio ? AV_CODEC_ID_AC3 : AV_CODEC_ID_MP2);
        opened = codec && OpenAudioEncoder(codec);
    }
    if (!opened)
        return Fail(QStringLiteral("The sound encoder is not available."));
    // The stream is added only once an encoder is open, so a fallback to PCM leaves no unused
    // stream in the file.
    m_audioStream = avformat_new_stream(m_out, nullptr);
    if (!m_audioStream)
        return Fail(QStringLiteral("Out of memory."));
    int rc = avcodec_parameters_from_context(m_audioStream->codecpar, m_audio);
    if (rc < 0)
        return Fail(QStringLiteral("The sound stream could not be set up"), rc);
    m_audioStream->time_base = m_audio->time_base;
    m_audioName = QString::fromLatin1(codec->name);
    // PCM has no fixed frame size and reports 0; it is then encoded in pieces of 1024 samples.
    m_audioFrameSize = m_audio->frame_size > 0 ? m_audio->frame_size : 1024;

    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, kInChannels);
    rc = swr_alloc_set_opts2(&m_resample, &m_audio->ch_layout, m_audio->sample_fmt, m_audio->sample_rate, &stereo,
        AV_SAMPLE_FMT_S16, kInRate, 0, nullptr);
    if (rc < 0 || !m_resample || swr_init(m_resample) < 0)
        return Fail(QStringLiteral("The sound converter could not be set up."));
    // Room for four frames to begin with; the buffer grows by itself when more is written.
    m_fifo = av_audio_fifo_alloc(m_audio->sample_fmt, m_audio->ch_layout.nb_channels, m_audioFrameSize * 4);
    if (!m_fifo)
        return Fail(QStringLiteral("Out of memory."));
    return true;
}

bool FfmpegMovieWriter::Drain(AVCodecContext* ctx, AVStream* st)
{
    for (;;) {
        const int rc = avcodec_receive_packet(ctx, m_packet);
        // Wanting more input and having reached the end are both normal ways to run out of
        // packets.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return Fail(QStringLiteral("Encoding failed"), rc);
        // From the encoder's units to the stream's: frame 3 at 1/25 s becomes 10800 at 1/90000 s.
        av_packet_rescale_ts(m_packet, ctx->time_base, st->time_base);
        m_packet->stream_index = st->index;
        // The muxer takes over the packet's contents and orders the two streams by time, so
        // m_packet comes back empty for the next round.
        const int written = av_interleaved_write_frame(m_out, m_packet);
        if (written < 0)
            return Fail(QStringLiteral("The movie file could not be written"), written);
    }
}

bool FfmpegMovieWriter::EncodeVideo(AVFrame* frame)
{
    // A null frame tells the encoder to give out what it still holds. As every send is followed by
    // a full Drain, the encoder has room for the next frame.
    const int rc = avcodec_send_frame(m_video, frame);
    if (rc < 0 && rc != AVERROR_EOF)
        return Fail(QStringLiteral("Encoding a frame failed"), rc);
    return Drain(m_video, m_videoStream);
}

bool FfmpegMovieWriter::EncodeAudio(AVFrame* frame)
{
    const int rc = avcodec_send_frame(m_audio, frame);
    if (rc < 0 && rc != AVERROR_EOF)
        return Fail(QStringLiteral("Encoding the sound failed"), rc);
    return Drain(m_audio, m_audioStream);
}

bool FfmpegMovieWriter::WriteFrame(const QImage& frame)
{
    if (!m_open)
        return Fail(QStringLiteral("No movie file is open."));
    QImage image = frame;
    // Both formats lay out their 32-bit pixels alike, so ARGB32 needs no conversion first; its
    // alpha is left unused.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // A null picture passed in by the caller ends here too.
    if (image.isNull())
        return Fail(QStringLiteral("Out of memory."));
    // A frame of another size (a slide composed at the display size of a
    // disc format) is scaled to the movie's in the same pass as the colour
    // conversion.
    m_scale = sws_getCachedContext(m_scale, image.width(), image.height(), AV_PIX_FMT_RGB32, m_format.width,
        m_format.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scale)
        return Fail(QStringLiteral("The picture converter could not be set up."));
    // Taken only after the steps above that can fail, since from here on the frame must be passed
    // to EncodePicture or it would leak.
    AVFrame* picture = TakeFrame();
    if (!picture)
        return Fail(QStringLiteral("Out of memory."));
    const uint8_t* src[1] = {image.constBits()};
    const int stride[1] = {int(image.bytesPerLine())};
    sws_scale(m_scale, src, stride, 0, image.height(), picture->data, picture->linesize);
    return EncodePicture(picture);
}

bool FfmpegMovieWriter::WriteFrameYuv(const YuvFrame& frame)
{
    if (!m_open)
        return Fail(QStringLiteral("No movie file is open."));
    if (frame.width < 2 || frame.height < 2 || !frame.planes[0] || !frame.planes[1] || !frame.planes[2])
        return Fail(QStringLiteral("The frame holds no picture."));
    // Scaled, as the encoder's YUV already, in one pass.
    m_scaleYuv = sws_getCachedContext(m_scaleYuv, frame.width, frame.height, AV_PIX_FMT_YUV420P, m_format.width,
        m_format.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaleYuv)
        return Fail(QStringLiteral("The picture converter could not be set up."));
    AVFrame* picture = TakeFrame();
    if (!picture)
        return Fail(QStringLiteral("Out of memory."));
    // The picture is copied before the call returns, so borrowed planes need to last only this
    // long.
    sws_scale(m_scaleYuv, frame.planes, frame.strides, 0, frame.height, picture->data, picture->linesize);
    return EncodePicture(picture);
}

bool FfmpegMovieWriter::EncodePicture(AVFrame* picture)
{
    Job job;
    job.picture = picture;
    if (!Submit(std::move(job)))
        return false;
    // Counted once accepted. With the encoding thread running, a failure in this picture shows
    // only in a later write or in Close.
    ++m_givenFrames;
    return true;
}

bool FfmpegMovieWriter::WriteAudio(const SampleArray& samples)
{
    if (!m_open)
        return Fail(QStringLiteral("No movie file is open."));
    const qsizetype frames = samples.size() / kInChannels;
    Job job;
    // A copy, so the caller may change its array at once. An odd last value, half a pair, is left
    // out.
    job.samples.assign(samples.constBegin(), samples.constBegin() + frames * kInChannels);
    if (!Submit(std::move(job)))
        return false;
    m_givenAudioFrames += frames;
    return true;
}

bool FfmpegMovieWriter::PumpAudio(qint64 inputFramesAllowed)
{
    const qint64 available = qint64(m_pending.size()) / kInChannels;
    // If the pictures allow 17640 pairs and 16000 are fed, 1640 of 4096 waiting are taken and 2456
    // stay. A zero or negative allowance feeds nothing.
    const qint64 take = std::min(available, inputFramesAllowed - m_audioFedFrames);
    if (take <= 0)
        return true;
    const int outCapacity = int(swr_get_out_samples(m_resample, int(take)));
    uint8_t** out = nullptr;
    int lineSize = 0;
    // A planar format needs one pointer per channel, so the buffer comes with an array of pointers
    // sized for the encoder's format.
    if (av_samples_alloc_array_and_samples(&out, &lineSize, m_audio->ch_layout.nb_channels, std::max(outCapacity, 1),
            m_audio->sample_fmt, 0)
        < 0)
        return Fail(QStringLiteral("Out of memory."));
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(m_pending.data())};
    const int converted = swr_convert(m_resample, out, outCapacity, in, int(take));
    bool ok = converted >= 0;
    if (ok && converted > 0)
        ok = av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(out), converted) == converted;
    // The samples are one block that starts at the first pointer; it goes first, then the array of
    // pointers.
    av_freep(&out[0]);
    av_freep(&out);
    if (!ok)
        return Fail(QStringLiteral("Converting the sound failed."));
    m_pending.erase(m_pending.begin(), m_pending.begin() + take * kInChannels);
    m_audioFedFrames += take;
    return EncodeFifo(false);
}

bool FfmpegMovieWriter::EncodeFifo(bool finish)
{
    // Normally only whole frames leave. With frames of 1152, 3000 samples give two and leave 696;
    // finish sends these as a third, which is filled up with 456 samples of silence if the encoder
    // needs full frames.
    while (av_audio_fifo_size(m_fifo) >= m_audioFrameSize || (finish && av_audio_fifo_size(m_fifo) > 0)) {
        const int have = std::min(av_audio_fifo_size(m_fifo), m_audioFrameSize);
        const bool variable = m_audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE
            || m_audio->frame_size == 0;
        // The encoder may still hold the previous sound, so each frame gets a new buffer.
        av_frame_unref(m_sound);
        m_sound->nb_samples = variable ? have : m_audioFrameSize;
        m_sound->format = m_audio->sample_fmt;
        m_sound->sample_rate = m_audio->sample_rate;
        if (av_channel_layout_copy(&m_sound->ch_layout, &m_audio->ch_layout) < 0 || av_frame_get_buffer(m_sound, 0) < 0)
            return Fail(QStringLiteral("Out of memory."));
        // The last frame is padded with silence.
        av_samples_set_silence(m_sound->data, 0, m_sound->nb_samples, m_audio->ch_layout.nb_channels,
            m_audio->sample_fmt);
        if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_sound->data), have) != have)
            return Fail(QStringLiteral("Reading the sound buffer failed."));
        m_sound->pts = m_audioPts;
        m_audioPts += m_sound->nb_samples;
        if (!EncodeAudio(m_sound))
            return false;
    }
    return true;
}

bool FfmpegMovieWriter::Close()
{
    // With no movie open this only clears what a failed Create left, and counts as success.
    if (!m_out || !m_open) {
        Release();
        return true;
    }
    // What was handed over is encoded first; the rest runs here.
    StopEncoder();
    // The thread has ended, so the flag is read without the lock. After a failure the encoders are
    // not emptied, but the file is still finished and closed below.
    bool ok = !m_failed;
    if (ok) {
        // The sound runs exactly as long as the pictures: cut what came
        // beyond them, pad with silence what is missing.
        const qint64 wanted = AudioFramesForVideo();
        const qint64 have = m_audioFedFrames + qint64(m_pending.size()) / kInChannels;
        // 50 pictures at 25 a second need 88200 pairs; with 80000 received, 8200 pairs of zeros
        // are added.
        if (have < wanted)
            m_pending.resize(m_pending.size() + size_t(wanted - have) * kInChannels, 0);
        ok = PumpAudio(wanted);
        if (ok) {
            // What the resampler still holds.
            uint8_t** out = nullptr;
            int lineSize = 0;
            const int capacity = std::max(1, int(swr_get_out_samples(m_resample, 0)));
            if (av_samples_alloc_array_and_samples(&out, &lineSize, m_audio->ch_layout.nb_channels, capacity,
                    m_audio->sample_fmt, 0)
                >= 0) {
                const int flushed = swr_convert(m_resample, out, capacity, nullptr, 0);
                // Keep only what the pictures' length asks for.
                const qint64 target = av_rescale(m_videoFrames, qint64(m_audio->sample_rate) * m_format.rateDen,
                    m_format.rateNum);
                // Counted in output samples: 50 pictures at 25 a second and 48000 Hz make 96000.
                // With 95616 encoded and 370 in the buffer there is room for 14 more, and the rest
                // of the tail is dropped.
                const qint64 room = target - m_audioPts - av_audio_fifo_size(m_fifo);
                const int keep = int(std::clamp<qint64>(room, 0, std::max(flushed, 0)));
                if (keep > 0)
                    av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(out), keep);
                av_freep(&out[0]);
                av_freep(&out);
            }
            ok = EncodeFifo(true);
        }
        // Null frames empty the encoders, which must happen before the trailer. The chain stops at
        // the first failure.
        ok = ok && EncodeVideo(nullptr) && EncodeAudio(nullptr);
    }
    // A trailer may only follow a header that was written. An error found earlier is kept, not
    // replaced by one from here.
    if (m_headerWritten) {
        const int rc = av_write_trailer(m_out);
        if (rc < 0 && ok)
            ok = Fail(QStringLiteral("The movie could not be finished"), rc);
    }
    // Closing writes out what is still buffered, so it can fail on its own. It also clears the
    // pointer, so Release does not close the file again.
    if (m_out->pb) {
        const int rc = avio_closep(&m_out->pb);
        if (rc < 0 && ok)
            ok = Fail(QStringLiteral("The movie file could not be closed"), rc);
    }
    Release();
    return ok;
}

void FfmpegMovieWriter::Release()
{
    // Must come first, because the thread uses everything freed below. It works off its queue
    // before it ends, so this call can take a while.
    StopEncoder();
    for (Job& job : m_jobs)
        av_frame_free(&job.picture);
    m_jobs.clear();
    for (AVFrame*& frame : m_spare)
        av_frame_free(&frame);
    m_spare.clear();
    // Freeing the container's context does not close the file, so that is done beforehand.
    if (m_out && m_out->pb)
        avio_closep(&m_out->pb);
    avformat_free_context(m_out);
    m_out = nullptr;
    // The streams belong to m_out and went with it; the pointers are only cleared.
    m_videoStream = m_audioStream = nullptr;
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    sws_freeContext(m_scale);
    m_scale = nullptr;
    sws_freeContext(m_scaleYuv);
    m_scaleYuv = nullptr;
    swr_free(&m_resample);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    m_fifo = nullptr;
    av_frame_free(&m_picture);
    av_frame_free(&m_sound);
    av_packet_free(&m_packet);
    m_open = false;
    m_headerWritten = false;
}

} // namespace

// The class is local to this source, so this is how other code obtains one.
std::unique_ptr<MovieWriter> CreateFfmpegMovieWriter()
{
    return std::make_unique<FfmpegMovieWriter>();
}

} // namespace cv
