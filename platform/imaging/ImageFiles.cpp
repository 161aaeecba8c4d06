/*
 * Recognises picture files by their first bytes, tells their size and depth, and converts between
 * file bytes and ImageBitmap. Reading begins with SniffFormat, whose format code decides the
 * branch: JPEG and GIF go to the codecs in jpeg and gif, the rest to Qt's readers. Decode first
 * runs ReadInfoFromData, then compares the claimed size with the limits and the byte count, then
 * decodes, and ToBitmap splits the result into colours, alpha plane and transparent entry. Encode
 * goes the other way. Failures come back as a Result with a status and a message for the user; the
 * functions share no variables.
 */
#include "ImageFiles.h"

#include "GifCodec.h"
#include "ImageControl.h"
#include "ImageStatus.h"
#include "JpegCodec.h"
#include "JpegQuality.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <cstring>
#include <optional>

namespace cv::imagefiles {

namespace {

// Qt's readers refuse pictures above 128 MB by default; ours hold up to the
// component's own limit.
constexpr int kReaderAllocationLimitMb = 1024;

// True when the n bytes at offset at equal magic. The length is passed in because several
// signatures contain zero bytes, where a string compare would stop early. The size test comes
// first, so data that is too short answers false: " EMF" at 40 needs 44 bytes.
bool StartsWith(const QByteArray& data, const char* magic, int n, int at = 0)
{
    return data.size() >= at + n && std::memcmp(data.constData() + at, magic, static_cast<size_t>(n)) == 0;
}

Result Fail(int status, const QString& message)
{
    return Result {status, message};
}

// Reads two bytes without a bounds check; the caller must have made sure that at + 2 bytes are
// there. The unsigned pointer keeps bytes above 127 from being sign-extended.
int U16LE(const QByteArray& d, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return p[0] | (p[1] << 8);
}

// The handler name for Qt's reader and writer. JPEG and GIF give nullptr because they are served
// by their own codecs and do not come here; icons and cursors share one handler.
const char* QtFormatName(int format)
{
    switch (format) {
    case ImgFormatPng:
        return "png";
    case ImgFormatBmp:
        return "bmp";
    case ImgFormatTiff:
        return "tiff";
    case ImgFormatTga:
        return "tga";
    case ImgFormatIcon:
    case ImgFormatCursor:
        return "ico";
    default:
        return nullptr;
    }
}

// Depth derived from the pixel format that Qt would decode to. It stands in where HeaderBits has
// no answer, so it tells of the decoded form, which may differ from the depth stored in the file.
// RGB32 and the other formats not listed count as 24.
int BitsOfQtFormat(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 8;
    case QImage::Format_Grayscale16:
        return 16;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 32;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return 64;
    case QImage::Format_RGBX64:
        return 48;
    default:
        return 24;
    }
}

// Like U16LE, this leaves the bounds to the caller. Each byte is widened to quint32 before the
// shift, because a top byte above 127 shifted by 24 would not fit a signed int.
quint32 U32LE(const QByteArray& d, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// What the header of a BMP file says of its pixels.
struct BmpHeader {
    // The size field at offset 14; it tells the header generations apart and decides where the
    // other fields lie.
    quint32 headerSize = 0;
    int bits = 0;
    // Stays 0 (plain rows) when the header is too short to hold the field.
    quint32 compression = 0;
};

// Answers nullopt when the data is too short or the header size is out of range. That is not
// reported as an error here: ReadInfoFromData then skips the check of the kind and lets Qt's
// reader decide.
std::optional<BmpHeader> ReadBmpHeader(const QByteArray& data)
{
    if (data.size() < 18)
        return std::nullopt;
    BmpHeader h;
    h.headerSize = U32LE(data, 14);
    if (h.headerSize == 12) { // OS/2 1.x: 16-bit sizes, no compression
        if (data.size() < 26)
            return std::nullopt;
        h.bits = U16LE(data, 24);
        return h;
    }
    // The header starts at 14, so 16 bytes are the least that include the bit count at 28 and 29,
    // which is why 30 bytes of data are needed.
    if (h.headerSize < 16 || h.headerSize > 124 || data.size() < 30)
        return std::nullopt;
    h.bits = U16LE(data, 28);
    // The compression field ends at 34, so both the header (14 + 20 = 34) and the data must reach
    // that far; a shorter header has no such field.
    h.compression = h.headerSize >= 20 && data.size() >= 34 ? U32LE(data, 30) : 0;
    return h;
}

// The kind of BMP that Qt's reader does not take, or "" for one it reads:
// the headers of 12, 40, 64, 108 and 124 bytes, 1, 4, 8, 16, 24 and 32 bits,
// plain rows, run lengths of 8 or 4 bits and 16- or 32-bit bit fields.
QString UnreadableBmpKind(const BmpHeader& h)
{
    switch (h.headerSize) {
    case 12:
    case 40:
    case 64:
    case 108:
    case 124:
        break;
    default:
        return QStringLiteral("BMP with a %1-byte header").arg(h.headerSize);
    }
    // With the 64-byte OS/2 header, compression codes 3 and 4 mean something else than in the
    // Windows headers, so the size has to be known before the code is read.
    const bool os2 = h.headerSize == 64;
    switch (h.compression) {
    case 0:
        break;
    case 1:
    case 2: {
        // Run lengths work on one pixel size: code 1 goes with 8 bits and code 2 with 4. A 4-bit
        // file with code 1 is therefore named "4-bit BMP with 8-bit run lengths".
        const int runBits = h.compression == 1 ? 8 : 4;
        if (h.bits != runBits)
            return QStringLiteral("%1-bit BMP with %2-bit run lengths").arg(h.bits).arg(runBits);
        break;
    }
    case 3:
        if (os2)
            return QStringLiteral("OS/2 BMP with Huffman-coded rows");
        if (h.bits != 16 && h.bits != 32)
            return QStringLiteral("%1-bit BMP with bit fields").arg(h.bits);
        break;
    case 4:
        return os2 ? QStringLiteral("OS/2 BMP with 24-bit run lengths") : QStringLiteral("BMP holding a JPEG picture");
    case 5:
        return QStringLiteral("BMP holding a PNG picture");
    default:
        return QStringLiteral("BMP of compression %1").arg(h.compression);
    }
    // Reached when header and compression are acceptable; the empty string then means that the
    // file goes on to Qt's reader.
    switch (h.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return QString();
    default:
        return QStringLiteral("%1-bit BMP").arg(h.bits);
    }
}

// Own depth from the file's header where the header says it plainly.
int HeaderBits(const QByteArray& data, int format)
{
    // In a PNG file the signature (8 bytes), the chunk's length and type (8) and width and height
    // (8) come first, so the depth lies at 24 and the colour type at 25. Depth 8 with type 6 gives
    // 8 x 4 = 32, depth 16 with type 2 gives 48, and a palette (type 3) counts as one channel.
    if (format == ImgFormatPng && data.size() >= 26) {
        const int depth = static_cast<unsigned char>(data[24]);
        const int type = static_cast<unsigned char>(data[25]);
        const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
        return depth * channels;
    }
    if (format == ImgFormatBmp) {
        const std::optional<BmpHeader> h = ReadBmpHeader(data);
        // 0 makes ReadInfoFromData fall back on BitsOfQtFormat.
        return h ? h->bits : 0;
    }
    return 0;
}

// The first directory of a TIFF file in words ("RGB TIFF of 3 samples of 8
// bits, LZW compression"), for a file that Qt's reader could not read: libtiff
// does not tell damage from a kind it lacks the codec for.
QString TiffKind(QIODevice& d)
{
    // Seeks before each read, so it does not matter where a reader left the device. A failed seek
    // gives an empty array and the end of the file a short one; the code below checks sizes before
    // it takes numbers out.
    auto bytes = [&d](qint64 at, int n) { return d.seek(at) ? d.read(n) : QByteArray(); };
    const QByteArray head = bytes(0, 8);
    if (head.size() < 8)
        return QStringLiteral("TIFF");
    const bool big = head.startsWith("MM");
    // Puts n bytes together from the most significant down, in the file's byte order. The bytes 2A
    // 00 with n = 2 in a little-endian file are taken as b[1], then b[0], which gives 42.
    auto number = [big](const QByteArray& b, int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            const quint32 byte = static_cast<unsigned char>(b[at + (big ? i : n - 1 - i)]);
            v = v << 8 | byte;
        }
        return v;
    };
    const quint32 ifd = number(head, 4, 4);
    const QByteArray countBytes = bytes(ifd, 2);
    const int count = countBytes.size() == 2 ? int(number(countBytes, 0, 2)) : 0;
    // 1 is what the TIFF standard assumes for compression, bits and samples when the tag is
    // absent. For photometric, 0xFFFF marks an absent tag and comes out as "photometric 65535".
    quint32 compression = 1, photometric = 0xFFFF, bits = 1, samples = 1;
    bool tiled = false, planes = false, floating = false;
    // At most 512 entries of 12 bytes are read, whatever count a damaged file claims. If the file
    // ends earlier, the loop stops before an incomplete entry.
    const QByteArray entries = bytes(ifd + 2, 12 * std::min(count, 512));
    for (int i = 0; i + 12 <= entries.size(); i += 12) {
        const quint32 tag = number(entries, i, 2);
        const quint32 type = number(entries, i + 2, 2);
        const quint32 n = number(entries, i + 4, 4);
        // The first value: in the entry, or where the entry points.
        quint32 value = type == 3 ? number(entries, i + 8, 2) : number(entries, i + 8, 4);
        // Two 16-bit values fit into the entry's four value bytes; from three on, the entry holds
        // an offset to them instead. An RGB file has three bit counts (8, 8, 8), so the first is
        // fetched from there. If it cannot be read, the value becomes 0.
        if (type == 3 && n > 2) {
            const QByteArray far = bytes(number(entries, i + 8, 4), 2);
            value = far.size() == 2 ? number(far, 0, 2) : 0;
        }
        switch (tag) {
        case 258:
            bits = value;
            break;
        case 259:
            compression = value;
            break;
        case 262:
            photometric = value;
            break;
        case 277:
            samples = value;
            break;
        case 284:
            planes = value == 2;
            break;
        case 322:
            // The tag for the tile width is present in tiled files; its value is of no interest
            // here.
            tiled = true;
            break;
        case 339:
            floating = value == 3;
            break;
        default:
            break;
        }
    }
    QString colour;
    switch (photometric) {
    case 0:
    case 1:
        colour = QStringLiteral("grey");
        break;
    case 2:
        colour = QStringLiteral("RGB");
        break;
    case 3:
        colour = QStringLiteral("palette");
        break;
    case 4:
        colour = QStringLiteral("mask");
        break;
    case 5:
        colour = QStringLiteral("CMYK");
        break;
    case 6:
        colour = QStringLiteral("YCbCr");
        break;
    case 8:
    case 9:
    case 10:
        colour = QStringLiteral("L*a*b*");
        break;
    case 32844:
    case 32845:
        colour = QStringLiteral("LogLuv");
        break;
    default:
        colour = QStringLiteral("photometric %1").arg(photometric);
        break;
    }
    QString codec;
    switch (compression) {
    case 1:
        codec = QStringLiteral("no");
        break;
    case 2:
    case 3:
    case 4:
        codec = QStringLiteral("fax");
        break;
    case 5:
        codec = QStringLiteral("LZW");
        break;
    case 6:
    case 7:
        codec = QStringLiteral("JPEG");
        break;
    case 8:
    case 32946:
        codec = QStringLiteral("deflate");
        break;
    case 32773:
        codec = QStringLiteral("PackBits");
        break;
    case 34661:
        codec = QStringLiteral("JBIG");
        break;
    case 34712:
        codec = QStringLiteral("JPEG 2000");
        break;
    case 34925:
        codec = QStringLiteral("LZMA");
        break;
    case 50000:
        codec = QStringLiteral("Zstandard");
        break;
    case 50001:
        codec = QStringLiteral("WebP");
        break;
    default:
        codec = QStringLiteral("method %1").arg(compression);
        break;
    }
    QString kind = QStringLiteral("%1 TIFF of %2 %3 of %4 bits")
                       .arg(colour)
                       .arg(samples)
                       .arg(samples == 1 ? QStringLiteral("sample") : QStringLiteral("samples"))
                       .arg(bits);
    if (floating)
        kind += QStringLiteral(" (floating point)");
    kind += QStringLiteral(", %1 compression").arg(codec);
    if (tiled)
        kind += QStringLiteral(", in tiles");
    if (planes)
        kind += QStringLiteral(", in planes");
    return kind;
}

// The status says damaged, while the message leaves both causes open, since the reader's failure
// does not tell them apart. The device may be at any position, as TiffKind seeks for itself.
Result TiffNotRead(QIODevice& d)
{
    return Fail(ImgErrFileDamaged,
        QStringLiteral("The TIFF file could not be read: it is damaged, or it is a kind of TIFF this program cannot "
                       "read (%1).")
            .arg(TiffKind(d)));
}

// A valid file of a kind the codecs do not decode.
Result Unreadable(const QString& kind)
{
    return Fail(
        ImgErrFormatNotSupported, QStringLiteral("This program cannot read this kind of picture: %1.").arg(kind));
}

// How many pixels one byte of a file can stand for at best, by format: a
// header that promises more than its bytes can hold is a damaged file or a
// picture bomb, and decoding it would spend seconds and hundreds of
// megabytes on pixels that are not there. The figures are each coding's own
// best case, rounded up: deflate packs 1032 bytes into one, at 8 pixels a
// byte for 1-bit rows (PNG, and TIFF's deflate and LZW); GIF's LZW codes of
// 12 bits stand for at most 4096 pixels; a JPEG block of 64 pixels takes at
// least two bits; BMP rows are stored plain, or run-length coded at 255
// pixels per two bytes; TGA runs hold 128 pixels in two bytes at the least.
qint64 PixelsPerByteAtBest(const QByteArray& data, int format)
{
    // The callers multiply this by the byte count, so a figure that is too low would refuse valid
    // files, while one that is too high merely lets more through to the decoder.
    switch (format) {
    case ImgFormatJpeg:
        return 1024;
    case ImgFormatGif:
        return 4096;
    case ImgFormatBmp: {
        const bool infoHeader = data.size() >= 34 && U32LE(data, 14) >= 40;
        const quint32 compression = infoHeader ? U32LE(data, 30) : 0;
        // A 1-bit row holds 8 pixels a byte; deeper plain rows hold fewer, so 8 covers them as
        // well.
        if (compression == 0 || compression == 3) // plain rows (bit fields)
            return 8;
        // 255 pixels in two bytes are about 128 a byte; 256 leaves a factor of two.
        if (compression == 1 || compression == 2) // run lengths
            return 256;
        return 8300; // rows held as JPEG or PNG
    }
    case ImgFormatTga:
        return 128;
    default:
        // PNG, TIFF and icons: 1032 x 8 = 8256, rounded up.
        return 8300;
    }
}

// Reports the first fully transparent palette entry, or -1, and makes all entries opaque, as the
// bitmap keeps transparency apart from its colours. Entries with alphas 255, 0, 128, 0 give index
// 1 and four opaque colours. The image is passed by value, so the caller's palette is unchanged.
QImage PaletteOpaque(QImage image, int* transparentIndex)
{
    QList<QRgb> table = image.colorTable();
    int transparent = -1;
    for (int i = 0; i < table.size(); ++i) {
        if (qAlpha(table[i]) == 0 && transparent < 0)
            transparent = i;
        table[i] |= 0xFF000000u;
    }
    image.setColorTable(table);
    if (transparentIndex)
        *transparentIndex = transparent;
    return image;
}

// Turns a decoded picture into a bitmap of the asked depth.
ImageBitmap ToBitmap(const QImage& decoded, int transparentIndex, int ownBits, int bits)
{
    ImageBitmap b;
    const QImage::Format f = decoded.format();
    const bool grey = f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16;
    const bool palette = f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
    // For bits 0, grey and palette pictures stay at 8, even 16-bit grey; others become 32 with an
    // alpha channel and 24 without one.
    const int want = bits == 0 ? (grey || palette ? 8 : (decoded.hasAlphaChannel() ? 32 : 24)) : bits;

    if (want <= 8) {
        if (grey) {
            b.color = GreyIndexed(decoded.convertToFormat(QImage::Format_Grayscale8));
        } else if (palette) {
            int t = -1;
            b.color = PaletteOpaque(decoded.convertToFormat(QImage::Format_Indexed8), &t);
            // An index handed in by the caller, as the GIF decoder does, goes before the one found
            // in the palette.
            b.transparentIndex = transparentIndex >= 0 ? transparentIndex : t;
        } else {
            // True colour asked for at 8 bits: the alpha is dropped with the change to RGB32,
            // whose 32-bit rows ToIndexed8 relies on.
            b.color = ToIndexed8(decoded.convertToFormat(QImage::Format_RGB32));
        }
        // The pixels take a byte each here, yet the file's smaller depth is remembered when no
        // depth was asked for. A 1-bit file loaded with bits 0 says 1, and Encode with bits 0 then
        // writes it at 1 bit again.
        b.bitsPerPixel = bits == 0 ? (ownBits > 0 && ownBits < 8 ? ownBits : 8) : 8;
        return b;
    }

    int t = transparentIndex;
    QImage colors;
    // Mono rows pack eight pixels into a byte, so they are changed to one index a byte before the
    // loop below compares pixels with t.
    if (palette) {
        colors = PaletteOpaque(decoded.convertToFormat(QImage::Format_Indexed8), &t);
        if (transparentIndex >= 0)
            t = transparentIndex;
    }
    if (want == 32 && palette && t >= 0) {
        // A palette file's transparent entry becomes the alpha plane.
        b.alpha = QImage(colors.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < colors.height(); ++y) {
            const uchar* s = colors.constScanLine(y);
            uchar* d = b.alpha.scanLine(y);
            for (int x = 0; x < colors.width(); ++x)
                d[x] = s[x] == t ? 0 : 255;
        }
        b.color = colors.convertToFormat(QImage::Format_RGB32);
    } else if (want == 32 && decoded.hasAlphaChannel()) {
        // ARGB32 holds colours that are not weighted by their alpha, so they can be stored beside
        // the plane as they are: 0x80FF0000 becomes colour 0xFFFF0000 and alpha 128.
        const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
        b.color = QImage(argb.size(), QImage::Format_RGB32);
        b.alpha = QImage(argb.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < argb.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* c = reinterpret_cast<QRgb*>(b.color.scanLine(y));
            uchar* a = b.alpha.scanLine(y);
            for (int x = 0; x < argb.width(); ++x) {
                c[x] = s[x] | 0xFF000000u;
                a[x] = static_cast<uchar>(qAlpha(s[x]));
            }
        }
    } else {
        // Without a transparent entry or alpha channel, or at 24 bits, the alpha plane stays null,
        // which WithAlpha takes as opaque throughout.
        b.color = (palette ? colors : decoded).convertToFormat(QImage::Format_RGB32);
    }
    b.bitsPerPixel = want;
    return b;
}

// Names formats that are recognised in order to be turned down with a clear message; an empty
// string means none of them. The caller has to pass at least 44 bytes for the enhanced metafile
// test to succeed.
QString RefusedFormatName(const QByteArray& head)
{
    if (StartsWith(head, "\x59\xA6\x6A\x95", 4))
        return QStringLiteral("Sun raster");
    if (StartsWith(head, "\x00\x00\x00\x0C\x6A\x50\x20\x20", 8) || StartsWith(head, "\xFF\x4F\xFF\x51", 4))
        return QStringLiteral("JPEG 2000");
    if (StartsWith(head, "\xD7\xCD\xC6\x9A", 4) || StartsWith(head, "\x01\x00\x09\x00", 4)
        || StartsWith(head, "\x02\x00\x09\x00", 4))
        return QStringLiteral("Windows metafile");
    if (StartsWith(head, "\x01\x00\x00\x00", 4) && StartsWith(head, " EMF", 4, 40))
        return QStringLiteral("enhanced metafile");
    if (StartsWith(head, "RIFF", 4) && StartsWith(head, "ACON", 4, 8))
        return QStringLiteral("animated cursor");
    // The fourth byte is left out of the comparison, so files that differ in it are all
    // recognised.
    if (StartsWith(head, "CPT", 3) && head.mid(4, 4) == "FILE")
        return QStringLiteral("Corel Photo-Paint");
    // PCX has a signature of one byte, too weak alone, so the next three must also hold values the
    // format allows. The lists are built with explicit lengths because the first begins with a
    // zero byte.
    if (head.size() >= 4 && static_cast<unsigned char>(head[0]) == 0x0A
        && QByteArray("\x00\x02\x03\x04\x05", 5).contains(head[1]) && static_cast<unsigned char>(head[2]) <= 1
        && QByteArray("\x01\x02\x04\x08", 4).contains(head[3]))
        return QStringLiteral("PCX");
    return QString();
}

// Writes through a buffer straight into out, so out may hold part of a file when this fails;
// callers must look at the result first.
Result QtWrite(const QImage& image, const char* format, QByteArray& out)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return Fail(ImgErrSaveFormat, QStringLiteral("The picture could not be encoded: %1").arg(writer.errorString()));
    return {};
}

