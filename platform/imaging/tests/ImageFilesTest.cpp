/*
 * Checks reading and writing picture files through ImageControl, mostly with files made on the
 * spot in a temporary directory. The usual path is to write a file, read its header with
 * ReadFileInfo, load it at a chosen depth, and compare pixels with values known beforehand; the
 * saving tests go round once more through the written file. Damaged, unsupported and missing files
 * must give their own status. Header builders near the end make tiny files that claim huge sizes,
 * for the test that such files are refused.
 */
#include "ImageControl.h"
#include "ImageFiles.h"
#include "JpegQuality.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cv;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

TEST(ImageFiles, SixteenBitGreyPngLoadsAtEveryDepth)
{
    QImage grey16(64, 8, QImage::Format_Grayscale16);
    for (int y = 0; y < 8; ++y) {
        // Grayscale16 keeps two bytes a pixel, so the line is written as 16-bit values.
        auto* line = reinterpret_cast<quint16*>(grey16.scanLine(y));
        for (int x = 0; x < 64; ++x)
            line[x] = static_cast<quint16>(x * 1040);
    }
    const QString path = MakeTempDir() + "/grey16.png";
    ASSERT_TRUE(grey16.save(path, "PNG"));

    ImageControl c;
    ASSERT_EQ(c.ReadFileInfo(path), 0);
    EXPECT_EQ(c.FileInfoFormat(), ImgFormatPng);
    EXPECT_EQ(c.FileInfoBitsPerPixel(), 16);
    EXPECT_EQ(c.FileInfoWidth(), 64);
    for (int bits : {0, 8, 24, 32}) {
        ASSERT_EQ(c.LoadImageFile(path, bits), 0) << bits;
        EXPECT_EQ(c.ImageWidth(), 64);
        const int v = RedOf(c.PixelColor(63, 0));
        // Dividing by 257 maps 0..65535 onto 0..255. The last column holds 63 x 1040 = 65520,
        // which gives 254.
        EXPECT_NEAR(v, 63 * 1040 / 257, 1) << bits;
        EXPECT_EQ(GreenOf(c.PixelColor(63, 0)), v);
    }
    // Written back at its own depth it is a 16-bit grey PNG again.
    ASSERT_EQ(c.SaveImageFile(path + ".out.png", ImgFormatPng, 16, 2), 0);
    // The loop's last pass loaded at 32 bits, so it is the depth asked for in the save that brings
    // 16-bit grey back.
    EXPECT_EQ(QImageReader(path + ".out.png").imageFormat(), QImage::Format_Grayscale16);
}

TEST(ImageFiles, CmykJpegLoadsAsItsColours)
{
    const QString dir = MakeTempDir();
    // Ink amounts from 0 (none) to 255 (full), followed by the colour expected on screen.
    struct Ink {
        int c, m, y, k;
        int r, g, b;
    };
    // Full magenta and yellow leave just red. Black ink of 128 alone leaves 255 - 128 = 127 in
    // every channel.
    for (const Ink& ink : {Ink {0, 255, 255, 0, 255, 0, 0}, Ink {255, 0, 0, 0, 0, 255, 255},
             Ink {0, 0, 0, 128, 127, 127, 127}, Ink {0, 0, 0, 0, 255, 255, 255}}) {
        const QString path = dir + "/cmyk.jpg";
        WriteBytes(path, cv::testing::CmykJpeg(32, 16, ink.c, ink.m, ink.y, ink.k));
        ImageControl c;
        ASSERT_EQ(c.ReadFileInfo(path), 0);
        EXPECT_EQ(c.FileInfoFormat(), ImgFormatJpeg);
        // Four inks are stored, yet the depth reported is that of the three-channel picture they
        // turn into.
        EXPECT_EQ(c.FileInfoBitsPerPixel(), 24);
        ASSERT_EQ(c.LoadImageFile(path, 32), 0);
        const RgbLong px = c.PixelColor(16, 8);
        // JPEG is lossy, hence a tolerance of 3 on a pixel from the middle of the flat area.
        EXPECT_NEAR(RedOf(px), ink.r, 3);
        EXPECT_NEAR(GreenOf(px), ink.g, 3);
        EXPECT_NEAR(BlueOf(px), ink.b, 3);
    }
}

