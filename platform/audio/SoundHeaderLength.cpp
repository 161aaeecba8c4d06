#include "SoundHeaderLength.h"

extern "C" {
#include <libavcodec/vorbis_parser.h>
#include <libavutil/log.h>
}

#include <ogg/ogg.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each reader follows what FFmpeg's demuxer of the format makes of the same
// headers (the length a full open reports), and gives up wherever the two
// could part: the caller then asks FFmpeg itself.
namespace cv::audio {

namespace {

// As AudioFile: no sound is recorded faster.
constexpr int kMaxRate = 768000;

quint16 Le16(const uchar* p)
{
    return quint16(p[0] | p[1] << 8);
}
quint32 Le32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint32 Be32(const uchar* p)
{
    return quint32(p[3]) | quint32(p[2]) << 8 | quint32(p[1]) << 16 | quint32(p[0]) << 24;
}

// The file's bytes by offset, through one descriptor.
class SoundBytes final {
public:
    explicit SoundBytes(const QString& path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))
            m_size = st.st_size;
    }
    ~SoundBytes()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SoundBytes(const SoundBytes&) = delete;
    SoundBytes& operator=(const SoundBytes&) = delete;

    // -1 when the file cannot be read.
    qint64 Size() const { return m_size; }

    // Up to count bytes from offset into out (fewer at the end of the file);
    // false on a read error.
    bool Read(qint64 offset, qint64 count, std::vector<uchar>& out) const
    {
        out.resize(size_t(std::max<qint64>(0, std::min(count, m_size - offset))));
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::pread(m_fd, out.data() + got, out.size() - got, off_t(offset + qint64(got)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    qint64 m_size = -1;
};

// --- WAV ---------------------------------------------------------------------

// PCM and float samples of whole bytes, as FFmpeg's pcm decoders take them
// and the data chunk's size counts them.
std::optional<HeaderLength> WavLength(const SoundBytes& file, const std::vector<uchar>& head)
{
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const qint64 size = file.Size();
    bool gotFormat = false;
    int rate = 0;
    int blockAlign = 0;
    qint64 dataSize = -1;
    qint64 dataEnd = 0;
    qint64 at = 12;
    std::vector<uchar> chunk;
    // FFmpeg walks every chunk, the ones after the data too; a file of more
    // chunks than a sound has is not one we answer for.
    for (int chunks = 0;; ++chunks) {
        if (chunks == 64)
            return std::nullopt;
        const bool inHead = at + 8 <= qint64(head.size());
        if (!inHead && !file.Read(at, 48, chunk))
            return std::nullopt;
        const uchar* header = inHead ? head.data() + at : chunk.data();
        const qint64 available = inHead ? qint64(head.size()) - at : qint64(chunk.size());
        if (available < 8)
            break; // the end of the file
        const quint32 tag = Be32(header);
        const qint64 chunkSize = Le32(header + 4);
        const qint64 next = at + 8 + chunkSize;
        const uchar* body = header + 8;
        switch (tag) {
        case 0x666d7420: // "fmt "
            if (!gotFormat) {
                // WAVEFORMAT without a sample size, and anything but
                // integer or float samples, go to FFmpeg.
                if (chunkSize < 16 || available < 8 + 16)
                    return std::nullopt;
                int code = Le16(body);
                const int channels = Le16(body + 2);
                rate = int(std::min<quint32>(Le32(body + 4), quint32(INT32_MAX)));
                blockAlign = Le16(body + 12);
                const int bits = Le16(body + 14);
                if (code == 0xFFFE) {
                    // The extensible form: its sub-format says integer or
                    // float, and its valid bits, when given, are the size
                    // FFmpeg takes.
                    static const uchar kBase[12]
                        = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
                    if (chunkSize < 40 || available < 8 + 40 || Le16(body + 16) < 22
                        || std::memcmp(body + 28, kBase, sizeof kBase) != 0)
                        return std::nullopt;
                    const int valid = Le16(body + 18);
                    if (valid != 0 && valid != bits)
                        return std::nullopt;
                    code = int(Le32(body + 24));
                }
                const bool integer = code == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
                const bool floating = code == 3 && (bits == 32 || bits == 64);
                if (!(integer || floating) || channels < 1 || rate < 1 || rate > kMaxRate
                    || blockAlign != channels * bits / 8)
                    return std::nullopt;
            }
            gotFormat = true;
            break;
        case 0x64617461: // "data"
            // One data chunk of a known size; FFmpeg stops at a size of 0
            // and reads 0xFFFFFFFF as unknown.
            if (dataSize >= 0 || chunkSize == 0 || chunkSize == 0xFFFFFFFF)
                return std::nullopt;
            dataSize = chunkSize;
            dataEnd = next;
            break;
        case 0x534d5630: // "SMV0": a picture stream beside the sound
        case 0x584d4132: // "XMA2"
        case 0x64733634: // "ds64"
            return std::nullopt;
        default:
            break;
        }
        if (next >= size)
            break;
        at = next + (next & 1); // chunks start on even offsets
    }
    // A data chunk that claims more than the file holds: FFmpeg estimates.
    if (!gotFormat || dataSize <= 0 || dataEnd > size)
        return std::nullopt;
    return HeaderLength {dataSize / blockAlign, rate};
}

// --- Ogg Vorbis --------------------------------------------------------------

// FFmpeg reads the last granule position of the stream from its final 64 KB.
constexpr qint64 kOggTailWindow = 65307;
// Headers past this (a comment with a large picture) go to FFmpeg.
constexpr qint64 kOggHeadLimit = 4 << 20;

struct OggState {
    ogg_sync_state sync {};
    ogg_stream_state stream {};
    bool streamReady = false;
    OggState() { ogg_sync_init(&sync); }
    ~OggState()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    OggState(const OggState&) = delete;
    OggState& operator=(const OggState&) = delete;
    void Feed(const std::vector<uchar>& bytes)
    {
        char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, long(bytes.size()));
    }
};

struct VorbisParser {
    AVVorbisParseContext* context = nullptr;
    ~VorbisParser() { av_vorbis_parse_free(&context); }
};

// The three header packets as FFmpeg hands them to its Vorbis parser (Xiph
// lacing: the count less one, the sizes of all but the last, the packets).
QByteArray XiphHeaders(const std::vector<QByteArray>& packets)
{
    QByteArray out(1, char(2));
    for (int i = 0; i < 2; ++i) {
        qsizetype n = packets[size_t(i)].size();
        for (; n >= 255; n -= 255)
            out += char(255);
        out += char(n);
    }
    for (const QByteArray& p : packets)
        out += p;
    return out;
}

// The last granule position of the stream in the file's final bytes, as
// FFmpeg takes it: the last whole page with a position other than -1 or 0.
// -1 when the window has none; -2 when it holds another stream's page.
qint64 LastGranule(const SoundBytes& file, long serial, qint64 window)
{
    std::vector<uchar> tail;
    if (!file.Read(file.Size() - window, window, tail))
        return -2;
    OggState state;
    state.Feed(tail);
    qint64 last = -1;
    ogg_page page;
    for (int got; (got = ogg_sync_pageout(&state.sync, &page)) != 0;) {
        if (got < 0)
            continue; // bytes before a page
        if (ogg_page_serialno(&page) != serial)
            return -2;
        const qint64 granule = ogg_page_granulepos(&page);
        if (granule != -1 && granule != 0)
            last = granule;
    }
    return last;
}

std::optional<HeaderLength> OggVorbisLength(const SoundBytes& file, const std::vector<uchar>& head)
{
    if (head.size() < 27 || std::memcmp(head.data(), "OggS", 4) != 0 || head[4] != 0 || head[5] > 7)
        return std::nullopt;
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    Q_UNUSED(quiet);
    OggState state;
    state.Feed(head);
    qint64 read = qint64(head.size());
    std::vector<QByteArray> headers;
    int rate = 0;
    int longBlock = 0;
    VorbisParser parser;
    // The page on which the first sound packet ends: its position less the
    // lengths of the packets that end on it is the stream's start.
    for (bool firstPageSeen = false;;) {
        ogg_page page;
        const int got = ogg_sync_pageout(&state.sync, &page);
        if (got < 0)
            return std::nullopt; // a hole or a damaged page
        if (got == 0) {
            if (read >= file.Size() || read >= kOggHeadLimit)
                return std::nullopt;
            std::vector<uchar> more;
            if (!file.Read(read, 64 * 1024, more))
                return std::nullopt;
            read += qint64(more.size());
            state.Feed(more);
            continue;
        }
        if (!firstPageSeen) {
            if (!ogg_page_bos(&page))
                return std::nullopt;
            ogg_stream_init(&state.stream, ogg_page_serialno(&page));
            state.streamReady = true;
            firstPageSeen = true;
        } else if (ogg_page_serialno(&page) != state.stream.serialno || ogg_page_bos(&page)) {
            return std::nullopt; // a second stream
        }
        if (ogg_stream_pagein(&state.stream, &page) != 0)
            return std::nullopt;
        const bool continued = ogg_page_continued(&page);
        std::vector<QByteArray> ended; // the sound packets that end on this page
        bool firstOut = true;
        ogg_packet packet;
        for (int out; (out = ogg_stream_packetout(&state.stream, &packet)) != 0; firstOut = false) {
            if (out < 0)
                return std::nullopt;
            const QByteArray bytes(reinterpret_cast<const char*>(packet.packet), qsizetype(packet.bytes));
            if (headers.size() < 3) {
                static const char kKinds[] = {1, 3, 5};
                if (bytes.size() < 7 || bytes[0] != kKinds[headers.size()] || bytes.mid(1, 6) != "vorbis")
                    return std::nullopt;
                headers.push_back(bytes);
                continue;
            }
            // A first sound packet begun on an earlier page is counted
            // another way by FFmpeg.
            if (ended.empty() && firstOut && continued)
                return std::nullopt;
            if (bytes.isEmpty())
                return std::nullopt;
            ended.push_back(bytes);
        }
        if (headers.size() == 3 && !parser.context) {
            // The identification header as FFmpeg checks it.
            const QByteArray& id = headers[0];
            if (id.size() < 30 || Le32(reinterpret_cast<const uchar*>(id.constData()) + 7) != 0)
                return std::nullopt;
            const auto* p = reinterpret_cast<const uchar*>(id.constData());
            const int channels = p[11];
            const quint32 sampleRate = Le32(p + 12);
            const int small = p[28] & 15;
            const int large = p[28] >> 4;
            if (channels < 1 || sampleRate < 1 || sampleRate > quint32(kMaxRate) || small > large || small < 6
                || large > 13 || p[29] != 1)
                return std::nullopt;
            rate = int(sampleRate);
            longBlock = 1 << large;
            const QByteArray extradata = XiphHeaders(headers);
            parser.context
                = av_vorbis_parse_init(reinterpret_cast<const uint8_t*>(extradata.constData()), int(extradata.size()));
            if (!parser.context)
                return std::nullopt;
        }
        if (ended.empty())
            continue;
        // FFmpeg leaves the start open when that page is also the last
        // or has no position.
        const qint64 granule = ogg_page_granulepos(&page);
        if (ogg_page_eos(&page) || granule < 0)
            return std::nullopt;
        qint64 counted = 0;
        av_vorbis_parse_reset(parser.context);
        for (const QByteArray& p : ended) {
            int flags = 0;
            const int d = av_vorbis_parse_frame_flags(
                parser.context, reinterpret_cast<const uint8_t*>(p.constData()), 1, &flags);
            if (d < 0 || flags != 0)
                return std::nullopt;
            counted += d;
        }
        const qint64 start = std::max<qint64>(granule - counted, 0);
        const long serial = state.stream.serialno;
        qint64 last = LastGranule(file, serial, std::min<qint64>(file.Size(), 8192));
        if (last == -1 && file.Size() > 8192)
            last = LastGranule(file, serial, std::min(file.Size(), kOggTailWindow));
        if (last < 0)
            return std::nullopt;
        const qint64 frames = last - start;
        // No packet, a byte at least, gives more than half a long block.
        if (frames <= 0 || frames / (longBlock / 2) > file.Size())
            return std::nullopt;
        return HeaderLength {frames, rate};
    }
}

// --- MPEG audio ----------------------------------------------------------------

// One frame header, decoded as FFmpeg decodes it.
struct MpegFrame {
    int layer = 0;
    bool lsf = false;
    bool mono = false;
    int rate = 0;
    int bitRate = 0; // bits per second
    int bytes = 0;
};

std::optional<MpegFrame> DecodeFrameHeader(quint32 h)
{
    if ((h & 0xffe00000) != 0xffe00000 || (h & (3 << 19)) == 1 << 19 || (h & (3 << 17)) == 0
        || (h & (0xf << 12)) == 0xf << 12 || (h & (3 << 10)) == 3 << 10)
        return std::nullopt;
    const int bitIndex = (h >> 12) & 0xf;
    if (bitIndex == 0)
        return std::nullopt; // free format: no size in the header
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitRates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
            {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    MpegFrame f;
    const bool mpeg25 = !(h & (1 << 20));
    f.lsf = mpeg25 || !(h & (1 << 19));
    f.layer = 4 - int((h >> 17) & 3);
    f.rate = kRates[(h >> 10) & 3] >> (int(f.lsf) + int(mpeg25));
    const int padding = (h >> 9) & 1;
    f.mono = ((h >> 6) & 3) == 3;
    const int kbps = kBitRates[f.lsf][f.layer - 1][bitIndex];
    f.bitRate = kbps * 1000;
    switch (f.layer) {
    case 1:
        f.bytes = (kbps * 12000 / f.rate + padding) * 4;
        break;
    case 2:
        f.bytes = kbps * 144000 / f.rate + padding;
        break;
    default:
        f.bytes = kbps * 144000 / (f.rate << int(f.lsf)) + padding;
        break;
    }
    return f;
}

// The bits FFmpeg holds alike from frame to frame of one stream.
constexpr quint32 kSameStream = 0xfffe0ccf;
// FFmpeg's time base for MPEG audio: the least common multiple of its rates.
constexpr qint64 kMpegTimeBase = 14112000;

std::optional<HeaderLength> MpegLength(const SoundBytes& file, const QString& path, std::vector<uchar> head)
{
    // Only where FFmpeg's probe is sure to take the file as MPEG audio.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != QLatin1String("mp3") && extension != QLatin1String("mp2"))
        return std::nullopt;
    const qint64 size = file.Size();
    qint64 at = 0;
    // ID3v2 tags before the frames, one after another.
    for (;;) {
        if (head.size() < 10)
            return std::nullopt;
        const uchar* b = head.data();
        if (!(b[0] == 'I' && b[1] == 'D' && b[2] == '3'))
            break;
        if (b[3] == 0xff || b[4] == 0xff || ((b[6] | b[7] | b[8] | b[9]) & 0x80) || ((b[5] & 0x10) && b[3] != 4))
            return std::nullopt;
        at += 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]) + ((b[5] & 0x10) ? 10 : 0);
        if (!file.Read(at, 16 * 1024, head))
            return std::nullopt;
    }
    if (head.size() < 4)
        return std::nullopt;
    const std::optional<MpegFrame> first = DecodeFrameHeader(Be32(head.data()));
    if (!first)
        return std::nullopt;
    const quint32 firstHeader = Be32(head.data());
    // Frames that follow one another as one stream, from offset within head
    // (a tag's frame may differ from them in its channel mode).
    const auto framesFrom = [&](qint64 offset, int wanted) {
        int count = 0;
        const quint32 reference = offset + 4 <= qint64(head.size()) ? Be32(head.data() + offset) : 0;
        while (count < wanted && offset + 4 <= qint64(head.size())) {
            const quint32 h = Be32(head.data() + offset);
            const std::optional<MpegFrame> f = DecodeFrameHeader(h);
            if (!f || (h & kSameStream) != (reference & kSameStream))
                break;
            ++count;
            offset += f->bytes;
        }
        return count;
    };

    // A Xing or Info header, or a VBRI one, in the first frame (layer III).
    if (first->layer == 3) {
        const int spf = first->lsf ? 576 : 1152;
        const qint64 xing = 4 + (first->lsf ? (first->mono ? 9 : 17) : (first->mono ? 17 : 32));
        qint64 frames = 0;
        qint64 headerBytes = 0;
        bool tagged = false;
        if (qint64(head.size()) >= xing + 8) {
            const uchar* x = head.data() + xing;
            if (std::memcmp(x, "Xing", 4) == 0 || std::memcmp(x, "Info", 4) == 0) {
                tagged = true;
                const quint32 flags = Be32(x + 4);
                qint64 field = xing + 8;
                if ((flags & 1) && qint64(head.size()) >= field + 4) {
                    frames = Be32(head.data() + field);
                    field += 4;
                }
                if ((flags & 2) && qint64(head.size()) >= field + 4)
                    headerBytes = Be32(head.data() + field);
                // FFmpeg drops a count that a much longer file belies
                // (files joined end to end).
                const qint64 rest = size - (at + 4);
                if (rest > 0 && headerBytes > 0) {
                    const qint64 least = std::min(rest, headerBytes);
                    if (rest > headerBytes && std::max(rest, headerBytes) - least > least >> 4)
                        return std::nullopt;
                }
            }
        }
        if (qint64(head.size()) >= 36 + 18 && std::memcmp(head.data() + 36, "VBRI", 4) == 0
            && ((head[40] << 8) | head[41]) == 1) {
            tagged = true;
            headerBytes = Be32(head.data() + 46);
            frames = Be32(head.data() + 50);
        }
        if (tagged && (frames != 0 || headerBytes != 0)) {
            // A count the file cannot hold (no frame is shorter than 24
            // bytes) or none at all goes to FFmpeg; so do frames that do
            // not follow the tag's frame.
            if (frames == 0 || frames > (size - at) / 24 + 1 || framesFrom(first->bytes, 3) < 3)
                return std::nullopt;
            return HeaderLength {frames * spf, first->rate};
        }
    }

    // Frames of one bit rate: FFmpeg sets the bytes after the tags against
    // the frames' rate. Frames of other rates in the first 16 KB give no
    // answer.
    int frames = 0;
    for (qint64 offset = 0; offset + 4 <= qint64(head.size());) {
        const quint32 h = Be32(head.data() + offset);
        const std::optional<MpegFrame> f = DecodeFrameHeader(h);
        if (!f || (h & kSameStream) != (firstHeader & kSameStream))
            break;
        if (f->bitRate != first->bitRate)
            return std::nullopt;
        ++frames;
        offset += f->bytes;
    }
    // (Files of gigabytes would overflow the sums.)
    if (frames < 4 || size - at > (Q_INT64_C(1) << 32))
        return std::nullopt;
    const qint64 ticks = ((size - at) * 8 * kMpegTimeBase + first->bitRate / 2) / first->bitRate;
    const qint64 samples = (ticks * first->rate + kMpegTimeBase / 2) / kMpegTimeBase;
    return HeaderLength {samples, first->rate};
}

} // namespace

std::optional<HeaderLength> ReadHeaderLength(const QString& resolvedPath)
{
    if (resolvedPath.isEmpty())
        return std::nullopt;
    const SoundBytes file(resolvedPath);
    std::vector<uchar> head;
    if (file.Size() <= 0 || !file.Read(0, 16 * 1024, head))
        return std::nullopt;
    if (head.size() >= 4 && std::memcmp(head.data(), "RIFF", 4) == 0)
        return WavLength(file, head);
    if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0)
        return OggVorbisLength(file, head);
    return MpegLength(file, resolvedPath, std::move(head));
}

} // namespace cv::audio
