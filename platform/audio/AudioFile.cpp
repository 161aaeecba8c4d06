#include "AudioFile.h"

#include "AudioError.h"
#include "FfmpegInput.h"
#include "FileSystem.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>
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
    bool copyFrames = false; // decoded frames need no resampler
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
        qint64 frames = -1; // at the file's rate
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            frames = av_rescale_q(st->duration, st->time_base, AVRational{1, sourceRate});
        else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            frames = av_rescale_q(fmt->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, sourceRate});
        // Headers that claim more than the file can hold (or a length that
        // overflows) are no length.
        if (frames > AudioFile::MostFramesIn(avio_size(fmt->pb), av_get_bits_per_sample(st->codecpar->codec_id),
                sourceChannels))
            frames = -1;
        // Without one the caller counts it.
        length = frames > 0 ? av_rescale(frames, rate, sourceRate) : -1;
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
            const AVChannelLayout outLayout = DefaultLayout(channels);
            // 16-bit interleaved samples at the rate and in the channels
            // handed out (PCM WAV mostly) are taken as they are.
            copyFrames = f->format == AV_SAMPLE_FMT_S16 && f->sample_rate == rate
                && av_channel_layout_compare(&inLayout, &outLayout) == 0;
            if (!copyFrames
                && !resampler.Init(inLayout, AVSampleFormat(f->format), f->sample_rate, channels, AV_SAMPLE_FMT_S16, rate))
                return false;
            resamplerReady = true;
        }
        const size_t before = decoded[0].size();
        if (copyFrames) {
            if (f->format != AV_SAMPLE_FMT_S16 || f->ch_layout.nb_channels != channels || f->sample_rate != rate)
                return false; // a stream that changes its format on the way
            const qint16* values = reinterpret_cast<const qint16*>(f->data[0]);
            decoded[0].insert(decoded[0].end(), values, values + size_t(f->nb_samples) * channels);
        } else if (!resampler.Convert(f->extended_data, f->nb_samples, decoded)) {
            return false;
        }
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
                if (resamplerReady && !copyFrames)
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
        const auto from = decoded[0].cbegin() + qsizetype(taken);
        out = SampleArray(from, from + qsizetype(n));
        taken += n;
        if (taken == decoded[0].size()) {
            decoded[0].clear();
            taken = 0;
        } else if (taken > (1u << 20)) {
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
    bool direct = false; // arrays already at the file's rate and channels

    // The file written: PCM WAV, or the Ogg pages.
    QFile file;
    qint64 dataBytes = 0;

    // Ogg Vorbis, encoded by libvorbis and paged by libogg. The encoder is set
    // up as FFmpeg's libvorbis encoder sets it up for the same settings, and
    // is given the same floats, so the sound decodes the same as it would
    // from there; only the paging and the comment header differ.
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool infoReady = false;
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;
    // The resampler's planes of one block, kept for the next.
    std::vector<std::vector<float>> planes;
    // libvorbis decides its block sizes on what it has been given so far, so
    // where the writes end shapes the sound: it gets frames of 64 samples,
    // counted from the start of the file, as FFmpeg's encoder gives them.
    static constexpr int kVorbisFrame = 64;
    std::array<std::array<float, kVorbisFrame>, 2> pending {};
    int pendingCount = 0;

    ~Writer()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        if (infoReady) {
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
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
        direct = arrayRate == rate && arrayChannels == channels;
        if (direct)
            return true;
        return resampler.Init(DefaultLayout(arrayChannels), AV_SAMPLE_FMT_S16, arrayRate, channels,
            ogg ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16, rate);
    }

    bool CreateWav(const QString& path)
    {
        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(WavHeader(rate, channels, 0)) == 44;
    }

    bool WritePage(const ogg_page& page)
    {
        return file.write(reinterpret_cast<const char*>(page.header), page.header_len) == page.header_len
            && file.write(reinterpret_cast<const char*>(page.body), page.body_len) == page.body_len;
    }

    bool CreateOgg(const QString& path, int nominalKbps, int minKbps, int maxKbps)
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        infoReady = true;
        if (nominalKbps > 0) {
            const long minRate = minKbps > 0 ? long(minKbps) * 1000 : -1;
            const long maxRate = maxKbps > 0 ? long(maxKbps) * 1000 : -1;
            if (vorbis_encode_setup_managed(&info, channels, rate, maxRate, long(nominalKbps) * 1000, minRate) != 0)
                return false;
            // Without limits the bit rate is only aimed at, by the encoder's
            // own estimate: the slow bit-rate management stays off.
            if (minRate < 0 && maxRate < 0 && vorbis_encode_ctl(&info, OV_ECTL_RATEMANAGE2_SET, nullptr) != 0)
                return false;
        } else if (vorbis_encode_setup_vbr(&info, channels, rate, 0.5f) != 0) {
            return false;
        }
        if (vorbis_encode_setup_init(&info) != 0)
            return false;
        if (vorbis_analysis_init(&dsp, &info) != 0)
            return false;
        dspReady = true;
        if (vorbis_block_init(&dsp, &block) != 0)
            return false;
        blockReady = true;
        if (ogg_stream_init(&stream, int(QRandomGenerator::global()->generate() & 0x7fffffff)) != 0)
            return false;
        streamReady = true;

        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        ogg_packet identification, comments, codebooks;
        if (vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks) != 0)
            return false;
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The identification header has a page of its own and the others end
        // theirs, so the sound starts on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) {
            if (!WritePage(page))
                return false;
        }
        return true;
    }

    // Hands the blocks the encoder can make to libogg, and the full pages to
    // the file.
    bool EncodeBlocks()
    {
        int ready;
        while ((ready = vorbis_analysis_blockout(&dsp, &block)) == 1) {
            if (vorbis_analysis(&block, nullptr) != 0 || vorbis_bitrate_addblock(&block) != 0)
                return false;
            ogg_packet packet;
            int flushed;
            while ((flushed = vorbis_bitrate_flushpacket(&dsp, &packet)) == 1) {
                if (ogg_stream_packetin(&stream, &packet) != 0)
                    return false;
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    if (!WritePage(page))
                        return false;
                }
            }
            if (flushed < 0)
                return false;
        }
        return ready == 0;
    }

    bool Write(const SampleArray& samples)
    {
        const int count = int(samples.size() / arrayChannels);
        if (ogg && direct)
            return EncodeDirect(samples.constData(), count);
        const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples.constData())};
        return Feed(count ? in : nullptr, count);
    }

    // Hands the encoder its frame of samples once it is full, or, at the
    // end, whatever the last frame holds.
    bool SubmitFrame()
    {
        if (pendingCount == 0)
            return true;
        float** buffer = vorbis_analysis_buffer(&dsp, pendingCount);
        if (!buffer)
            return false;
        for (int c = 0; c < channels; ++c)
            std::copy_n(pending[c].data(), pendingCount, buffer[c]);
        const int n = pendingCount;
        pendingCount = 0;
        return vorbis_analysis_wrote(&dsp, n) == 0 && EncodeBlocks();
    }

    // Arrays at the file's own rate and channels go to the encoder as they
    // are, each value scaled as FFmpeg scales 16-bit samples to float.
    bool EncodeDirect(const qint16* in, int count)
    {
        constexpr float scale = 1.0f / 32768;
        while (count > 0) {
            const int n = std::min(kVorbisFrame - pendingCount, count);
            if (channels == 2) {
                float* left = pending[0].data() + pendingCount;
                float* right = pending[1].data() + pendingCount;
                for (int i = 0; i < n; ++i) {
                    left[i] = float(in[2 * i]) * scale;
                    right[i] = float(in[2 * i + 1]) * scale;
                }
            } else {
                float* mono = pending[0].data() + pendingCount;
                for (int i = 0; i < n; ++i)
                    mono[i] = float(in[i]) * scale;
            }
            in += n * channels;
            count -= n;
            pendingCount += n;
            if (pendingCount == kVorbisFrame && !SubmitFrame())
                return false;
        }
        return true;
    }

    // The same for float planes from the resampler.
    bool EncodePlanes(const std::vector<std::vector<float>>& source)
    {
        const int count = int(source[0].size());
        for (int done = 0; done < count;) {
            const int n = std::min(kVorbisFrame - pendingCount, count - done);
            for (int c = 0; c < channels; ++c)
                std::copy_n(source[size_t(c)].data() + done, n, pending[c].data() + pendingCount);
            done += n;
            pendingCount += n;
            if (pendingCount == kVorbisFrame && !SubmitFrame())
                return false;
        }
        return true;
    }

    // count input frames, or nullptr to flush the resampler.
    bool Feed(const uint8_t* const* in, int count)
    {
        if (direct && !in)
            return true;
        if (ogg) {
            for (std::vector<float>& plane : planes)
                plane.clear();
            if (!resampler.Convert(in, count, planes))
                return false;
            if (planes.empty() || planes[0].empty())
                return true;
            return EncodePlanes(planes);
        }
        if (direct) {
            const qint64 bytes = qint64(count) * channels * 2;
            if (file.write(reinterpret_cast<const char*>(in[0]), bytes) != bytes)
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
        if (file.write(reinterpret_cast<const char*>(converted[0].data()), bytes) != bytes)
            return false;
        dataBytes += bytes;
        return true;
    }

    bool Finish()
    {
        bool ok = !failed && Feed(nullptr, 0);
        if (ogg) {
            // The end of the sound: the last blocks, and the page that ends
            // the stream.
            ok = ok && SubmitFrame() && vorbis_analysis_wrote(&dsp, 0) == 0 && EncodeBlocks();
            ogg_page page;
            while (ok && ogg_stream_flush(&stream, &page) != 0)
                ok = WritePage(page);
        } else {
            if (ok && dataBytes > 0xFFFFFFFFll - 36)
                ok = false; // beyond what a WAV header can say
            if (ok)
                ok = file.seek(0) && file.write(WavHeader(rate, channels, dataBytes)) == 44;
        }
        ok = file.flush() && ok;
        file.close();
        return ok && file.error() == QFileDevice::NoError;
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
    if (sampleRate <= 0)
        return 0;
    // Whole seconds and the rest apart, so that no count overflows.
    const qint64 seconds = samples / sampleRate;
    constexpr qint64 kMostSeconds = std::numeric_limits<qint64>::max() / 1000 - 1;
    if (seconds > kMostSeconds || seconds < -kMostSeconds)
        return seconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return seconds * 1000 + samples % sampleRate * 1000 / sampleRate;
}

qint64 AudioFile::MostFramesIn(qint64 fileBytes, int bitsPerSample, int channels)
{
    if (fileBytes <= 0)
        return 0;
    if (bitsPerSample > 0 && channels > 0)
        return fileBytes / channels * 8 / bitsPerSample + 1;
    constexpr qint64 kFramesPerByte = 65536;
    return fileBytes > std::numeric_limits<qint64>::max() / kFramesPerByte ? std::numeric_limits<qint64>::max()
                                                                           : fileBytes * kFramesPerByte;
}

} // namespace cv
