#include "AudioFile.h"

#include "AudioError.h"
#include "FfmpegInput.h"
#include "FileSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace cv {

namespace {

// Our arrays hold at most two channels; more are mixed down.
int ArrayChannelsFor(int sourceChannels)
{
    return std::clamp(sourceChannels, 1, 2);
}

AVChannelLayout DefaultLayout(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    return layout;
}

// No sound is recorded faster than 768 kHz; a header that claims more (a
// damaged or made-up file) would have the resampler build its filter for
// tens of seconds from a few bytes.
bool PlausibleRate(int sampleRate)
{
    return sampleRate > 0 && sampleRate <= 768000;
}

// A resampler from 16-bit interleaved arrays (or any decoded format) to a
// target format; converts whole blocks and gives back what it holds at the end.
struct Resampler {
    SwrContext* swr = nullptr;
    AVSampleFormat outFormat = AV_SAMPLE_FMT_S16;
    int outChannels = 0;
    int outRate = 0;

    ~Resampler() { swr_free(&swr); }

    bool Init(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate, int channelsOut,
        AVSampleFormat formatOut, int rateOut)
    {
        swr_free(&swr);
        AVChannelLayout outLayout = DefaultLayout(channelsOut);
        AVChannelLayout source = inLayout; // the call takes them as non-const
        if (swr_alloc_set_opts2(&swr, &outLayout, formatOut, rateOut, &source, inFormat, inRate, 0, nullptr) < 0)
            return false;
        outFormat = formatOut;
        outChannels = channelsOut;
        outRate = rateOut;
        return swr_init(swr) >= 0;
    }

    // Converts count input samples (nullptr input flushes); the output planes
    // are appended to out (one vector per plane; one for interleaved).
    template<typename T>
    bool Convert(const uint8_t* const* in, int count, std::vector<std::vector<T>>& out)
    {
        const int room = swr_get_out_samples(swr, count);
        if (room < 0)
            return false;
        if (room == 0)
            return true;
        const bool planar = av_sample_fmt_is_planar(outFormat);
        const int planes = planar ? outChannels : 1;
        const int perSample = planar ? 1 : outChannels;
        out.resize(planes);
        std::vector<uint8_t*> pointers(planes);
        std::vector<size_t> before(planes);
        for (int p = 0; p < planes; ++p) {
            before[p] = out[p].size();
            out[p].resize(before[p] + size_t(room) * perSample);
            pointers[p] = reinterpret_cast<uint8_t*>(out[p].data() + before[p]);
        }
        const int made = swr_convert(swr, pointers.data(), room, const_cast<const uint8_t**>(in), count);
        if (made < 0)
            return false;
        for (int p = 0; p < planes; ++p)
            out[p].resize(before[p] + size_t(made) * perSample);
        return true;
    }
};

} // namespace

// --- Reader ----------------------------------------------------------------------

struct AudioFile::Reader {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int rate = 0; // of the arrays handed out
    int channels = 0;
    int sourceRate = 0;
    int sourceChannels = 0;
    qint64 length = 0;
    Resampler resampler;
    bool resamplerReady = false;
    std::vector<std::vector<qint16>> decoded; // one interleaved plane
    size_t taken = 0; // values of decoded already handed out
    bool draining = false;
    bool finished = false;
    qint64 seekTarget = -1; // frames to reach after a seek, by timestamps

