// Picture bytes from outside: every depth the component loads at, and the
// file information read that precedes a load.
#include "ImageControl.h"
#include "ImageFiles.h"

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
    return 0;
}