// Joins colours and alpha plane into one picture for the writer. The plane must be of the colours'
// size, as its rows are read by the picture's width and height.
QImage WithAlpha(const ImageBitmap& b)
{
    QImage argb = b.color.convertToFormat(QImage::Format_ARGB32);
    if (b.alpha.isNull())
        return argb;
    for (int y = 0; y < argb.height(); ++y) {
        auto* c = reinterpret_cast<QRgb*>(argb.scanLine(y));
        const uchar* a = b.alpha.constScanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            c[x] = (c[x] & 0xFFFFFF) | (quint32(a[x]) << 24);
    }
    return argb;
}

// The counterpart of PaletteOpaque: the transparent entry gets alpha 0 in the palette, by which
// the writer can tell it. An index outside the palette is ignored. setColor works on a detached
// copy, so the bitmap keeps its opaque palette.
QImage PaletteForWriting(const ImageBitmap& b)
{
    QImage indexed = b.isIndexed() ? b.color : ToIndexed8(b.color);
    if (b.isIndexed() && b.transparentIndex >= 0 && b.transparentIndex < indexed.colorCount())
        indexed.setColor(b.transparentIndex, indexed.color(b.transparentIndex) & 0xFFFFFF);
    return indexed;
}

} // namespace

// Gives an exact palette, in order of first appearance, as long as maxColors suffices. The input
// must have 32-bit rows, and maxColors must not exceed 256, since an index is stored in one byte.
QImage ToIndexed8(const QImage& rgb32, int maxColors)
{
    QImage out(rgb32.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    QHash<QRgb, int> index;
    QList<QRgb> table;
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < rgb32.width(); ++x) {
            // The top byte is unused in RGB32; setting it keeps the same colour from being counted
            // twice.
            const QRgb c = s[x] | 0xFF000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                // Tested before a new colour is added: with maxColors 255 the 256th distinct
                // colour gets here. The rows done so far are dropped, as their indices belong to
                // the unfinished table.
                if (table.size() == maxColors) {
                    // More colours than a palette holds: a median-cut palette
                    // fitted to this picture.
                    return gif::Quantize(rgb32, maxColors);
                }
                it = index.insert(c, static_cast<int>(table.size()));
                table << c;
            }
            d[x] = static_cast<uchar>(*it);
        }
    }
    out.setColorTable(table);
    return out;
}