    ~Reader()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }

    // deliveryRate and deliveryChannels 0: the file's own rate and channels.
    qint32 Open(const QString& path, int deliveryRate = 0, int deliveryChannels = 0)
    {
        switch (audio::OpenLocalInput(path, audio::kSoundDemuxers, &fmt)) {
        case audio::OpenResult::CannotRead:
            return audio::kCannotReadFile;
        case audio::OpenResult::NotAccepted:
            return audio::kNotASound;
        case audio::OpenResult::Opened:
            break;
        }
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream < 0 || !codec)
            return audio::kNotASound;
        dec = avcodec_alloc_context3(codec);
        if (!dec || avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0)
            return audio::kNotASound;
        dec->pkt_timebase = fmt->streams[stream]->time_base;
        if (avcodec_open2(dec, codec, nullptr) < 0 || !PlausibleRate(dec->sample_rate) || dec->ch_layout.nb_channels <= 0)
            return audio::kNotASound;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame)
            return audio::kNotASound;
        sourceRate = dec->sample_rate;
        sourceChannels = dec->ch_layout.nb_channels;
        rate = deliveryRate > 0 ? deliveryRate : sourceRate;
        channels = deliveryChannels > 0 ? ArrayChannelsFor(deliveryChannels) : ArrayChannelsFor(sourceChannels);
        decoded.resize(1);

        const AVStream* st = fmt->streams[stream];
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            length = av_rescale_q(st->duration, st->time_base, AVRational{1, rate});
        else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            length = av_rescale_q(fmt->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, rate});
        else
            length = -1; // counted by the caller
        return 0;
    }

    qint64 FrameStart(const AVFrame* f) const
    {
        const qint64 ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            return -1;
        const AVStream* st = fmt->streams[stream];
        const qint64 start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        return av_rescale_q(ts - start, st->time_base, AVRational{1, rate});
    }

    bool Append(AVFrame* f)
    {
        if (!resamplerReady) {
            if (!PlausibleRate(f->sample_rate))
                return false;
            AVChannelLayout inLayout = f->ch_layout;
            if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC)
                inLayout = DefaultLayout(inLayout.nb_channels);
            if (!resampler.Init(inLayout, AVSampleFormat(f->format), f->sample_rate, channels, AV_SAMPLE_FMT_S16, rate))
                return false;
            resamplerReady = true;
        }
        const size_t before = decoded[0].size();
        if (!resampler.Convert(f->extended_data, f->nb_samples, decoded))
            return false;
        if (seekTarget >= 0) {
            // Drop what lies before the position asked for.
            const qint64 start = FrameStart(f);
            if (start >= 0 && start < seekTarget) {
                const size_t drop = std::min<size_t>(size_t(seekTarget - start) * channels, decoded[0].size() - before);
                decoded[0].erase(decoded[0].begin() + qsizetype(before), decoded[0].begin() + qsizetype(before + drop));
                if (start + av_rescale(f->nb_samples, rate, f->sample_rate) < seekTarget)
                    return true;
            }
            seekTarget = -1;
        }
        return true;
    }

    // Decodes the next frame into the buffer; false at the end.
    bool DecodeMore()
    {
        if (finished)
            return false;
        for (;;) {
            const int received = avcodec_receive_frame(dec, frame);
            if (received == 0) {
                const bool ok = Append(frame);
                av_frame_unref(frame);
                if (!ok) {
                    finished = true;
                    return false;
                }
                return true;
            }
            if (received != AVERROR(EAGAIN)) {
                // The end, or a decoder that cannot go on: what it gave stands.
                if (resamplerReady)
                    resampler.Convert<qint16>(nullptr, 0, decoded);
                finished = true;
                return false;
            }
            if (draining) {
                finished = true;
                return false;
            }
            const int read = av_read_frame(fmt, packet);
            if (read < 0) {
                avcodec_send_packet(dec, nullptr);
                draining = true;
                continue;
            }
            if (packet->stream_index == stream) {
                // A damaged packet is skipped; the rest of the sound still plays.
                avcodec_send_packet(dec, packet);
            }
            av_packet_unref(packet);
        }
    }

    SampleArray Read(qint64 count)
    {
        SampleArray out;
        if (count <= 0)
            return out;
        const size_t wanted = size_t(count) * channels;
        while (decoded[0].size() - taken < wanted && DecodeMore()) {
        }
        const size_t n = std::min(wanted, decoded[0].size() - taken);
        out.resize(qsizetype(n));
        std::copy_n(decoded[0].begin() + qsizetype(taken), n, out.begin());
        taken += n;
        if (taken > (1u << 20)) {
            decoded[0].erase(decoded[0].begin(), decoded[0].begin() + qsizetype(taken));
            taken = 0;
        }
        return out;
    }

    void ResetBuffers()
    {
        decoded[0].clear();
        taken = 0;
        draining = false;
        finished = false;
        resamplerReady = false;
    }

    bool Seek(qint64 position)
    {
        const AVStream* st = fmt->streams[stream];
        const qint64 start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        const qint64 ts = start + av_rescale_q(position, AVRational{1, rate}, st->time_base);
        if (av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        avcodec_flush_buffers(dec);
        ResetBuffers();
        seekTarget = position;
        return true;
    }

    // Skips by decoding, for formats that cannot seek.
    void Skip(qint64 frames)
    {
        while (frames > 0) {
            const qint64 step = std::min<qint64>(frames, 65536);
            const SampleArray block = Read(step);
            if (block.isEmpty())
                break;
            frames -= block.size() / channels;
        }
    }
};

