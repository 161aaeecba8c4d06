#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// GIF through giflib: the first picture of a file with its exact palette and
// transparent entry, and the writer (8 bits per pixel or fewer, every pixel
// value kept when the picture has at most 256 colours).
namespace cv::gif {

struct Decoded {
    QImage image; // Format_Indexed8, logical screen size, opaque palette
    int transparentIndex = -1;
    int bitsPerPixel = 8; // the colour resolution of the file's palette
};

bool ReadSize(const QByteArray& data, int& width, int& height, int& bits);
bool Decode(const QByteArray& data, Decoded& out, QString* error = nullptr);

// image: Format_Indexed8 with at most 256 palette entries.
bool Encode(const QImage& image, int transparentIndex, QByteArray& out);

// A palette picture of at most maxColors (2 to 256) colours for a picture of
// more colours, by giflib's median-cut quantiser; pixels take the nearest
// entry. Null when memory runs out.
QImage Quantize(const QImage& rgb32, int maxColors);

} // namespace cv::gif
