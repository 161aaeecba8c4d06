#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdio>

// JPEG through libjpeg(-turbo) directly: header reads without decoding,
// decoding scaled down by the codec itself (a 6000 x 4000 photo for a
// thumbnail is decoded at an eighth), CMYK and YCCK files, and the encoder.
namespace cv::jpeg {

struct Header {
    int width = 0;
    int height = 0;
    int components = 0; // 1 grey, 3 colour, 4 CMYK or YCCK
};

// False for a file libjpeg cannot read; for a valid file of a kind it does not
// decode (12-bit samples, the lossless or hierarchical process) unreadableKind
// names the kind ("12-bit JPEG"), else it is left empty.
bool ReadHeader(std::FILE* file, Header& header, QString* unreadableKind = nullptr);
bool ReadHeader(const QByteArray& data, Header& header, QString* unreadableKind = nullptr);

// Decodes to Format_RGB32 (or Format_Grayscale8 for a grey file). With a
// valid atLeast, the codec scales down by the largest power it can while both
// sides stay at least that large. Returns false for a damaged file; error
// receives the codec's message.
bool Decode(const QByteArray& data, QSize atLeast, QImage& out, QString* error = nullptr);

// Decodes at full size straight into target's pixels, which must be
// Format_RGB32 of the file's size (grey files give grey colours); target may
// be a view of rows of a larger picture. Nothing is allocated for the pixels.
bool DecodeInto(const QByteArray& data, QImage& target, QString* error = nullptr);

// Encodes Format_RGB32 or Format_Grayscale8 at libjpeg quality 1..100.
bool Encode(const QImage& image, int quality, QByteArray& out);

} // namespace cv::jpeg