// --- Writer ----------------------------------------------------------------------

struct AudioFile::Writer {
    bool ogg = false;
    int rate = 0;
    int channels = 0;
    int arrayRate = 0;
    int arrayChannels = 0;
    bool failed = false;
    Resampler resampler;
    bool direct = false; // arrays already in the file's format

    // PCM WAV
    QFile wav;
    qint64 dataBytes = 0;

    // Ogg Vorbis
    AVFormatContext* out = nullptr;
    AVCodecContext* enc = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    qint64 pts = 0;
    // The encoder's input planes of one block, kept for the next.
    std::vector<std::vector<float>> planes;
    std::vector<void*> planePointers;

    ~Writer()
    {
        av_audio_fifo_free(fifo);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&enc);
        if (out) {
            if (out->pb)
                avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    static QByteArray WavHeader(int rate, int channels, qint64 dataBytes)
    {
        QByteArray h(44, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
        auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
        memcpy(h.data(), "RIFF", 4);
        put32(4, quint32(36 + dataBytes));
        memcpy(h.data() + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1); // PCM
        put16(22, quint16(channels));
        put32(24, quint32(rate));
        put32(28, quint32(rate * channels * 2));
        put16(32, quint16(channels * 2));
        put16(34, 16);
        memcpy(h.data() + 36, "data", 4);
        put32(40, quint32(dataBytes));
        return h;
    }

    bool InitResampler()
    {
        direct = !ogg && arrayRate == rate && arrayChannels == channels;
        if (direct)
            return true;
        return resampler.Init(DefaultLayout(arrayChannels), AV_SAMPLE_FMT_S16, arrayRate, channels,
            ogg ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16, rate);
    }

    bool CreateWav(const QString& path)
    {
        wav.setFileName(path);
        if (!wav.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return wav.write(WavHeader(rate, channels, 0)) == 44;
    }

    bool CreateOgg(const QString& path, int nominalKbps, int minKbps, int maxKbps)
    {
        if (avformat_alloc_output_context2(&out, nullptr, "ogg", nullptr) < 0 || !out)
            return false;
        const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
        if (!codec)
            return false;
        AVStream* st = avformat_new_stream(out, nullptr);
        enc = avcodec_alloc_context3(codec);
        if (!st || !enc)
            return false;
        enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        enc->sample_rate = rate;
        enc->ch_layout = DefaultLayout(channels);
        enc->time_base = AVRational{1, rate};
        if (nominalKbps > 0) {
            enc->bit_rate = qint64(nominalKbps) * 1000;
            enc->rc_min_rate = qint64(minKbps) * 1000;
            enc->rc_max_rate = qint64(maxKbps) * 1000;
        } else {
            // libvorbis' quality scale is global_quality / FF_QP2LAMBDA / 10.
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            enc->global_quality = 5 * FF_QP2LAMBDA;
        }
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(enc, codec, nullptr) < 0)
            return false;
        if (avcodec_parameters_from_context(st->codecpar, enc) < 0)
            return false;
        st->time_base = enc->time_base;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const QByteArray url = "file:" + path.toUtf8();
        const int opened = avio_open2(&out->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
            return false;
        if (avformat_write_header(out, nullptr) < 0)
            return false;
        fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, rate);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        return fifo && frame && packet;
    }

    bool DrainPackets()
    {
        for (;;) {
            const int r = avcodec_receive_packet(enc, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            av_packet_rescale_ts(packet, enc->time_base, out->streams[0]->time_base);
            packet->stream_index = 0;
            const int written = av_interleaved_write_frame(out, packet);
            av_packet_unref(packet);
            if (written < 0)
                return false;
        }
    }

    bool EncodeFrames(bool last)
    {
        const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
        while (av_audio_fifo_size(fifo) >= frameSize || (last && av_audio_fifo_size(fifo) > 0)) {
            const int n = std::min(frameSize, av_audio_fifo_size(fifo));
            // The encoder takes small frames (64 samples for Vorbis): one
            // buffer serves them all instead of one allocation each.
            if (!frame->buf[0] || frame->nb_samples != n) {
                av_frame_unref(frame);
                frame->nb_samples = n;
                frame->format = enc->sample_fmt;
                frame->sample_rate = rate;
                if (av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0)
                    return false;
            } else if (av_frame_make_writable(frame) < 0) {
                return false;
            }
            if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), n) != n)
                return false;
            frame->pts = pts;
            pts += n;
            if (avcodec_send_frame(enc, frame) < 0 || !DrainPackets())
                return false;
        }
        return true;
    }

