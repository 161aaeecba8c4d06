#pragma once

#include "ImageBitmap.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Picture files of the image component: what a file is (told from its bytes,
// not its name), its size and depth without decoding it, decoding at a depth,
// and encoding in a format and depth. JPEG and GIF go through libjpeg and
// giflib, the other formats through Qt's image readers and writers.
namespace cv::imagefiles {

struct FileInfo {
    int width = 0;
    int height = 0;
    int format = 0; // ImageFormatCode
    int bits = 0; // the file's own bits per pixel
};

// status and, for a failure, a sentence naming the cause.
struct Result {
    int status = 0;
    QString message;
    bool ok() const { return status == 0; }
};

// The format code told by the first bytes (and, for TGA, which has no mark of
// its own, by the name's extension); 0 when unknown. A format that is known
// but cannot be read sets refusedName (e.g. "PCX").
int SniffFormat(const QByteArray& head, const QString& fileName, QString* refusedName);

Result ReadInfo(const QString& path, FileInfo& info);
Result ReadInfoFromData(const QByteArray& data, const QString& fileName, FileInfo& info);

// bits 0 (the file's own), 8, 24 or 32. With a valid atLeast a JPEG file is
// decoded scaled down, but never below that size; the caller resizes.
Result Decode(const QByteArray& data, const QString& fileName, int bits, QSize atLeast, ImageBitmap& out,
    FileInfo* info = nullptr);

// The colours of a picture at full size straight into target, which must be
// Format_RGB32 of the picture's size (it may be a view of rows of a larger
// picture); a JPEG file is decoded into it without a picture of its own.
Result DecodeColorsInto(const QByteArray& data, const QString& fileName, QImage& target);

// bits 0 keeps the bitmap's own depth. quality is the component's JPEG
// quality factor.
Result Encode(const ImageBitmap& bitmap, int format, int bits, int quality, QByteArray& out);

// A palette image with exactly the bitmap's colours when it has at most
// maxColors (2 to 256), else one quantised to that many.
QImage ToIndexed8(const QImage& rgb32, int maxColors = 256);

// A palette image for a GIF file of a true-colour picture whose pixels of
// alpha below 128 become one transparent entry (transparentIndex, -1 when
// no pixel is transparent).
QImage ToIndexed8WithTransparency(const QImage& rgb32, const QImage& alpha8, int& transparentIndex);

} // namespace cv::imagefiles