TEST(ImageFiles, PaletteGifGivesItsTransparentIndexAndMask)
{
    // 4 x 2: index 2 is transparent.
    const QByteArray indices("\x00\x01\x02\x03\x02\x02\x01\x00", 8);
    const QString path = MakeTempDir() + "/mask.gif";
    WriteBytes(path, cv::testing::PaletteGif(4, 2, indices, 2));

    ImageControl c;
    ASSERT_EQ(c.LoadImageFile(path, 8), 0);
    EXPECT_EQ(c.BitsPerPixel(), 8);
    // At 8 bits the transparent colour is a palette index with a flag added; taking the flag off
    // gives the index, as done below.
    EXPECT_EQ(c.TransparentColor(), kPaletteIndexFlag + 2);
    EXPECT_EQ(c.PaletteColor(2), MakeRgbLong(0, 0, 255));
    // The mask recipe: every entry white, the transparent one black, to 32 bits.
    for (int i = 0; i < 256; ++i)
        c.SetPaletteColor(i, 0xFFFFFF);
    c.SetPaletteColor(c.TransparentColor() - kPaletteIndexFlag, 0);
    // The conversion looks colours up in the edited palette, which is what turns the indexes into
    // a black and white mask.
    ASSERT_EQ(c.ConvertColorDepth(32, 1, 0, 0), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c.PixelColor(i % 4, i / 4), indices[i] == 2 ? 0 : 0xFFFFFF) << i;

    // Loaded at 32 bits the transparent pixels have alpha 0.
    ASSERT_EQ(c.LoadImageFile(path, 32), 0);
    ASSERT_TRUE(c.AlphaInUse());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c.PixelAlpha(i % 4, i / 4), indices[i] == 2 ? 0 : 255) << i;
    // At 32 bits transparency is in the alpha plane, so no transparent colour is left to report.
    EXPECT_EQ(c.TransparentColor(), 0);
}

TEST(ImageFiles, GifKeepsEveryPixelValueAndItsPalette)
{
    // The button map: white ground and the grey levels of the buttons.
    ImageControl map;
    ASSERT_EQ(map.CreateImage(300, 20, 32), 0);
    map.FillImage(0xFFFFFF);
    // Greys 0 to 254 and the white ground make exactly 256 colours, as many as a GIF palette
    // holds, so every value can be kept without loss.
    for (int n = 0; n < 255; ++n)
        map.CombineImages(
            n, 0, 1, 20,
            [n] {
                ImageControl g;
                g.CreateImage(1, 20, 32);
                g.FillImage(MakeRgbLong(n, n, n));
                return g.ImageHandle();
            }(),
            0, 0);
    const QString path = MakeTempDir() + "/ButtonAlpha.gif";
    ASSERT_EQ(map.SaveImageFile(path, ImgFormatGif, 8, 2), 0);
    ImageControl back;
    ASSERT_EQ(back.LoadImageFile(path, 32), 0);
    // Columns from 255 on were never painted over and must still be white.
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(back.PixelColor(x, 10), x < 255 ? MakeRgbLong(x, x, x) : 0xFFFFFF) << x;
}