// Makes a palette picture in which pixels with alpha below 128 share one entry of their own; the
// rest become opaque. transparentIndex is written in each case and is -1 when no pixel is clear.
QImage ToIndexed8WithTransparency(const QImage& rgb32, const QImage& alpha8, int& transparentIndex)
{
    transparentIndex = -1;
    // A plane of another size is ignored, as its rows could not be matched with the picture's.
    const bool masked = !alpha8.isNull() && alpha8.size() == rgb32.size();
    bool anyClear = false;
    for (int y = 0; masked && !anyClear && y < alpha8.height(); ++y) {
        const uchar* a = alpha8.constScanLine(y);
        for (int x = 0; x < alpha8.width(); ++x) {
            if (a[x] < 128) {
                anyClear = true;
                break;
            }
        }
    }
    if (!anyClear)
        return ToIndexed8(rgb32);
    // The clear pixels take the colour of the first opaque one, so they add no
    // colour of their own to the palette; the last entry is then theirs.
    QImage work = rgb32.convertToFormat(QImage::Format_RGB32);
    // Stays 0 when all pixels are clear. The palette then has the single entry black, and the
    // transparent one becomes index 1.
    QRgb filler = 0;
    bool found = false;
    for (int y = 0; !found && y < work.height(); ++y) {
        const uchar* a = alpha8.constScanLine(y);
        const auto* s = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            if (a[x] >= 128) {
                filler = s[x];
                found = true;
                break;
            }
        }
    }
    for (int y = 0; y < work.height(); ++y) {
        const uchar* a = alpha8.constScanLine(y);
        auto* s = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x)
            if (a[x] < 128)
                s[x] = filler;
    }
    // 255 keeps one place free: the colours take at most 0 to 254, so the transparent entry still
    // fits a byte at 255.
    QImage out = ToIndexed8(work, 255);
    if (out.isNull())
        return out;
    QList<QRgb> table = out.colorTable();
    // The added entry's index is the old table size: after three colours (0, 1, 2) it is 3. Its
    // black is a placeholder, and opaque pixels of the same black keep their own entry.
    transparentIndex = static_cast<int>(table.size());
    table << qRgb(0, 0, 0);
    out.setColorTable(table);
    // Needs alpha8 again, because after the filling above the clear pixels can no longer be told
    // from the others by colour.
    for (int y = 0; y < out.height(); ++y) {
        const uchar* a = alpha8.constScanLine(y);
        uchar* d = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            if (a[x] < 128)
                d[x] = static_cast<uchar>(transparentIndex);
    }
    return out;
}

