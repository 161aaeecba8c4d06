// A slideshow file from outside: read into a fresh document the way the
// editor opens it, written again, and that text read and written once more,
// which must give the same text.
#include "ErrorReport.h"
#include "SlideshowDocument.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        cv::SetErrorReporter([](const cv::ErrorReport&) {});
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cv::TextCodec::DecodeStored(bytes);
    SlideshowDocument first;
    first.soundLength = [](const QString&) { return 0; };
    first.LoadSlideshowText(text);
    const QString written = first.SlideshowText();
    if (mdlFileFormat::RecordDepth != 0)
        std::abort();
    SlideshowDocument second;
    second.soundLength = first.soundLength;
    second.LoadSlideshowText(written);
    second.txtTitle = first.txtTitle;
    if (second.SlideshowText() != written)
        std::abort();
    return 0;
}