TEST(ImageFiles, ATrueColourPictureBecomesAQuantisedGifWithItsClearPixels)
{
    // 4096 colours in smooth ramps, and a clear 8 x 8 corner in the alpha plane.
    ImageControl c;
    QImage ramps(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ramps.setPixel(x, y, qRgb(x * 4, y * 4, 255 - (x + y) * 2));
    ASSERT_EQ(c.SetImageAsPicture(ramps), 0);
    ImageControl mask;
    ASSERT_EQ(mask.CreateImage(64, 64, 8), 0);
    mask.FillImage(0xFFFFFF);
    ImageControl corner;
    // Left unfilled, the corner is black, so its pixels get alpha 0 while the rest of the mask
    // gives 255.
    corner.CreateImage(8, 8, 8);
    mask.CombineImages(0, 0, 8, 8, corner.ImageHandle(), 0, 0);
    ASSERT_EQ(c.SetAlphaChannel(mask.ImageHandle()), 0);
    const QString path = MakeTempDir() + "/ramps.gif";
    ASSERT_EQ(c.SaveImageFile(path, ImgFormatGif, 8, 2), 0);

    ImageControl back;
    ASSERT_EQ(back.LoadImageFile(path, 0), 0);
    ASSERT_EQ(back.FileInfoFormat(), ImgFormatGif);
    const RgbLong t = back.TransparentColor();
    ASSERT_NE(t, 0);
    const QImage indexed = back.ImageHandle().color;
    ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_LE(indexed.colorCount(), 256);
    // The palette fits the picture: every opaque pixel lies near its colour.
    qint64 error = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool clear = x < 8 && y < 8;
            // Works both ways: every clear pixel has the transparent index, and no opaque pixel
            // may share it.
            EXPECT_EQ(indexed.pixelIndex(x, y) == t - kPaletteIndexFlag, clear) << x << "," << y;
            if (clear)
                continue;
            const QRgb a = ramps.pixel(x, y);
            const QRgb b = indexed.pixel(x, y);
            // Adds up the differences of three channels over 4096 - 64 = 4032 opaque pixels. The
            // whole-number divisions below drop fractions, so an average just under 9 still
            // passes.
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // A palette made for this picture is off by 7 a channel on average; Qt's
    // general reduction with error diffusion by 16.
    EXPECT_LE(error / (64 * 64 - 64) / 3, 8);
}

TEST(ImageFiles, SavesInTheFileOwnFormatAndDepth)
{
    const QString dir = MakeTempDir();
    const QImage picture = cv::testing::TestPicture(60, 40);
    struct Case {
        const char* name;
        QImage image;
        int format;
        int bits;
    };
    // Format and bits are what ReadFileInfo has to report, both for the file Qt writes and for the
    // one saved over it.
    const Case cases[] = {
        {"p.png", picture, ImgFormatPng, 24},
        {"p.bmp", picture, ImgFormatBmp, 24},
        {"p8.bmp", picture.convertToFormat(QImage::Format_Indexed8), ImgFormatBmp, 8},
        {"p.jpg", picture, ImgFormatJpeg, 24},
        {"p.tif", picture, ImgFormatTiff, 24},
        {"a.png", picture.convertToFormat(QImage::Format_ARGB32), ImgFormatPng, 32},
        {"m.png", picture.convertToFormat(QImage::Format_Mono), ImgFormatPng, 1},
    };
    for (const Case& c : cases) {
        const QString path = dir + "/" + c.name;
        ASSERT_TRUE(c.image.save(path)) << c.name;
        ImageControl img;
        ASSERT_EQ(img.ReadFileInfo(path), 0) << c.name;
        EXPECT_EQ(img.FileInfoFormat(), c.format) << c.name;
        EXPECT_EQ(img.FileInfoBitsPerPixel(), c.bits) << c.name;
        ASSERT_EQ(img.LoadImageFile(path, 0), 0) << c.name;
        // The change proves that the second reading sees the newly saved file and not the first
        // one.
        ASSERT_EQ(img.Mirror(), 0);
        // Saves over the file it was loaded from, with the format and depth that file reported.
        ASSERT_EQ(img.SaveImageFile(path, img.FileInfoFormat(), img.FileInfoBitsPerPixel(), 2), 0) << c.name;
        ImageControl again;
        ASSERT_EQ(again.ReadFileInfo(path), 0);
        EXPECT_EQ(again.FileInfoFormat(), c.format) << c.name;
        EXPECT_EQ(again.FileInfoBitsPerPixel(), c.bits) << c.name;
        ASSERT_EQ(again.LoadImageFile(path, 24), 0);
        // Mirrored: the right edge now holds what was at the left.
        const QRgb want = c.image.pixel(0, 20);
        // Depths of 24 and 32 bits outside JPEG are lossless and must match exactly; JPEG and
        // palette files may be off by the amounts given.
        const int tol = c.format == ImgFormatJpeg ? 24 : (c.bits <= 8 ? 40 : 0);
        EXPECT_NEAR(RedOf(again.PixelColor(59, 20)), qRed(want), tol) << c.name;
        EXPECT_NEAR(BlueOf(again.PixelColor(59, 20)), qBlue(want), tol) << c.name;
    }
}

TEST(ImageFiles, UnreadableFormatsAndDamageAreRefusedCleanly)
{
    const QString dir = MakeTempDir();
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
    };
    // The byte strings give their length because they contain zero bytes, which would otherwise
    // end them early.
    const Case cases[] = {
        {"scan.pcx", QByteArray("\x0A\x05\x01\x08\0\0\0\0\x0F\0\x0F\0", 12) + QByteArray(128, '\0'),
            ImgErrFormatNotSupported},
        {"sun.ras", QByteArray("\x59\xA6\x6A\x95", 4) + QByteArray(60, '\1'), ImgErrFormatNotSupported},
        {"photo.jp2", QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12) + QByteArray(60, '\0'), ImgErrFormatNotSupported},
        {"clip.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(60, '\0'), ImgErrFormatNotSupported},
        {"notes.txt", "Dear cousin, the photos are attached.", ImgErrFileDamaged},
        {"empty.jpg", QByteArray(), ImgErrFileDamaged},
        {"cut.jpg", cv::testing::CmykJpeg(64, 64, 1, 2, 3, 4).left(300), ImgErrFileDamaged},
        {"cut.png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), ImgErrFileDamaged},
        {"cut.gif", QByteArray("GIF89a\x04\0\x02\0\x80\0\0", 13), ImgErrFileDamaged},
    };
    for (const Case& c : cases) {
        const QString path = dir + "/" + c.name;
        WriteBytes(path, c.bytes);
        ImageControl img;
        // A small bitmap with a known colour, to show afterwards whether a failed load touched it.
        img.CreateImage(5, 5, 24);
        img.FillImage(0x123456);
        const int info = img.ReadFileInfo(path);
        const int load = img.LoadImageFile(path, 32);
        // An unsupported format has to be recognised by the header reading already. A damaged file
        // may still have a readable header, so there it is enough that either the header reading
        // or the load fails.
        if (c.status == ImgErrFormatNotSupported)
            EXPECT_EQ(info, c.status) << c.name;
        else
            EXPECT_NE(info == 0 ? load : info, 0) << c.name;
        EXPECT_EQ(load, c.status) << c.name;
        // A failed load keeps the bitmap the instance had.
        EXPECT_EQ(img.ImageWidth(), 5) << c.name;
        EXPECT_EQ(img.PixelColor(2, 2), 0x123456) << c.name;
    }
    ImageControl img;
    EXPECT_EQ(img.LoadImageFile(dir + "/missing.png", 32), ImgErrFileNotFound);
    EXPECT_EQ(img.ReadFileInfo(dir + "/missing.png"), ImgErrFileNotFound);
    EXPECT_EQ(img.LoadImageFileAtSize(dir + "/missing.png", 10, 10, 2, 32), ImgErrFileNotFound);
}

TEST(ImageFiles, LargeJpegLoadsScaledAtTheAskedSize)
{
    const QString path = MakeTempDir() + "/big.jpg";
    ImageControl c;
    ASSERT_EQ(c.SetImageAsPicture(cv::testing::TestPicture(2400, 1600)), 0);
    ASSERT_EQ(c.SaveImageFile(path, ImgFormatJpeg, 24, 2), 0);
    ImageControl t;
    // Both sizes are 3:2, so the picture keeps its shape.
    ASSERT_EQ(t.LoadImageFileAtSize(path, 180, 120, 2, 0), 0);
    EXPECT_EQ(t.ImageWidth(), 180);
    EXPECT_EQ(t.ImageHeight(), 120);
    EXPECT_EQ(t.BitsPerPixel(), 24);
    // The file information keeps the size stored in the file, not the size loaded.
    EXPECT_EQ(t.FileInfoWidth(), 2400);
    // The yellow disc sits where it was.
    const RgbLong disc = t.PixelColor(45, 42);
    EXPECT_GT(RedOf(disc), 220);
    EXPECT_GT(GreenOf(disc), 210);
    EXPECT_LT(BlueOf(disc), 90);
}

TEST(ImageFiles, QualityFactorTable)
{
    EXPECT_EQ(LibJpegQualityForFactor(2), 95);
    EXPECT_EQ(LibJpegQualityForFactor(5), 90);
    EXPECT_EQ(LibJpegQualityForFactor(10), 85);
    EXPECT_EQ(LibJpegQualityForFactor(255), 2);
    // Starts above the highest quality, 100, so the first comparison always holds.
    int last = 101;
    // Runs past 255 to show that larger factors still give a quality of at least 1.
    for (int f = 0; f <= 300; ++f) {
        const int q = LibJpegQualityForFactor(f);
        EXPECT_LE(q, last) << f; // lower factors are never worse
        EXPECT_GE(q, 1);
        last = q;
    }
    // And the files grow with finer factors.
    ImageControl c;
    c.SetImageAsPicture(cv::testing::TestPicture(200, 150));
    QByteArray fine, coarse;
    ASSERT_EQ(c.EncodeImage(fine, ImgFormatJpeg, 24, 2), 0);
    ASSERT_EQ(c.EncodeImage(coarse, ImgFormatJpeg, 24, 120), 0);
    EXPECT_GT(fine.size(), coarse.size() * 2);
    // GIF has no 24-bit form, so the depth must suit the format; an unknown format number gets the
    // same status.
    EXPECT_EQ(c.EncodeImage(fine, ImgFormatGif, 24, 2), ImgErrSaveFormat);
    EXPECT_EQ(c.EncodeImage(fine, 4242, 24, 2), ImgErrSaveFormat);
}

} // namespace