// Goes by content; the file name matters for TGA alone. ImgFormatUnknown is returned both for
// refused and for unrecognised files, so a caller that needs to tell them apart must pass
// refusedName, which is set for refused ones.
int SniffFormat(const QByteArray& head, const QString& fileName, QString* refusedName)
{
    if (StartsWith(head, "\xFF\xD8\xFF", 3))
        return ImgFormatJpeg;
    if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return ImgFormatPng;
    if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6))
        return ImgFormatGif;
    if (StartsWith(head, "BM", 2))
        return ImgFormatBmp;
    if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4))
        return ImgFormatTiff;
    if (StartsWith(head, "\0\0\1\0", 4))
        return ImgFormatIcon;
    if (StartsWith(head, "\0\0\2\0", 4))
        return ImgFormatCursor;
    // Comes before the look at the suffix, so a PCX file named .tga is refused by its real kind.
    const QString refused = RefusedFormatName(head);
    if (!refused.isEmpty()) {
        if (refusedName)
            *refusedName = refused;
        return ImgFormatUnknown;
    }
    if (QFileInfo(fileName).suffix().compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0)
        return ImgFormatTga;
    return ImgFormatUnknown;
}

// Tells size and depth from bytes in memory, without decoding pixels in this function. info is set
// at the end, on success, so a failure leaves the caller's values alone.
Result ReadInfoFromData(const QByteArray& data, const QString& fileName, FileInfo& info)
{
    QString refused;
    const int format = SniffFormat(data.left(64), fileName, &refused);
    if (!refused.isEmpty())
        return Fail(ImgErrFormatNotSupported,
            QStringLiteral("Pictures in the %1 format cannot be read by this program.").arg(refused));
    if (format == ImgFormatUnknown)
        return Fail(ImgErrFileDamaged, QStringLiteral("The file is not a picture this program can read."));
    FileInfo fi;
    fi.format = format;
    if (format == ImgFormatJpeg) {
        jpeg::Header h;
        QString kind;
        // An empty kind means damage; a filled one names a valid file that the codec does not
        // decode, which gets a different status.
        if (!jpeg::ReadHeader(data, h, &kind))
            return kind.isEmpty() ? Fail(ImgErrFileDamaged, QStringLiteral("The JPEG file is damaged."))
                                  : Unreadable(kind);
        fi.width = h.width;
        fi.height = h.height;
        fi.bits = h.components == 1 ? 8 : 24;
    } else if (format == ImgFormatGif) {
        if (!gif::ReadSize(data, fi.width, fi.height, fi.bits))
            return Fail(ImgErrFileDamaged, QStringLiteral("The GIF file is damaged."));
        // Replaces the depth found by ReadSize: GIF pictures are reported, and handed to ToBitmap
        // by Decode, as 8 bits.
        fi.bits = 8;
    } else {
        if (format == ImgFormatBmp) {
            const std::optional<BmpHeader> bmp = ReadBmpHeader(data);
            const QString kind = bmp ? UnreadableBmpKind(*bmp) : QString();
            if (!kind.isEmpty())
                return Unreadable(kind);
        }
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QtFormatName(format));
        // The size is asked of Qt's reader before any pixels are read, so that Decode can refuse a
        // picture on its claims.
        QSize size = reader.size();
        // A BMP whose rows run top-down stores its height negative, and Qt
        // answers it as stored.
        if (format == ImgFormatBmp && size.width() > 0 && size.height() < 0)
            size.setHeight(-size.height());
        if (!size.isValid()) {
            if (format == ImgFormatTiff)
                return TiffNotRead(buffer);
            return Fail(ImgErrFileDamaged, QStringLiteral("The picture file is damaged: %1").arg(reader.errorString()));
        }
        fi.width = size.width();
        fi.height = size.height();
        fi.bits = HeaderBits(data, format);
        if (fi.bits <= 0)
            fi.bits = BitsOfQtFormat(reader.imageFormat());
    }
    info = fi;
    return {};
}

