/*
 * Builds a table of small BMP, PNG, JPEG, GIF and TIFF files in memory, pairs each with the
 * colours it must show or the words its refusal must contain, and runs one check over the whole
 * table. The builder for each format passes the same settings to the file writer and to the
 * expected colours, so the two cannot drift apart. The check saves the bytes, reads them by header
 * and in full, loads them through ImageControl and then compares. An empty colour function is what
 * marks a kind as refused, so a kind that should load must have one.
 */
#include "ImageControl.h"
#include "ImageFiles.h"
#include "PictureFileWriters.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace cv;
using namespace cv::testing;

namespace {

// Six pixels leave a part-filled byte in 1-bit and 2-bit rows (6 and 12 bits) and make a 24-bit
// BMP row need padding (18 bytes, padded to 20).
constexpr int kW = 6;
constexpr int kH = 4;

// The one pixel whose alpha is compared, within 1 level; alpha elsewhere in the picture is not
// looked at.
struct AlphaAt {
    int x, y, value;
};

// One kind of picture file: what it should show, or the kind its refusal
// must name.
struct Kind {
    // Must begin with the format and a space, since the first word in lower case becomes the
    // file's extension.
    std::string name;
    QByteArray bytes;
    std::function<QRgb(int, int)> colour; // empty: the file is refused
    // Largest difference allowed in each of red, green and blue, in 8-bit levels.
    int tolerance = 0;
    // Left empty, no alpha is checked.
    std::optional<AlphaAt> alpha;
    // Looked for as a part of the refusal message, not as the whole of it.
    QString refusedKind;
    // TIFF refusals come from decoding, and libtiff cannot tell damage from
    // a codec it lacks.
    bool refusedByHeader = true;
    // Also bounds the pixel loop in CheckKind, so it must be the size the bytes were written with.
    QSize size = QSize(kW, kH);
    int bits = 0; // the file's own depth, when the case checks it
};

// The n given here must be the number of colours the writer drew with, or the indices differ. It
// is captured by value because the function is kept in the Kind long after this call returns.
std::function<QRgb(int, int)> Indexed(int n)
{
    return [n](int x, int y) { return KindColours()[KindIndex(x, y, n)]; };
}

std::function<QRgb(int, int)> Solid(QRgb c)
{
    return [c](int, int) { return c; };
}

// Fills in a kind that must load. The depth stays 0, which skips that check until a caller such as
// Bmp sets it.
Kind Shows(std::string name, QByteArray bytes, std::function<QRgb(int, int)> colour, int tolerance = 0,
    std::optional<AlphaAt> alpha = {}, QSize size = QSize(kW, kH))
{
    Kind k;
    k.name = std::move(name);
    k.bytes = std::move(bytes);
    k.colour = std::move(colour);
    k.tolerance = tolerance;
    k.alpha = alpha;
    k.size = size;
    return k;
}

// Leaves colour empty, which sends CheckKind down its refusal branch. The header reads must refuse
// the file too, unless the caller clears refusedByHeader.
Kind Refused(std::string name, QByteArray bytes, const QString& kind)
{
    Kind k;
    k.name = std::move(name);
    k.bytes = std::move(bytes);
    k.refusedKind = kind;
    return k;
}

Kind Bmp(const std::string& name, BmpKind k, std::optional<AlphaAt> alpha = {})
{
    // A 1-bit file has 2 colours and a 4-bit file 16; 8 bits could hold 256, but the test palette
    // ends at 16.
    const int n = k.bits <= 8 ? std::min(16, 1 << k.bits) : 16;
    // The slack of 8 for 16-bit pixels covers both ways of widening 5 bits to 8: the value 31
    // becomes 248 by shifting or 255 by repeating its top bits, 7 apart.
    Kind c = Shows("BMP " + name, BmpFile(k, kW, kH), Indexed(n), k.bits == 16 ? 8 : 0, alpha);
    c.bits = k.bits;
    return c;
}

Kind RefusedBmp(const std::string& name, BmpKind k, const QString& kind)
{
    return Refused("BMP " + name, BmpFile(k, kW, kH), kind);
}

// The lambda holds its own copy of the settings. No tolerance is given, so 16-bit samples too must
// come out as exactly the 8-bit colour PngColour gives.
Kind Png(const std::string& name, PngKind k, std::optional<AlphaAt> alpha = {})
{
    return Shows(
        "PNG " + name, PngFile(k, kW, kH), [k](int x, int y) { return PngColour(k, x, y); }, 0, alpha);
}

// At 40 x 20, tiles of 16 x 16 make three columns and two rows, with the last column and row only
// partly covered by the picture.
Kind Tiff(const std::string& name, TiffKind k, int tolerance = 0, std::optional<AlphaAt> alpha = {})
{
    // Qt takes a tile larger than the whole picture for damage.
    const QSize size = k.tiled ? QSize(40, 20) : QSize(kW, kH);
    return Shows(
        "TIFF " + name, TiffFile(k, size.width(), size.height()), [k](int x, int y) { return TiffColour(k, x, y); },
        tolerance, alpha, size);
}

Kind Jpeg(const std::string& name, JpegKind k)
{
    // One flat colour keeps the loss from JPEG coding within the 6 levels allowed. The grey case
    // expects (200 * 11 + 120 * 16 + 40 * 5) / 32 = 135 in all three channels.
    const QRgb c = qRgb(200, 120, 40);
    const QRgb shown = k.grey ? qRgb(qGray(c), qGray(c), qGray(c)) : c;
    return Shows("JPEG " + name, JpegFile(k, 16, 8, c), Solid(shown), 6, std::nullopt, QSize(16, 8));
}

// GIF stores indices without loss, so each variant, the two-frame one included, must show the same
// 16-colour picture exactly.
Kind Gif(const std::string& name, GifKind k, std::optional<AlphaAt> alpha = {})
{
    return Shows("GIF " + name, GifFile(k, kW, kH), Indexed(16), 0, alpha);
}

// Uses Qt's own TIFF writer instead of TiffFile, which has no LZW. Should Qt write nothing, the
// empty array is stopped by the test's check for empty bytes.
QByteArray QtLzwTiff()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, KindColours()[KindIndex(x, y, 16)]);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1); // LZW
    writer.write(image);
    return out;
}

