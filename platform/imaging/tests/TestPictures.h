#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

struct jpeg_compress_struct;

// Pictures the tests make for themselves, so no fixture has to be trusted.
namespace cv::testing {

// A colourful test picture: gradients, discs and bars.
QImage TestPicture(int width, int height);

// A JPEG file written by libjpeg from CMYK values in the Adobe (inverted)
// convention, so that ink 0 is stored as 255.
QByteArray CmykJpeg(int width, int height, int c, int m, int y, int k);

// A JPEG file written by libjpeg whose every line is `row`: `setUp` gives
// the compressor the picture's size, components and colour space, then its
// defaults and settings.
QByteArray JpegOfEqualRows(const std::vector<unsigned char>& row, const std::function<void(jpeg_compress_struct&)>& setUp);

// A GIF89a file written with giflib directly: a 4-colour palette, the given
// pixel indices row by row, and the given transparent index.
QByteArray PaletteGif(int width, int height, const QByteArray& indices, int transparentIndex);

} // namespace cv::testing
