/*
 * Builds small picture files in memory in many variants of each format. BMP, PNG and TIFF are laid
 * out byte by byte, GIF goes through giflib, and JPEG uses a shared helper or hand-made segments.
 * Patterned pictures take their pixels from KindIndex, which turns a position into an index,
 * mostly into KindColours. PngColour and TiffColour work out the colour expected at a position
 * from the same index, so they must change together with the sample functions. Data whose size or
 * place a header states is built first, and the header is written from its length.
 */
#include "PictureFileWriters.h"
#include "TestPictures.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace cv::testing {

namespace {

// A buffer that grows at its end, with the byte order fixed at construction. The order affects U16
// and U32 only; Append takes bytes as they are, so nested buffers must be made with the right
// order themselves.
class Bytes {
public:
    explicit Bytes(bool bigEndian = false) : m_big(bigEndian) { }
    void U8(int v) { m_out.append(static_cast<char>(v & 0xFF)); }
    void U16(quint32 v)
    {
        if (m_big) {
            U8(int(v >> 8));
            U8(int(v));
        } else {
            U8(int(v));
            U8(int(v >> 8));
        }
    }
    void U32(quint32 v)
    {
        // The halves are ordered here and the bytes within each half by U16: 0x11223344 becomes 11
        // 22 33 44 in big-endian order and 44 33 22 11 in little-endian order.
        if (m_big) {
            U16(v >> 16);
            U16(v & 0xFFFF);
        } else {
            U16(v & 0xFFFF);
            U16(v >> 16);
        }
    }
    void Append(const QByteArray& b) { m_out += b; }
    void Zeros(int n) { m_out += QByteArray(n, '\0'); }
    // This is the buffer itself, not a copy, so the reference is good only as long as the object
    // lives.
    QByteArray& Out() { return m_out; }
    qsizetype Size() const { return m_out.size(); }

private:
    bool m_big;
    QByteArray m_out;
};

// A zlib stream (qCompress puts the length in front of it).
QByteArray Zlib(const QByteArray& raw)
{
    return qCompress(raw, 9).mid(4);
}

quint32 Crc32(const QByteArray& bytes)
{
    // Built on the first call and kept. Each entry is the result of shifting one byte value
    // through the reflected polynomial eight times, so the loop below can take a whole byte per
    // step.
    static const std::vector<quint32> table = [] {
        std::vector<quint32> t(256);
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG wants the register to start as all ones and to be inverted at the end. Starting from
    // zero would let leading zero bytes pass unnoticed.
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ static_cast<uchar>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Samples of one row packed at bits each, the first in the highest bits of
// its byte; 16- and 32-bit samples in the byte order asked for.
QByteArray PackRow(const std::vector<quint32>& samples, int bits, bool bigEndian)
{
    Bytes out(bigEndian);
    if (bits >= 8) {
        for (quint32 s : samples) {
            if (bits == 8)
                out.U8(int(s));
            else if (bits == 16)
                out.U16(s);
            else
                out.U32(s);
        }
        return out.Out();
    }
    int acc = 0, used = 0;
    for (quint32 s : samples) {
        // The byte is complete when used is exactly 8, so bits must be 1, 2 or 4 here. At 4 bits
        // the samples 3, 5, 7 give 0x35 and then 0x70.
        acc = (acc << bits) | int(s & ((1u << bits) - 1));
        used += bits;
        if (used == 8) {
            out.U8(acc);
            acc = used = 0;
        }
    }
    // A part-filled last byte is moved up so that its padding lies in the low bits. Each row thus
    // starts on a new byte.
    if (used > 0)
        out.U8(acc << (8 - used));
    return out.Out();
}

// Only the pixel at (1, 0) is half clear, so a picture needs at least two columns to show any
// alpha other than 255.
int Alpha(int x, int y)
{
    return x == 1 && y == 0 ? 128 : 255;
}

} // namespace

QList<QRgb> KindColours()
{
    QList<QRgb> c;
    // Clearing the low three bits lets a channel fit in five bits without loss, as 16-bit BMP
    // needs. Entry 1 comes to (64, 136, 224): its red is 53 + 16 = 69, cut to 64.
    for (int i = 0; i < 16; ++i)
        c << qRgb(((i * 53 + 16) % 256) & 0xF8, ((i * 97 + 40) % 256) & 0xF8, ((i * 29 + 200) % 256) & 0xF8);
    return c;
}

// Each row is shifted two steps against the one above, so swapped or flipped rows show. With n = 2
// the row drops out and the picture is upright stripes. n must not be 0.
int KindIndex(int x, int y, int n)
{
    return (x + 2 * y) % n;
}

// --- BMP ---------------------------------------------------------------------

QByteArray BmpFile(const BmpKind& k, int w, int h)
{
    const QList<QRgb> colours = KindColours();
    const bool core = k.headerSize == 12;
    const bool embedded = k.compression == 4 || k.compression == 5;
    // A BMP that wraps a JPEG or PNG states 0 bits a pixel, which also leaves it without a
    // palette.
    const int bits = embedded ? 0 : k.bits;
    const int paletteSize = bits > 0 && bits <= 8 ? 1 << bits : 0;
    // An 8-bit palette has 256 entries but only 16 colours to fill it, so indexes stay below 16
    // and the other entries are written black.
    const int used = std::min(paletteSize, 16);
    auto index = [&](int x, int y) { return KindIndex(x, y, used); };

    Bytes pixels;
    if (k.compression == 4) {
        // One flat colour, since JPEG is lossy and would not keep the pattern's exact values.
        pixels.Append(JpegFile({}, w, h, colours[3]));
    } else if (k.compression == 5) {
        pixels.Append(PngFile({2, 8, false, false}, w, h));
    } else if (k.compression == 1 || k.compression == 2) {
        // Each pixel is a run of length one, followed by its index. In the 4-bit form the first
        // pixel of a run is the high half of the byte, so index 5 is stored as 0x50. These rows go
        // bottom up whatever topDown says.
        for (int r = 0; r < h; ++r) {
            const int y = h - 1 - r;
            for (int x = 0; x < w; ++x) {
                pixels.U8(1);
                pixels.U8(k.compression == 1 ? index(x, y) : index(x, y) << 4);
            }
            pixels.U16(0); // end of line
        }
        pixels.U8(0);
        pixels.U8(1); // end of picture
    } else {
        // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, and (120
        // + 31) / 32 * 4 gives 16.
        const int stride = (w * bits + 31) / 32 * 4;
        for (int r = 0; r < h; ++r) {
            const int y = k.topDown ? r : h - 1 - r;
            std::vector<quint32> samples;
            Bytes row;
            for (int x = 0; x < w; ++x) {
                const QRgb c = colours[KindIndex(x, y, 16)];
                if (bits <= 8) {
                    samples.push_back(quint32(index(x, y)));
                } else if (bits == 16) {
                    // Compression 3 stores 5-6-5 bits, otherwise it is 5-5-5. Colour (64, 136,
                    // 224) becomes 0x445C in the first and 0x223C in the second.
                    row.U16(k.compression == 3 ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                                               : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
                } else {
                    row.U8(qBlue(c));
                    row.U8(qGreen(c));
                    row.U8(qRed(c));
                    if (bits == 32)
                        row.U8(k.alpha ? Alpha(x, y) : 0);
                }
            }
            QByteArray line = bits <= 8 ? PackRow(samples, bits, false) : row.Out();
            line.append(QByteArray(stride - line.size(), '\0'));
            pixels.Append(line);
        }
    }

    // These masks must match the layouts written above: 5-6-5 for 16 bits, and blue, green, red,
    // alpha bytes read as one little-endian number for 32.
    const quint32 red = bits == 16 ? 0xF800 : 0x00FF0000, green = bits == 16 ? 0x07E0 : 0x0000FF00,
                  blue = bits == 16 ? 0x001F : 0x000000FF, alpha = k.alpha ? 0xFF000000u : 0;
    Bytes info;
    if (core) {
        info.U32(12);
        info.U16(quint32(w));
        info.U16(quint32(h));
        info.U16(1);
        info.U16(quint32(bits));
    } else {
        info.U32(quint32(k.headerSize));
        info.U32(quint32(w));
        // A negative height is how BMP marks rows stored from the top down.
        info.U32(quint32(k.topDown ? -h : h));
        info.U16(1);
        info.U16(quint32(bits));
        info.U32(quint32(k.compression));
        info.U32(quint32(pixels.Size()));
        info.U32(2835);
        info.U32(2835);
        // Zero used colours means a full palette, which is why the loop further down writes all 1
        // << bits entries.
        info.U32(0);
        info.U32(0);
        const bool fields = k.compression == 3;
        // Each branch fills the header to the size it declares: 40 + 24 = 64, 40 + 12 = 52, one
        // more mask for 56, then 4 + 48 for 108 and 4 + 16 - 4 for 124. Other sizes than these, 12
        // and 40 have no layout here.
        if (k.headerSize == 64) {
            info.Zeros(24);
        } else if (k.headerSize >= 52) {
            info.U32(fields ? red : 0);
            info.U32(fields ? green : 0);
            info.U32(fields ? blue : 0);
            if (k.headerSize >= 56)
                info.U32(fields ? alpha : 0);
            if (k.headerSize >= 108) {
                info.U32(0x73524742); // sRGB
                info.Zeros(36 + 12);
            }
            if (k.headerSize >= 124) {
                info.U32(4);
                info.Zeros(12);
            }
        } else if (fields) {
            // With a 40-byte header the masks follow the header instead of being part of it. They
            // still go into info, so the pixel offset counts them.
            info.U32(red);
            info.U32(green);
            info.U32(blue);
        }
        if (k.headerSize == 40 && fields && k.alpha)
            info.U32(alpha);
    }
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb c = i < used ? colours[i] : qRgb(0, 0, 0);
        info.U8(qBlue(c));
        info.U8(qGreen(c));
        info.U8(qRed(c));
        // Palette entries are three bytes after a 12-byte header and four after the others.
        if (!core)
            info.U8(0);
    }
    Bytes file;
    file.U8('B');
    file.U8('M');
    file.U32(quint32(14 + info.Size() + pixels.Size()));
    file.U32(0);
    // The pixels start after the 14-byte file header, the info header, any masks and the palette,
    // so info must be complete by now.
    file.U32(quint32(14 + info.Size()));
    file.Append(info.Out());
    file.Append(pixels.Out());
    return file.Out();
}

// --- PNG ---------------------------------------------------------------------

namespace {

// The result never exceeds 16, the number of colours KindColours has. A 2-bit picture uses 4
// levels, an 8-bit one 16.
int PngLevels(const PngKind& k)
{
    return k.colourType == 3 ? std::min(16, 1 << k.depth) : (k.depth < 8 ? 1 << k.depth : 16);
}

// The samples of pixel (x, y) as stored.
std::vector<quint32> PngSamples(const PngKind& k, int x, int y)
{
    const int i = KindIndex(x, y, PngLevels(k));
    // 257 widens 8 bits to 16 exactly: 255 * 257 = 65535.
    const quint32 scale = k.depth == 16 ? 257 : 1;
    const QRgb c = KindColours()[i];
    const quint32 a = quint32(Alpha(x, y)) * scale;
    switch (k.colourType) {
    case 0:
    case 4: {
        // Below 8 bits the index itself is the grey level. From 8 bits up the 16 levels are spread
        // from 8 to 248 in steps of 16.
        const quint32 g = k.depth < 8 ? quint32(i) : quint32(i * 16 + 8) * scale;
        return k.colourType == 0 ? std::vector<quint32> {g} : std::vector<quint32> {g, a};
    }
    case 3:
        return {quint32(i)};
    default: {
        std::vector<quint32> s {quint32(qRed(c)) * scale, quint32(qGreen(c)) * scale, quint32(qBlue(c)) * scale};
        if (k.colourType == 6)
            s.push_back(a);
        return s;
    }
    }
}

void PngChunk(Bytes& out, const char* type, const QByteArray& data)
{
    // The length counts the data alone, while the checksum covers the type and the data. type must
    // have four characters.
    Bytes b(true);
    b.U32(quint32(data.size()));
    QByteArray body = QByteArray(type, 4) + data;
    b.Append(body);
    b.U32(Crc32(body));
    out.Append(b.Out());
}

} // namespace

QRgb PngColour(const PngKind& k, int x, int y)
{
    const int i = KindIndex(x, y, PngLevels(k));
    if (k.colourType == 0 || k.colourType == 4) {
        // Low depths are stretched to the full range: at 2 bits, index 1 becomes 1 * 255 / 3 = 85.
        // The colour returned is opaque; stored alpha is not reflected in it.
        const int g = k.depth < 8 ? i * 255 / ((1 << k.depth) - 1) : i * 16 + 8;
        return qRgb(g, g, g);
    }
    return KindColours()[i];
}

QByteArray PngFile(const PngKind& k, int w, int h)
{
    Bytes raw;
    auto rows = [&](int x0, int y0, int dx, int dy) {
        for (int y = y0; y < h; y += dy) {
            std::vector<quint32> samples;
            for (int x = x0; x < w; x += dx)
                for (quint32 s : PngSamples(k, x, y))
                    samples.push_back(s);
            // A pass without columns writes nothing, not even filter bytes. In a picture 4 wide
            // the second interlace pass starts at x = 4 and is left out.
            if (samples.empty())
                return;
            raw.U8(0); // no filter
            raw.Append(PackRow(samples, k.depth, true));
        }
    };
    if (k.interlaced) {
        // Each pass gives the first column, first row, column step and row step of PNG's Adam7
        // order. Its rows are packed as a small picture of their own.
        const int passes[7][4]
            = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes)
            rows(p[0], p[1], p[2], p[3]);
    } else {
        rows(0, 0, 1, 1);
    }
    Bytes out(true);
    out.Append(QByteArray("\x89PNG\r\n\x1A\n", 8));
    Bytes ihdr(true);
    ihdr.U32(quint32(w));
    ihdr.U32(quint32(h));
    ihdr.U8(k.depth);
    ihdr.U8(k.colourType);
    ihdr.U8(0);
    ihdr.U8(0);
    ihdr.U8(k.interlaced ? 1 : 0);
    PngChunk(out, "IHDR", ihdr.Out());
    if (k.colourType == 3) {
        Bytes plte;
        const QList<QRgb> colours = KindColours();
        for (int i = 0; i < PngLevels(k); ++i) {
            plte.U8(qRed(colours[i]));
            plte.U8(qGreen(colours[i]));
            plte.U8(qBlue(colours[i]));
        }
        PngChunk(out, "PLTE", plte.Out());
        // One alpha byte covers entry 0 only; PNG treats entries beyond the end of this chunk as
        // opaque.
        if (k.clearEntry)
            PngChunk(out, "tRNS", QByteArray(1, '\0'));
    }
    PngChunk(out, "IDAT", Zlib(raw.Out()));
    PngChunk(out, "IEND", QByteArray());
    return out.Out();
}

// --- TIFF --------------------------------------------------------------------

namespace {

int TiffBaseSamples(const TiffKind& k)
{
    switch (k.photometric) {
    case 2:
        return 3;
    case 5:
        return 4;
    default:
        return 1;
    }
}

int TiffGreyLevel(const TiffKind& k, int x, int y)
{
    const int i = KindIndex(x, y, k.bits == 1 ? 2 : 16);
    // This must give the 8-bit value of what TiffSamples stores: 4-bit level 15 becomes 15 * 17 =
    // 255, and a 16-bit level goes back to its value before the factor 257.
    return k.bits == 1 ? i * 255 : k.bits == 4 ? i * 17 : i * 16 + 8;
}

std::vector<quint32> TiffSamples(const TiffKind& k, int x, int y)
{
    std::vector<quint32> s;
    const QRgb c = KindColours()[KindIndex(x, y, 16)];
    const int a = Alpha(x, y);
    const bool associated = k.extraSample == 1;
    auto channel = [&](int v) -> quint32 {
        // Associated alpha means colours are stored already multiplied by it, rounded: 168 at
        // alpha 128 becomes (168 * 128 + 127) / 255 = 84.
        if (associated)
            v = (v * a + 127) / 255;
        // The float's bits travel as an integer, so PackRow can write them in the file's byte
        // order. 255 becomes 1.0.
        if (k.sampleFormat == 3) {
            const float f = float(v) / 255.0f;
            quint32 u;
            std::memcpy(&u, &f, 4);
            return u;
        }
        return k.bits == 16 ? quint32(v) * 257 : quint32(v);
    };
    switch (k.photometric) {
    case 0:
    case 1: {
        const int i = KindIndex(x, y, k.bits == 1 ? 2 : 16);
        int stored = k.bits == 1 ? i : k.bits == 4 ? i : k.bits == 8 ? i * 16 + 8 : (i * 16 + 8) * 257;
        if (k.photometric == 0) // white is zero: the level is stored inverted
            stored = (k.bits == 16 ? 65535 : (1 << k.bits) - 1) - stored;
        s.push_back(quint32(stored));
        break;
    }
    case 3:
        s.push_back(quint32(KindIndex(x, y, 16)));
        break;
    case 5:
        // The inks are the complements of the colour with no black: (64, 136, 224) is stored as
        // 191, 119, 31, 0.
        s = {quint32(255 - qRed(c)), quint32(255 - qGreen(c)), quint32(255 - qBlue(c)), 0};
        break;
    default:
        s = {channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c))};
    }
    if (k.extraSample >= 0) {
        quint32 alpha = k.bits == 16 ? quint32(a) * 257 : quint32(a);
        if (k.sampleFormat == 3) {
            const float f = float(a) / 255.0f;
            std::memcpy(&alpha, &f, 4);
        }
        s.push_back(alpha);
    }
    return s;
}

