#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Picture files of the kinds other programs write, made byte by byte (or by
// the codec's own library) from a small test picture, so that the loader is
// tried on each kind without a file from anywhere else.
namespace cv::testing {

// The 16 colours the writers draw with; every channel a multiple of 8, so
// 5- and 6-bit channels hold them exactly.
QList<QRgb> KindColours();
// The colour index of pixel (x, y) of a picture of n colours.
int KindIndex(int x, int y, int n);

// A BMP file. headerSize 12 (OS/2 1.x), 40, 52, 56, 64 (OS/2 2.x), 108 or 124;
// compression 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 4 JPEG rows, 5 PNG
// rows; 16-bit pixels are 5-5-5 when plain, 5-6-5 as bit fields; a 32-bit
// bit-field picture with alpha keeps an alpha mask (pixel (1, 0) half clear).
struct BmpKind {
    int headerSize = 40;
    int bits = 24;
    int compression = 0;
    bool topDown = false;
    bool alpha = false;
};
QByteArray BmpFile(const BmpKind& kind, int width, int height);

// A PNG file of colour type 0, 2, 3, 4 or 6 at the given bit depth, Adam7
// interlaced or not; palette files may make entry 0 clear (tRNS). Grey levels
// run (x + 2y) mod the levels there are; alpha is 255 but at (1, 0), 128.
struct PngKind {
    int colourType = 2;
    int depth = 8;
    bool interlaced = false;
    bool clearEntry = false;
};
QByteArray PngFile(const PngKind& kind, int width, int height);
// The colour PngFile draws at (x, y) (grey as its 8-bit level).
QRgb PngColour(const PngKind& kind, int x, int y);

// A TIFF file: photometric 0 (white is 0), 1, 2, 3 (palette) or 5 (CMYK);
// compression 1 none, 8 deflate, 32773 PackBits, or any other number with
// the plain rows stored under it; one strip, or tiles of 16 x 16; samples
// interleaved or in planes; extraSample -1 none, else its kind (alpha 255 but
// at (1, 0), 128); sampleFormat 3 for floating-point samples of 32 bits.
struct TiffKind {
    int photometric = 2;
    int bits = 8;
    int compression = 1;
    bool bigEndian = false;
    bool tiled = false;
    bool planes = false;
    int extraSample = -1;
    int sampleFormat = 1;
};
QByteArray TiffFile(const TiffKind& kind, int width, int height);
QRgb TiffColour(const TiffKind& kind, int x, int y);

// JPEG files written by libjpeg of one colour: grey or colour, progressive,
// arithmetic-coded, with restart markers.
struct JpegKind {
    bool grey = false;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
};
QByteArray JpegFile(const JpegKind& kind, int width, int height, QRgb colour);
// Valid JPEG files of the kinds libjpeg does not decode, written by hand: an
// 8 x 8 grey picture of 12-bit samples (extended sequential), and one of the
// lossless process.
QByteArray TwelveBitJpeg();
QByteArray LosslessJpeg();

// GIF files written by giflib: version 87a or 89a, interlaced, with a local
// palette only, a clear entry, or a second frame after the first.
struct GifKind {
    bool version89 = true;
    bool interlaced = false;
    bool localPaletteOnly = false;
    bool clearEntry = false;
    bool secondFrame = false;
};
QByteArray GifFile(const GifKind& kind, int width, int height);

} // namespace cv::testing
