// A Chronwell topic's Data from outside: inflated (capped), its picture
// elements found, each one's hexadecimal bytes decoded and inflated; the
// same bytes are also taken as the topic text itself.
#include "ChronwellImport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cv::importers::chronwell;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& text : {Decompress(bytes), QString::fromLatin1(bytes)}) {
        for (const PictureElement& p : FindPictures(text)) {
            if (const std::optional<QByteArray> packed = HexBytes(p.hex))
                Inflate(*packed, 1 << 20);
        }
    }
    return 0;
}