    bool Write(const SampleArray& samples)
    {
        const int count = int(samples.size() / arrayChannels);
        const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples.constData())};
        return Feed(count ? in : nullptr, count);
    }

    // count input frames, or nullptr to flush the resampler.
    bool Feed(const uint8_t* const* in, int count)
    {
        if (ogg) {
            for (std::vector<float>& plane : planes)
                plane.clear();
            if (!resampler.Convert(in, count, planes))
                return false;
            if (planes.empty() || planes[0].empty())
                return true;
            planePointers.resize(planes.size());
            for (size_t p = 0; p < planes.size(); ++p)
                planePointers[p] = planes[p].data();
            const int n = int(planes[0].size());
            if (av_audio_fifo_write(fifo, planePointers.data(), n) != n)
                return false;
            return EncodeFrames(false);
        }
        if (direct) {
            if (!in)
                return true;
            const qint64 bytes = qint64(count) * channels * 2;
            if (wav.write(reinterpret_cast<const char*>(in[0]), bytes) != bytes)
                return false;
            dataBytes += bytes;
            return true;
        }
        std::vector<std::vector<qint16>> converted;
        if (!resampler.Convert(in, count, converted))
            return false;
        if (converted.empty() || converted[0].empty())
            return true;
        const qint64 bytes = qint64(converted[0].size()) * 2;
        if (wav.write(reinterpret_cast<const char*>(converted[0].data()), bytes) != bytes)
            return false;
        dataBytes += bytes;
        return true;
    }

    bool Finish()
    {
        bool ok = !failed && Feed(nullptr, 0);
        if (ogg) {
            ok = ok && EncodeFrames(true);
            if (ok)
                ok = avcodec_send_frame(enc, nullptr) >= 0 && DrainPackets();
            if (ok)
                ok = av_write_trailer(out) >= 0;
            if (out && out->pb) {
                ok = ok && out->pb->error == 0;
                avio_closep(&out->pb);
            }
            return ok;
        }
        if (ok && dataBytes > 0xFFFFFFFFll - 36)
            ok = false; // beyond what a WAV header can say
        if (ok) {
            ok = wav.seek(0) && wav.write(WavHeader(rate, channels, dataBytes)) == 44;
            ok = wav.flush() && ok;
        }
        wav.close();
        return ok && wav.error() == QFileDevice::NoError;
    }
};

// --- AudioFile -------------------------------------------------------------------

AudioFile::AudioFile() = default;

AudioFile::~AudioFile()
{
    CloseFile();
}

bool AudioFile::OpenFile(const QString& path)
{
    CloseFile();
    auto reader = std::make_unique<Reader>();
    const QString resolved = fs::ResolvePath(path);
    qint32 error = resolved.isEmpty() ? audio::kCannotReadFile
                                      : reader->Open(resolved, m_deliveryRate, m_deliveryChannels);
    if (error == 0 && reader->length < 0) {
        // No length in the file: count it by decoding once.
        qint64 frames = 0;
        for (;;) {
            const SampleArray block = reader->Read(65536);
            if (block.isEmpty())
                break;
            frames += block.size() / reader->channels;
        }
        reader = std::make_unique<Reader>();
        error = reader->Open(resolved, m_deliveryRate, m_deliveryChannels);
        reader->length = frames;
    }
    if (error != 0) {
        m_lastError = error;
        return false;
    }
    m_path = resolved;
    m_arrayRate = reader->rate;
    m_fileRate = reader->sourceRate;
    m_arrayChannels = reader->channels;
    m_fileChannels = reader->sourceChannels;
    m_reader = std::move(reader);
    m_lastError = 0;
    return true;
}

SampleArray AudioFile::readFile(qint64 count)
{
    if (!m_reader) {
        m_lastError = audio::kNotOpen;
        return {};
    }
    m_lastError = 0;
    return m_reader->Read(count);
}

qint64 AudioFile::SeekFile(qint64 position)
{
    if (!m_reader) {
        m_lastError = audio::kNotOpen;
        return 0;
    }
    position = std::clamp<qint64>(position, 0, m_reader->length);
    m_lastError = 0;
    if (m_reader->Seek(position))
        return position;
    // Formats without an index: open again and decode up to the position.
    auto reader = std::make_unique<Reader>();
    if (reader->Open(m_path, m_deliveryRate, m_deliveryChannels) != 0) {
        m_lastError = audio::kCannotReadFile;
        return 0;
    }
    reader->length = m_reader->length;
    m_reader = std::move(reader);
    m_reader->Skip(position);
    return position;
}