// Like ReadInfoFromData, but for a file on disk, of which it reads no more than the format needs.
Result ReadInfo(const QString& path, FileInfo& info)
{
    if (!QFileInfo(path).isFile())
        return Fail(ImgErrFileNotFound, QStringLiteral("The picture file %1 was not found.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(ImgErrFileRead,
            QStringLiteral("The picture file %1 could not be opened: %2").arg(path, file.errorString()));
    // peek leaves the position at 0, so the reader or the read further down still starts at the
    // beginning.
    const QByteArray head = file.peek(64);
    QString refused;
    const int format = SniffFormat(head, path, &refused);
    if (format == ImgFormatJpeg) {
        // Only the header is read, however large the photo.
        std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!f)
            return Fail(ImgErrFileRead, QStringLiteral("The picture file %1 could not be opened.").arg(path));
        jpeg::Header h;
        QString kind;
        const bool ok = jpeg::ReadHeader(f, h, &kind);
        std::fclose(f);
        if (!ok)
            return kind.isEmpty() ? Fail(ImgErrFileDamaged, QStringLiteral("The JPEG file %1 is damaged.").arg(path))
                                  : Unreadable(kind);
        info = FileInfo {h.width, h.height, ImgFormatJpeg, h.components == 1 ? 8 : 24};
        return {};
    }
    // TIFF, TGA, icons and cursors are read from the open file itself, since a TIFF directory may
    // lie anywhere, even behind the pixels. A block cut from the start could miss it.
    if (format != ImgFormatUnknown && format != ImgFormatGif && format != ImgFormatPng && format != ImgFormatBmp) {
        QImageReader reader(&file, QtFormatName(format));
        const QSize size = reader.size();
        if (!size.isValid()) {
            if (format == ImgFormatTiff)
                return TiffNotRead(file);
            return Fail(ImgErrFileDamaged,
                QStringLiteral("The picture file %1 is damaged: %2").arg(path, reader.errorString()));
        }
        info = FileInfo {size.width(), size.height(), format, BitsOfQtFormat(reader.imageFormat())};
        return {};
    }
    // The other formats tell their size within the first bytes, or are refused.
    Result r = ReadInfoFromData(format == ImgFormatUnknown ? head : file.read(256 * 1024), path, info);
    // ReadInfoFromData does not know the path, so its message for damaged or unrecognised files is
    // replaced by one that names the file. Other failures, such as a refused format, keep their
    // more exact text.
    if (!r.ok() && r.status == ImgErrFileDamaged)
        r.message = QStringLiteral("The file %1 is not a picture this program can read, or is damaged.").arg(path);
    return r;
}