namespace {

// Writes n bytes of v at the given place, lowest byte first: 8194 is 0x2002 and becomes 02 20 00
// 00. The array must already be long enough.
void PutLE(QByteArray& b, int at, quint32 v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = char(v >> (8 * i));
}

// The 101-byte BMP that kept the picture fuzz target busy past its time-out:
// run-length coded, two colours, and a header claiming 8194 x 9730 pixels.
QByteArray BmpBomb()
{
    // The 62 bytes are a file header of 14, an information header of 40 and two palette entries of
    // 4. With 39 bytes of picture data that makes 101, and the size fields below must agree with
    // it.
    QByteArray b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLE(b, 2, 101, 4);
    PutLE(b, 10, 62, 4);
    PutLE(b, 14, 40, 4);
    PutLE(b, 18, 8194, 4);
    PutLE(b, 22, 9730, 4);
    PutLE(b, 26, 1, 2);
    PutLE(b, 28, 8, 2);
    PutLE(b, 30, 1, 4); // RLE8
    PutLE(b, 34, 39, 4);
    PutLE(b, 46, 2, 4);
    PutLE(b, 58, 0xffffff, 4);
    // Eighteen runs of 255 pixels are 4590 pixels, not even one row of the 8194 claimed.
    for (int i = 0; i < 18; ++i)
        b += QByteArray("\xff\x01", 2);
    // The end-of-bitmap code and one spare byte, which bring the data to 36 + 3 = 39 bytes.
    b += QByteArray("\x00\x01\x00", 3);
    return b;
}

// A small real file of the format with its header's size changed.
QByteArray PngClaiming(int w, int h)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    // Width is at byte 16 and height at byte 20, highest byte first: 12000 becomes 00 00 2E E0.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    // The header chunk's checksum covers its type and data, bytes 12 to 28. It has to be worked
    // out again, or a reader could reject the file for the checksum and never get to the size.
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= uchar(png[i]);
        // Bit-by-bit CRC-32: the mask is all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied only when needed.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

QByteArray JpegClaiming(int w, int h)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage(16, 16, QImage::Format_RGB32).save(&buffer, "JPG");
    // Finds the baseline frame header. Height comes first, 5 bytes from the marker, and width
    // follows at 7, each in two bytes, highest first. If the marker is not found the file is
    // returned unchanged.
    const qsizetype sof = jpeg.indexOf("\xff\xc0");
    if (sof >= 0) {
        jpeg[sof + 5] = char(h >> 8);
        jpeg[sof + 6] = char(h);
        jpeg[sof + 7] = char(w >> 8);
        jpeg[sof + 8] = char(w);
    }
    return jpeg;
}

} // namespace