// Uses literal runs only, each led by its length minus one, so the result is longer than the
// input. A row of 300 bytes becomes runs of 128, 128 and 44.
QByteArray PackBits(const QByteArray& row)
{
    QByteArray out;
    for (qsizetype at = 0; at < row.size(); at += 128) {
        const qsizetype n = std::min<qsizetype>(128, row.size() - at);
        out.append(static_cast<char>(n - 1));
        out.append(row.mid(at, n));
    }
    return out;
}

// The count in the file is the number of values, not of bytes; type decides how wide each is
// written.
struct IfdEntry {
    int tag;
    int type; // 3 SHORT, 4 LONG
    std::vector<quint32> values;
};

} // namespace

QRgb TiffColour(const TiffKind& k, int x, int y)
{
    if (k.photometric == 0 || k.photometric == 1) {
        const int g = TiffGreyLevel(k, x, y);
        return qRgb(g, g, g);
    }
    return KindColours()[KindIndex(x, y, 16)];
}

QByteArray TiffFile(const TiffKind& k, int w, int h)
{
    const int spp = TiffBaseSamples(k) + (k.extraSample >= 0 ? 1 : 0);
    const int tileSide = 16;
    const int chunkWidth = k.tiled ? tileSide : w;
    // Without tiles the chunk is the whole picture, so the two position loops below run once per
    // plane.
    const int chunkHeight = k.tiled ? tileSide : h;
    const int planes = k.planes ? spp : 1;

    // One strip per plane, or tiles in rows from the top left.
    std::vector<QByteArray> chunks;
    for (int plane = 0; plane < planes; ++plane) {
        for (int top = 0; top < h; top += chunkHeight) {
            for (int left = 0; left < w; left += chunkWidth) {
                QByteArray chunk;
                for (int y = top; y < top + chunkHeight; ++y) {
                    std::vector<quint32> samples;
                    for (int x = left; x < left + chunkWidth; ++x) {
                        // Tiles are stored at full size, so the part beyond the picture is filled
                        // with zeros. At width 20 the second tile has 4 real columns and 12 of
                        // filling.
                        const std::vector<quint32> s
                            = x < w && y < h ? TiffSamples(k, x, y) : std::vector<quint32>(static_cast<size_t>(spp), 0);
                        if (k.planes)
                            samples.push_back(s[static_cast<size_t>(plane)]);
                        else
                            samples.insert(samples.end(), s.begin(), s.end());
                    }
                    // PackBits is applied to each row by itself, as TIFF runs may not cross rows,
                    // whereas zlib below takes the whole chunk.
                    const QByteArray row = PackRow(samples, k.bits, k.bigEndian);
                    chunk += k.compression == 32773 ? PackBits(row) : row;
                }
                chunks.push_back(k.compression == 8 ? Zlib(chunk) : chunk);
            }
        }
    }

    Bytes out(k.bigEndian);
    // The length is given because the mark contains a zero byte, which would otherwise end the
    // string early.
    out.Append(k.bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    out.U32(0); // the directory's place, set below
    std::vector<quint32> offsets, counts;
    for (const QByteArray& c : chunks) {
        offsets.push_back(quint32(out.Size()));
        counts.push_back(quint32(c.size()));
        out.Append(c);
        // TIFF wants offsets to be even. The filler byte is not part of the chunk's count, which
        // is taken before it.
        if (out.Size() % 2)
            out.U8(0);
    }

    // Entries must stand in rising tag order, so the optional ones below are added at their place
    // in the sequence. A new tag has to go where its number fits.
    std::vector<IfdEntry> entries {{256, 4, {quint32(w)}}, {257, 4, {quint32(h)}},
        {258, 3, std::vector<quint32>(static_cast<size_t>(spp), quint32(k.bits))}, {259, 3, {quint32(k.compression)}},
        {262, 3, {quint32(k.photometric)}}};
    if (!k.tiled)
        entries.push_back({273, 4, offsets});
    entries.push_back({277, 3, {quint32(spp)}});
    if (!k.tiled) {
        entries.push_back({278, 4, {quint32(h)}});
        entries.push_back({279, 4, counts});
    }
    entries.push_back({284, 3, {quint32(k.planes ? 2 : 1)}});
    if (k.photometric == 3) {
        // The map holds all reds, then all greens, then all blues: at 8 bits green starts at 256
        // and blue at 512 of 768 values.
        std::vector<quint32> map(static_cast<size_t>(3 << k.bits), 0);
        const QList<QRgb> colours = KindColours();
        for (int i = 0; i < 16 && i < (1 << k.bits); ++i) {
            map[static_cast<size_t>(i)] = quint32(qRed(colours[i])) * 257;
            map[static_cast<size_t>((1 << k.bits) + i)] = quint32(qGreen(colours[i])) * 257;
            map[static_cast<size_t>((2 << k.bits) + i)] = quint32(qBlue(colours[i])) * 257;
        }
        entries.push_back({320, 3, map});
    }
    if (k.tiled) {
        entries.push_back({322, 3, {quint32(tileSide)}});
        entries.push_back({323, 3, {quint32(tileSide)}});
        entries.push_back({324, 4, offsets});
        entries.push_back({325, 4, counts});
    }
    if (k.extraSample >= 0)
        entries.push_back({338, 3, {quint32(k.extraSample)}});
    if (k.sampleFormat != 1)
        entries.push_back({339, 3, std::vector<quint32>(static_cast<size_t>(spp), quint32(k.sampleFormat))});

    const quint32 ifdAt = quint32(out.Size());
    // Long values go right after the directory, which takes a 2-byte count, 12 bytes an entry and
    // a 4-byte link: 10 entries make 2 + 120 + 4 = 126 bytes.
    quint32 spill = ifdAt + 2 + 12 * quint32(entries.size()) + 4;
    Bytes ifd(k.bigEndian), extra(k.bigEndian);
    ifd.U16(quint32(entries.size()));
    for (const IfdEntry& e : entries) {
        ifd.U16(quint32(e.tag));
        ifd.U16(quint32(e.type));
        ifd.U32(quint32(e.values.size()));
        Bytes values(k.bigEndian);
        for (quint32 v : e.values) {
            if (e.type == 3)
                values.U16(v);
            else
                values.U32(v);
        }
        // Values of up to four bytes sit in the entry itself, at its front, with the padding after
        // them. This matters in big-endian files, where a single SHORT must not be widened to a
        // LONG.
        if (values.Size() <= 4) {
            values.Zeros(int(4 - values.Size()));
            ifd.Append(values.Out());
        } else {
            ifd.U32(spill + quint32(extra.Size()));
            extra.Append(values.Out());
        }
    }
    ifd.U32(0);
    out.Append(ifd.Out());
    out.Append(extra.Out());
    QByteArray bytes = out.Out();
    Bytes at(k.bigEndian);
    at.U32(ifdAt);
    bytes.replace(4, 4, at.Out());
    return bytes;
}

// --- JPEG --------------------------------------------------------------------

QByteArray JpegFile(const JpegKind& k, int w, int h, QRgb colour)
{
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        if (k.grey) {
            row[static_cast<size_t>(x)] = static_cast<unsigned char>(qGray(colour));
        } else {
            row[3 * static_cast<size_t>(x)] = static_cast<unsigned char>(qRed(colour));
            row[3 * static_cast<size_t>(x) + 1] = static_cast<unsigned char>(qGreen(colour));
            row[3 * static_cast<size_t>(x) + 2] = static_cast<unsigned char>(qBlue(colour));
        }
    }
    return JpegOfEqualRows(row, [&](jpeg_compress_struct& cinfo) {
        cinfo.image_width = static_cast<JDIMENSION>(w);
        cinfo.image_height = static_cast<JDIMENSION>(h);
        cinfo.input_components = k.grey ? 1 : 3;
        cinfo.in_color_space = k.grey ? JCS_GRAYSCALE : JCS_RGB;
        // The defaults depend on in_color_space, so that is set first. They also reset the other
        // settings, so quality, progression, arithmetic coding and restarts come after.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 95, TRUE);
        if (k.progressive)
            jpeg_simple_progression(&cinfo);
        cinfo.arith_code = k.arithmetic ? TRUE : FALSE;
        cinfo.restart_in_rows = k.restartRows;
    });
}