void AudioFile::SetFormatPCM(int sampleRate, int channels)
{
    m_formatOgg = false;
    m_formatRate = sampleRate;
    m_formatChannels = channels;
}

void AudioFile::SetFormatOggVorbis(int sampleRate, int channels, int nominalKbps, int minKbps, int maxKbps, bool)
{
    m_formatOgg = true;
    m_formatRate = sampleRate;
    m_formatChannels = channels;
    m_oggNominalKbps = nominalKbps;
    m_oggMinKbps = minKbps;
    m_oggMaxKbps = maxKbps;
}

void AudioFile::SetDeliveryFormat(int sampleRate, int channels)
{
    const bool valid = sampleRate >= 1000 && sampleRate <= 192000 && channels >= 1 && channels <= 2;
    m_deliveryRate = valid ? sampleRate : 0;
    m_deliveryChannels = valid ? channels : 0;
}

void AudioFile::SetArrayFormat(int sampleRate, int channels)
{
    m_arrayFormatSet = true;
    m_arrayRate = sampleRate;
    m_arrayChannels = channels;
}

bool AudioFile::CreateFile(const QString& path)
{
    const bool keepArrayFormat = m_arrayFormatSet;
    const int arrayRate = m_arrayRate;
    const int arrayChannels = m_arrayChannels;
    CloseFile();
    auto writer = std::make_unique<Writer>();
    writer->ogg = m_formatOgg;
    writer->rate = m_formatRate;
    writer->channels = m_formatChannels;
    writer->arrayRate = keepArrayFormat ? arrayRate : m_formatRate;
    writer->arrayChannels = keepArrayFormat ? arrayChannels : m_formatChannels;
    const QString resolved = fs::ResolvePath(path);
    const bool formatOk = writer->rate >= 8000 && writer->rate <= 192000 && writer->channels >= 1
        && writer->channels <= 2 && writer->arrayRate >= 1000 && writer->arrayChannels >= 1
        && writer->arrayChannels <= 2;
    bool ok = formatOk && !resolved.isEmpty() && writer->InitResampler();
    if (ok)
        ok = writer->ogg ? writer->CreateOgg(resolved, m_oggNominalKbps, m_oggMinKbps, m_oggMaxKbps)
                         : writer->CreateWav(resolved);
    if (!ok) {
        writer.reset();
        if (!resolved.isEmpty() && QFile::exists(resolved))
            QFile::remove(resolved);
        m_lastError = audio::kWriteFailed;
        return false;
    }
    m_path = resolved;
    m_arrayRate = writer->arrayRate;
    m_arrayChannels = writer->arrayChannels;
    m_arrayFormatSet = true;
    m_fileRate = writer->rate;
    m_fileChannels = writer->channels;
    m_writer = std::move(writer);
    m_lastError = 0;
    return true;
}

bool AudioFile::WriteFile(const SampleArray& samples)
{
    if (!m_writer) {
        m_lastError = audio::kNotOpen;
        return false;
    }
    if (samples.isEmpty()) {
        m_lastError = 0;
        return true;
    }
    if (m_writer->failed || !m_writer->Write(samples)) {
        m_writer->failed = true;
        m_lastError = audio::kWriteFailed;
        return false;
    }
    m_lastError = 0;
    return true;
}

bool AudioFile::CloseFile()
{
    bool ok = true;
    if (m_writer) {
        ok = m_writer->Finish();
        m_writer.reset();
        m_lastError = ok ? 0 : audio::kWriteFailed;
    }
    m_reader.reset();
    m_arrayFormatSet = false;
    return ok;
}

int AudioFile::status() const
{
    return m_reader ? 1 : m_writer ? 2 : 0;
}

qint64 AudioFile::nSamples() const
{
    return m_reader ? m_reader->length : 0;
}

qint64 AudioFile::LengthMs() const
{
    return m_reader && m_reader->rate > 0 ? SamplesToSec(m_reader->length, m_reader->rate) : 0;
}

qint64 AudioFile::SecToSamples(qint64 milliseconds, int sampleRate)
{
    return milliseconds * sampleRate / 1000;
}

qint64 AudioFile::SamplesToSec(qint64 samples, int sampleRate)
{
    return sampleRate > 0 ? samples * 1000 / sampleRate : 0;
}

} // namespace cv