TEST(ImageFiles, APictureClaimingMorePixelsThanItsBytesHoldIsRefusedUnread)
{
    const QString dir = MakeTempDir();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"bomb.bmp", BmpBomb()},
        {"bomb.png", PngClaiming(12000, 12000)},
        {"bomb.jpg", JpegClaiming(12000, 9000)},
        {"bomb.gif", QByteArray("GIF89a\xE0\x2E\xE0\x2E\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\xE0\x2E\xE0\x2E\0\x02\x02\x4C\x01\0;",
                         35)},
    };
    // Catches a slip in the hand-built header and data, whose length fields count on 101 bytes.
    ASSERT_EQ(cases[0].bytes.size(), 101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + "/" + c.name;
        WriteBytes(path, c.bytes);
        ImageControl img;
        EXPECT_EQ(img.LoadImageFile(path, 32), ImgErrFileRead);
        // Asking for a small result must not get round the check, since the claimed size is what
        // counts.
        EXPECT_EQ(img.LoadImageFileAtSize(path, 180, 135, 2, 24), ImgErrFileRead);
        // The same bytes from memory must be refused just as they are from a file.
        EXPECT_EQ(img.LoadImageData(c.bytes, 0), ImgErrFileRead);
        imagefiles::FileInfo info;
        ImageBitmap out;
        // Calls the decoder directly because the message is in its result, while ImageControl's
        // calls return a number.
        const imagefiles::Result r = imagefiles::Decode(c.bytes, path, 0, QSize(), out, &info);
        EXPECT_TRUE(r.message.startsWith("The picture file could not be read")) << r.message.toStdString();
    }
    // The same pictures at their real size load.
    EXPECT_EQ(ImageControl().LoadImageData(PngClaiming(2, 2), 0), 0);
    // With true sizes both builders give files that load, so the refusals above come from the
    // claimed size and not from the patching.
    EXPECT_EQ(ImageControl().LoadImageData(JpegClaiming(16, 16), 0), 0);
}