// atLeast is used for JPEG alone and lets the codec decode scaled down; an invalid size asks for
// no scaling. The limit check reckons with an eighth at best: a width of 20001 counts as (20001 +
// 7) / 8 = 2501, or as atLeast's width if that is larger. out and infoOut are set on success only.
Result Decode(
    const QByteArray& data, const QString& fileName, int bits, QSize atLeast, ImageBitmap& out, FileInfo* infoOut)
{
    if (bits != 0 && bits != 8 && bits != 24 && bits != 32)
        return Fail(ImgErrInvalidParameter, QStringLiteral("Pictures load at 8, 24 or 32 bits per pixel."));
    FileInfo info;
    Result r = ReadInfoFromData(data, fileName, info);
    if (!r.ok())
        return r;
    // The limit applies to what is decoded: a JPEG file decoded scaled may be larger.
    if (!BitmapSizeAllowed(info.width, info.height)
        && !(info.format == ImgFormatJpeg && atLeast.isValid()
            && BitmapSizeAllowed(std::max<qint64>(atLeast.width(), (info.width + 7) / 8),
                std::max<qint64>(atLeast.height(), (info.height + 7) / 8))))
        return Fail(ImgErrNoMemory,
            QStringLiteral("The picture of %1 x %2 pixels is too large to load.").arg(info.width).arg(info.height));

    // Refused before anything is decoded, so a bomb costs no time.
    // (Headers, palettes and markers hold no pixels; the 4096 is a margin.)
    if (qint64(info.width) * info.height > (data.size() + 4096) * PixelsPerByteAtBest(data, info.format))
        return Fail(ImgErrFileRead,
            QStringLiteral("The picture file could not be read: it claims %1 x %2 pixels, more than its %3 bytes can hold.")
                .arg(info.width)
                .arg(info.height)
                .arg(data.size()));

    ImageBitmap b;
    if (info.format == ImgFormatJpeg) {
        QImage decoded;
        QString why;
        if (!jpeg::Decode(data, atLeast, decoded, &why))
            return Fail(ImgErrFileDamaged, QStringLiteral("The JPEG file is damaged: %1").arg(why));
        // JPEG has no transparent entry, hence -1.
        b = ToBitmap(decoded, -1, info.bits, bits);
    } else if (info.format == ImgFormatGif) {
        gif::Decoded decoded;
        QString why;
        if (!gif::Decode(data, decoded, &why))
            return Fail(ImgErrFileDamaged, QStringLiteral("The GIF file is damaged: %1").arg(why));
        b = ToBitmap(decoded.image, decoded.transparentIndex, 8, bits);
        // The GIF decoder's answer stands, even when it is -1 and ToBitmap found a clear palette
        // entry. At 24 or 32 bits there is no palette for the index to point into.
        if (bits == 0 || bits == 8)
            b.transparentIndex = decoded.transparentIndex;
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QtFormatName(info.format));
        // This is a static setting of QImageReader, so it holds for the whole program from here
        // on. It has to be made before read(), which fails on pictures above the limit.
        reader.setAllocationLimit(kReaderAllocationLimitMb);
        QImage decoded;
        // Both tests are needed to be sure of a picture: a reader that reports success must also
        // have delivered pixels.
        if (!reader.read(&decoded) || decoded.isNull()) {
            if (info.format == ImgFormatTiff)
                return TiffNotRead(buffer);
            return Fail(ImgErrFileDamaged, QStringLiteral("The picture file is damaged: %1").arg(reader.errorString()));
        }
        b = ToBitmap(decoded, -1, info.bits, bits);
    }
    if (b.isNull())
        return Fail(ImgErrNoMemory, QStringLiteral("There is not enough memory for the picture."));
    out = b;
    if (infoOut)
        *infoOut = info;
    return {};
}

