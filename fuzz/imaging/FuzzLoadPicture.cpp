// Picture bytes from outside: every depth the component loads at, the file
// information read that precedes a load, the scaled JPEG decoding that
// thumbnails and the player's fitted view use, the picture editor's
// full-colour decoding straight into its picture, and TGA, which is told by
// the file's name alone.
#include "ImageControl.h"
#include "ImageFiles.h"

#include <QImage>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cv::imagefiles::FileInfo info;
    cv::imagefiles::ReadInfoFromData(bytes, QStringLiteral("picture.tga"), info);
    for (int bits : {0, 8, 32}) {
        cv::ImageControl c;
        if (c.LoadImageData(bytes, bits) == cv::ImgSuccess) {
            c.ResizeImage(17, 13, 2);
            QByteArray out;
            c.EncodeImage(out, cv::ImgFormatGif, 8, 2);
        }
    }
    // Decoded at a fitted size, as a thumbnail (180 x 135) or the player's
    // view is: the codec scales JPEG files down while decoding.
    for (const QSize& atLeast : {QSize(180, 135), QSize(3, 2)}) {
        cv::ImageBitmap b;
        cv::imagefiles::Decode(bytes, QStringLiteral("picture.jpg"), 24, atLeast, b);
    }
    // Into a picture of the size the file claims, as the editor makes one;
    // a claim beyond what a picture may have is refused before that.
    cv::imagefiles::FileInfo claimed;
    if (cv::imagefiles::ReadInfoFromData(bytes, QStringLiteral("picture.jpg"), claimed).ok() && claimed.width > 0
        && claimed.height > 0 && qint64(claimed.width) * claimed.height <= 4096 * 4096) {
        QImage colors(claimed.width, claimed.height, QImage::Format_RGB32);
        if (!colors.isNull())
            cv::imagefiles::DecodeColorsInto(bytes, QStringLiteral("picture.jpg"), colors);
    }
    cv::ImageBitmap tga;
    cv::imagefiles::Decode(bytes, QStringLiteral("picture.tga"), 0, QSize(), tga);
    return 0;
}