std::vector<Kind> Kinds()
{
    // The braces fill the settings structs in the order their fields are declared: {40, 16, 3,
    // true} is a 40-byte header, 16 bits, bit fields, top-down. A field added in the middle of a
    // struct would shift these values without an error wherever the types still convert.
    std::vector<Kind> kinds {
        Bmp("1-bit", {40, 1}),
        Bmp("4-bit", {40, 4}),
        Bmp("8-bit", {40, 8}),
        Bmp("16-bit 5-5-5", {40, 16}),
        Bmp("16-bit 5-6-5 bit fields", {40, 16, 3}),
        Bmp("24-bit", {40, 24}),
        Bmp("32-bit", {40, 32}),
        Bmp("32-bit bit fields", {40, 32, 3}),
        Bmp("8-bit run lengths", {40, 8, 1}),
        Bmp("4-bit run lengths", {40, 4, 2}),
        Bmp("top-down 24-bit", {40, 24, 0, true}),
        Bmp("top-down 8-bit", {40, 8, 0, true}),
        Bmp("top-down 16-bit", {40, 16, 0, true}),
        Bmp("V4 header 24-bit", {108, 24}),
        Bmp("V4 header 8-bit", {108, 8}),
        Bmp("V5 header 24-bit", {124, 24}),
        Bmp("V5 header 32-bit with alpha", {124, 32, 3, false, true}, AlphaAt {1, 0, 128}),
        Bmp("V5 header top-down 32-bit with alpha", {124, 32, 3, true, true}, AlphaAt {1, 0, 128}),
        Bmp("V4 header top-down 16-bit bit fields", {108, 16, 3, true}),
        Bmp("OS/2 1.x header 24-bit", {12, 24}),
        Bmp("OS/2 1.x header 8-bit", {12, 8}),
        Bmp("OS/2 1.x header 1-bit", {12, 1}),
        Bmp("OS/2 2.x header 8-bit", {64, 8}),
        RefusedBmp("with a 52-byte header", {52, 24}, QStringLiteral("BMP with a 52-byte header")),
        RefusedBmp("with a 56-byte header", {56, 32, 3}, QStringLiteral("BMP with a 56-byte header")),
        RefusedBmp("with JPEG rows", {40, 24, 4}, QStringLiteral("BMP holding a JPEG picture")),
        RefusedBmp("with PNG rows", {40, 24, 5}, QStringLiteral("BMP holding a PNG picture")),
        RefusedBmp("2-bit", {40, 2}, QStringLiteral("2-bit BMP")),
        RefusedBmp("64-bit", {40, 64}, QStringLiteral("64-bit BMP")),

        Png("grey 1-bit", {0, 1}),
        Png("grey 2-bit", {0, 2}),
        Png("grey 4-bit", {0, 4}),
        Png("grey 8-bit", {0, 8}),
        Png("grey 16-bit", {0, 16}),
        Png("palette 1-bit", {3, 1}),
        Png("palette 2-bit", {3, 2}),
        Png("palette 4-bit", {3, 4}),
        Png("palette 8-bit", {3, 8}),
        Png("palette with a clear entry", {3, 8, false, true}, AlphaAt {0, 0, 0}),
        Png("RGB 8-bit", {2, 8}),
        Png("RGB 16-bit", {2, 16}),
        Png("grey and alpha 8-bit", {4, 8}, AlphaAt {1, 0, 128}),
        Png("grey and alpha 16-bit", {4, 16}, AlphaAt {1, 0, 128}),
        Png("RGBA 8-bit", {6, 8}, AlphaAt {1, 0, 128}),
        Png("RGBA 16-bit", {6, 16}, AlphaAt {1, 0, 128}),
        Png("interlaced RGB", {2, 8, true}),
        Png("interlaced grey 2-bit", {0, 2, true}),

        Jpeg("baseline colour", {}),
        Jpeg("grey", {true}),
        Jpeg("progressive", {false, true}),
        Jpeg("arithmetic-coded", {false, false, true}),
        Jpeg("progressive arithmetic-coded", {false, true, true}),
        Jpeg("with restart markers", {false, false, false, 1}),
        Shows("JPEG CMYK", CmykJpeg(16, 8, 0, 255, 255, 0), Solid(qRgb(255, 0, 0)), 6, std::nullopt, QSize(16, 8)),
        Refused("JPEG 12-bit", TwelveBitJpeg(), QStringLiteral("12-bit JPEG")),
        Refused("JPEG lossless", LosslessJpeg(), QStringLiteral("lossless JPEG")),

        Gif("89a", {}),
        Gif("87a", {false}),
        Gif("interlaced", {true, true}),
        Gif("with a local palette only", {true, false, true}),
        Gif("with a clear entry", {true, false, false, true}, AlphaAt {0, 0, 0}),
        Gif("of two frames", {true, false, false, false, true}),

        Tiff("bilevel", {1, 1}),
        Tiff("bilevel white is zero", {0, 1}),
        Tiff("grey 4-bit", {1, 4}),
        Tiff("grey 8-bit", {1, 8}),
        Tiff("grey 8-bit white is zero", {0, 8}),
        Tiff("grey 16-bit", {1, 16}),
        Tiff("palette 4-bit", {3, 4}),
        Tiff("palette 8-bit", {3, 8}),
        Tiff("RGB 8-bit", {2, 8}),
        Tiff("RGB 16-bit", {2, 16}),
        Tiff("RGB 16-bit big-endian", {2, 16, 1, true}),
        Tiff("RGB 32-bit floating point", {2, 32, 1, false, false, false, -1, 3}, 1),
        Tiff("RGBA associated alpha", {2, 8, 1, false, false, false, 1}, 3, AlphaAt {1, 0, 128}),
        Tiff("RGBA unassociated alpha", {2, 8, 1, false, false, false, 2}, 3, AlphaAt {1, 0, 128}),
        Tiff("CMYK", {5, 8}, 1),
        Tiff("PackBits", {2, 8, 32773}),
        Tiff("deflate", {2, 8, 8}),
        Tiff("tiled grey", {1, 8, 1, false, true}),
        Tiff("tiled RGB deflate", {2, 8, 8, false, true}),
        Tiff("RGB in planes", {2, 8, 1, false, false, true}),
        Shows("TIFF LZW", QtLzwTiff(), Indexed(16)),
    };
    // TiffFile stores plain rows under a compression number it does not know, so only the tag
    // claims JPEG 2000. The refusal must still describe the samples and name the compression.
    Kind jpeg2000 = Refused("TIFF JPEG 2000", TiffFile({2, 8, 34712}, kW, kH),
        QStringLiteral("RGB TIFF of 3 samples of 8 bits, JPEG 2000 compression"));
    // Leaves only the full decode's refusal and its message to be checked; the header reads may
    // succeed, and the status is not fixed.
    jpeg2000.refusedByHeader = false;
    kinds.push_back(jpeg2000);
    return kinds;
}

