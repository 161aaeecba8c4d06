// A Fennick media row's date text from outside, read as both generations'
// coded dates and as their eight-digit dates.
#include "FennickDates.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cv::importers::fennick;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto warn = [](const QString&) {};
    FennickDate(text, true, warn);
    FennickDate(text, false, warn);
    try {
        DateFromString(text.left(8));
    } catch (...) {
    }
    DateDirection(text.left(1));
    DateQuality(text.left(1));
    return 0;
}