namespace {

QByteArray Segment(int marker, const QByteArray& body)
{
    Bytes b(true);
    b.U8(0xFF);
    b.U8(marker);
    // The length counts its own two bytes but not the marker, so a 6-byte body states 8.
    b.U16(quint32(body.size() + 2));
    b.Append(body);
    return b.Out();
}

// A Huffman table of one code, "0", for one symbol.
QByteArray OneCodeTable(int classAndId, int symbol)
{
    // The first byte has the table class in its high half and the id in its low half. Then come
    // the numbers of codes of 1 to 16 bits, and the symbol.
    QByteArray t(1, static_cast<char>(classAndId));
    QByteArray counts(16, '\0');
    counts[0] = 1;
    return t + counts + QByteArray(1, static_cast<char>(symbol));
}

// The frame is 8 by 8 with one component, so a DCT picture made from it is a single block.
QByteArray GreyFrame(int precision)
{
    Bytes f(true);
    f.U8(precision);
    f.U16(8);
    f.U16(8);
    f.U8(1);
    f.U8(1);
    f.U8(0x11);
    f.U8(0);
    return f.Out();
}

} // namespace

// With all divisors 1, the DC value of 800 lifts each sample by 800 / 8 = 100 above the 12-bit
// middle: 2048 + 100 = 2148.
QByteArray TwelveBitJpeg()
{
    Bytes quant(true);
    quant.U8(0x10); // 16-bit entries, table 0
    for (int i = 0; i < 64; ++i)
        quant.U16(1);
    QByteArray out("\xFF\xD8", 2);
    out += Segment(0xDB, quant.Out());
    out += Segment(0xC1, GreyFrame(12)); // extended sequential
    out += Segment(0xC4, OneCodeTable(0x00, 10)); // DC differences of 10 bits
    out += Segment(0xC4, OneCodeTable(0x10, 0x00)); // end of block only
    out += Segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    // DC code 0, the difference 800 in 10 bits, end of block, padding ones.
    out += QByteArray("\x64\x0F", 2);
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

QByteArray LosslessJpeg()
{
    QByteArray out("\xFF\xD8", 2);
    out += Segment(0xC3, GreyFrame(8)); // lossless
    out += Segment(0xC4, OneCodeTable(0x00, 0)); // differences of 0 bits
    // Predictor 1, no point transform.
    out += Segment(0xDA, QByteArray("\x01\x01\x00\x01\x00\x00", 6));
    out += QByteArray(8, '\0'); // 64 differences of 0: every sample 128
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

// --- GIF ---------------------------------------------------------------------

namespace {
int AppendGif(GifFileType* gif, const GifByteType* buf, int len)
{
    // UserData is the pointer given to EGifOpen. Returning len tells giflib that the whole piece
    // was taken.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), len);
    return len;
}
} // namespace

QByteArray GifFile(const GifKind& k, int w, int h)
{
    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &err);
    GifColorType colors[16];
    const QList<QRgb> colours = KindColours();
    for (int i = 0; i < 16; ++i)
        colors[i] = {GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])), GifByteType(qBlue(colours[i]))};
    ColorMapObject* map = GifMakeMapObject(16, colors);
    EGifSetGifVersion(gif, k.version89);
    EGifPutScreenDesc(gif, w, h, 8, 0, k.localPaletteOnly ? nullptr : map);
    // The control block applies to the image that follows it, so it has to precede the image
    // descriptor.
    if (k.clearEntry) {
        GraphicsControlBlock gcb {};
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, 0, 0, w, h, k.interlaced, k.localPaletteOnly ? map : nullptr);
    std::vector<int> order;
    if (k.interlaced) {
        // Each pair is a first row and a step. giflib writes lines in the order they come, so they
        // are handed over as stored: for 8 rows 0, 4, 2, 6, 1, 3, 5, 7.
        const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const auto& p : passes)
            for (int y = p[0]; y < h; y += p[1])
                order.push_back(y);
    } else {
        for (int y = 0; y < h; ++y)
            order.push_back(y);
    }
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y : order) {
        for (int x = 0; x < w; ++x)
            line[static_cast<size_t>(x)] = GifPixelType(KindIndex(x, y, 16));
        EGifPutLine(gif, line.data(), w);
    }
    if (k.secondFrame) {
        // The second frame is one flat index, so a reader that shows it instead of the first is
        // easily told apart.
        EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
        std::fill(line.begin(), line.end(), GifPixelType(5));
        for (int y = 0; y < h; ++y)
            EGifPutLine(gif, line.data(), w);
    }
    // Closing writes the end of the file, so out is complete only after this. The colour map is
    // freed separately because giflib keeps copies of its own.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace cv::testing