// Decodes into rows the caller already owns, so a JPEG needs no second full-size picture. target
// must be RGB32 and exactly of the file's size; alpha is not passed on.
Result DecodeColorsInto(const QByteArray& data, const QString& fileName, QImage& target)
{
    FileInfo info;
    Result r = ReadInfoFromData(data, fileName, info);
    if (!r.ok())
        return r;
    if (target.format() != QImage::Format_RGB32 || target.size() != QSize(info.width, info.height))
        return Fail(ImgErrInvalidParameter, QStringLiteral("The picture is not of the size asked for."));
    if (info.format != ImgFormatJpeg) {
        // Other formats decode on their own and are copied over.
        ImageBitmap b;
        r = Decode(data, fileName, 32, QSize(), b);
        if (!r.ok())
            return r;
        // The target was checked against the header's size, but the decoded picture may differ
        // from it, and the copy below would then run past one of the two.
        if (b.color.size() != target.size() || b.color.format() != QImage::Format_RGB32)
            return Fail(
                ImgErrFileDamaged, QStringLiteral("The picture file is damaged: its size is not what it claims."));
        // bits() would detach a shared target and the pixels would land in a private copy instead
        // of the caller's picture; constBits() does not detach.
        uchar* const bits = const_cast<uchar*>(target.constBits());
        // Rows are placed by the target's own stride. For a target 100 pixels wide inside a
        // picture 400 wide, 400 bytes are copied per row and the rows lie 1600 bytes apart.
        for (int y = 0; y < b.height(); ++y)
            std::memcpy(bits + y * target.bytesPerLine(), b.color.constScanLine(y), size_t(b.width()) * 4);
        return {};
    }
    // The same test as in Decode, which this path bypasses. A JPEG of 1000 bytes may claim (1000 +
    // 4096) x 1024 = 5218304 pixels: 2000 x 2000 passes and 3000 x 2000 is refused. The cast makes
    // the product 64 bits wide.
    if (qint64(info.width) * info.height > (data.size() + 4096) * PixelsPerByteAtBest(data, info.format))
        return Fail(ImgErrFileRead,
            QStringLiteral(
                "The picture file could not be read: it claims %1 x %2 pixels, more than its %3 bytes can hold.")
                .arg(info.width)
                .arg(info.height)
                .arg(data.size()));
    QString why;
    if (!jpeg::DecodeInto(data, target, &why))
        return Fail(ImgErrFileDamaged, QStringLiteral("The JPEG file is damaged: %1").arg(why));
    return {};
}