// Read three ways (the header alone from bytes and from the file, the whole
// picture) and loaded through the image control.
void CheckKind(const Kind& k, const QString& path)
{
    // Must come first, as ReadInfo and LoadImageFile open the path, while the other two calls work
    // on the bytes in memory.
    WriteBytes(path, k.bytes);
    imagefiles::FileInfo fromData, fromFile;
    const imagefiles::Result infoData = imagefiles::ReadInfoFromData(k.bytes, path, fromData);
    const imagefiles::Result infoFile = imagefiles::ReadInfo(path, fromFile);
    ImageBitmap bitmap;
    const imagefiles::Result decoded = imagefiles::Decode(k.bytes, path, 32, QSize(), bitmap);
    ImageControl control;
    const int loaded = control.LoadImageFile(path, 32);

    if (!k.colour) {
        // The full decode must refuse every such kind; the two header results join the list only
        // where the header is enough to tell.
        std::vector<imagefiles::Result> refusals {decoded};
        if (k.refusedByHeader)
            refusals.insert(refusals.end(), {infoData, infoFile});
        for (const imagefiles::Result& r : refusals) {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.message.contains(k.refusedKind)) << r.message.toStdString();
            if (k.refusedByHeader) {
                EXPECT_EQ(r.status, ImgErrFormatNotSupported);
                // A sound file of an unsupported kind must not be reported to the user as a broken
                // one.
                EXPECT_FALSE(r.message.contains(QLatin1String("damaged"))) << r.message.toStdString();
            }
        }
        // The control has to hand on the decoder's own status, not a general failure code.
        EXPECT_EQ(loaded, decoded.status);
        return;
    }
    // A failed ASSERT returns from CheckKind only, so the loop in the test goes on to the next
    // kind.
    ASSERT_TRUE(infoData.ok()) << infoData.message.toStdString();
    ASSERT_TRUE(infoFile.ok()) << infoFile.message.toStdString();
    ASSERT_TRUE(decoded.ok()) << decoded.message.toStdString();
    ASSERT_EQ(loaded, 0);
    EXPECT_EQ(QSize(fromData.width, fromData.height), k.size);
    EXPECT_EQ(QSize(fromFile.width, fromFile.height), k.size);
    EXPECT_EQ(fromFile.bits, fromData.bits);
    if (k.bits) {
        EXPECT_EQ(fromData.bits, k.bits);
    }
    // Has to hold before the loop below, which takes its bounds from the expected size and would
    // otherwise ask for pixels outside the picture.
    ASSERT_EQ(QSize(control.ImageWidth(), control.ImageHeight()), k.size);
    for (int y = 0; y < k.size.height(); ++y) {
        for (int x = 0; x < k.size.width(); ++x) {
            const QRgb want = k.colour(x, y);
            const RgbLong got = control.PixelColor(x, y);
            // Channels are compared one by one, so an error in one cannot be offset by another.
            const bool near = std::abs(RedOf(got) - qRed(want)) <= k.tolerance
                && std::abs(GreenOf(got) - qGreen(want)) <= k.tolerance
                && std::abs(BlueOf(got) - qBlue(want)) <= k.tolerance;
            EXPECT_TRUE(near) << "(" << x << ", " << y << "): " << RedOf(got) << " " << GreenOf(got) << " "
                              << BlueOf(got) << " for " << qRed(want) << " " << qGreen(want) << " " << qBlue(want);
        }
    }
    if (k.alpha) {
        EXPECT_NEAR(control.PixelAlpha(k.alpha->x, k.alpha->y), k.alpha->value, 1);
    }
}

TEST(PictureKinds, EveryKindTheCodecsReadLoadsAndTheOthersAreNamed)
{
    const QString dir = MakeTempDir(QStringLiteral("kinds"));
    // Numbers the files, so two kinds of the same format never share a path.
    int n = 0;
    for (const Kind& k : Kinds()) {
        // Adds the kind's name to any failure reported inside CheckKind, whose own messages do not
        // carry it.
        SCOPED_TRACE(k.name);
        // Here in the test body a failed ASSERT ends the whole test, so the kinds after an empty
        // one are not tried.
        ASSERT_FALSE(k.bytes.isEmpty());
        // "BMP 1-bit" gives "bmp", so the first file is kind1.bmp; "jpeg" is shortened to "jpg"
        // below.
        const QString ext = QString::fromStdString(k.name).section(QLatin1Char(' '), 0, 0).toLower();
        CheckKind(k, dir + QStringLiteral("/kind%1.%2").arg(++n).arg(ext == QLatin1String("jpeg") ? "jpg" : ext));
    }
}

} // namespace