// Turns a bitmap into the bytes of a file. The depth is the one asked for or, with bits 0, the
// bitmap's own, and each format accepts or refuses it for itself; saving does not silently change
// to another depth.
Result Encode(const ImageBitmap& b, int format, int bits, int quality, QByteArray& out)
{
    if (b.isNull())
        return Fail(ImgErrNoBitmap, QStringLiteral("There is no picture to save."));
    const int depth = bits == 0 ? b.bitsPerPixel : bits;
    switch (format) {
    case ImgFormatJpeg: {
        // 32 is accepted but written without alpha, as JPEG has none. A bitmap of 1 or 4 bits is
        // refused with bits 0 and has to be saved with bits 8.
        if (depth != 8 && depth != 24 && depth != 32)
            return Fail(ImgErrSaveFormat, QStringLiteral("JPEG files hold 8 or 24 bits per pixel."));
        // At 8 bits JPEG means grey, so a colour palette loses its colours here.
        const bool grey = depth == 8;
        const QImage image = grey ? ToGrey8(b.color) : b.color.convertToFormat(QImage::Format_RGB32);
        // quality is a factor where lower is better, so it is translated to libjpeg's scale, where
        // higher is better.
        if (!jpeg::Encode(image, LibJpegQualityForFactor(quality), out))
            return Fail(ImgErrSaveFormat, QStringLiteral("The picture could not be encoded as JPEG."));
        return {};
    }
    case ImgFormatGif: {
        // A 24-bit bitmap saved with bits 0 stops here; the caller must ask for 8 to have its
        // colours reduced.
        if (depth > 8)
            return Fail(ImgErrSaveFormat, QStringLiteral("GIF files hold at most 8 bits per pixel."));
        // A true-colour picture keeps its clear pixels as the transparent entry.
        int transparent = b.isIndexed() ? b.transparentIndex : -1;
        // For true colour the call also sets transparent, which is passed by reference, so it must
        // run before gif::Encode uses the index.
        const QImage indexed = b.isIndexed() ? b.color : ToIndexed8WithTransparency(b.color, b.alpha, transparent);
        if (indexed.isNull())
            return Fail(ImgErrNoMemory, QStringLiteral("There is not enough memory for the picture."));
        if (!gif::Encode(indexed, transparent, out))
            return Fail(ImgErrSaveFormat, QStringLiteral("The picture could not be encoded as GIF."));
        return {};
    }
    case ImgFormatPng:
    case ImgFormatBmp:
    case ImgFormatTiff:
    case ImgFormatIcon: {
        const char* name = QtFormatName(format);
        QImage image;
        if (depth == 1) {
            image = PaletteForWriting(b).convertToFormat(QImage::Format_Mono);
        } else if (depth <= 8) {
            // In PNG a grey palette is written as plain grey values; the other formats and colour
            // palettes keep the palette.
            image = b.isIndexed() && HasGreyRamp(b.color) && format == ImgFormatPng ? ToGrey8(b.color)
                                                                                    : PaletteForWriting(b);
        } else if (depth == 16 && format == ImgFormatPng) {
            // The grey is still 8-bit in substance: converting spreads each value over 16 bits,
            // 0x80 becoming 0x8080, and adds no finer steps.
            image = ToGrey8(b.color).convertToFormat(QImage::Format_Grayscale16);
        } else if (depth == 24) {
            // RGB32 has no alpha, so an alpha plane of the bitmap is left out of the file.
            image = b.color.convertToFormat(QImage::Format_RGB32);
        } else if (depth == 32) {
            image = WithAlpha(b);
        } else {
            return Fail(ImgErrSaveFormat,
                QStringLiteral("Pictures cannot be saved at %1 bits per pixel in this format.").arg(depth));
        }
        return QtWrite(image, name, out);
    }
    case ImgFormatTga:
    case ImgFormatCursor:
        // These two formats can be read but not written, and they get a message of their own,
        // apart from unknown codes.
        return Fail(ImgErrSaveFormat, QStringLiteral("Pictures cannot be saved in the TGA or cursor format."));
    default:
        return Fail(ImgErrSaveFormat, QStringLiteral("Unknown picture format code %1.").arg(format));
    }
}

} // namespace cv::imagefiles
