/*
 * Decodes runs of escaped bytes to QString and maps font charset numbers to code pages. Decode
 * handles Windows-1252 itself and asks Converter for an iconv handle for other pages. Handles, and
 * failures to open one, stay in converters_ until the destructor closes the real ones, so one
 * decoder should serve a whole parse.
 */
#include "RtfCodePage.h"

#include "TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace cv::rtf {

namespace {
// iconv_open reports failure as -1, not null, so the same value marks a page without a converter.
void* const kNoConverter = reinterpret_cast<void*>(-1);

QByteArray IconvName(int codePage)
{
    switch (codePage) {
    case 10000: return "MACINTOSH";
    case 1361: return "JOHAB";
    default: return "CP" + QByteArray::number(codePage);
    }
}
}  // namespace

CodePageDecoder::~CodePageDecoder()
{
    for (auto& [page, cd] : converters_)
        if (cd != kNoConverter)
            iconv_close(static_cast<iconv_t>(cd));
}

void* CodePageDecoder::Converter(int codePage)
{
    auto it = converters_.find(codePage);
    if (it != converters_.end())
        return it->second;
    iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).constData());
    void* v = cd == reinterpret_cast<iconv_t>(-1) ? kNoConverter : static_cast<void*>(cd);
    // A failure is stored too, so an unknown page costs one iconv_open and not one for each run of
    // bytes.
    converters_.emplace(codePage, v);
    return v;
}

QString CodePageDecoder::Decode(int codePage, const QByteArray& bytes)
{
    if (codePage == 1252 || codePage <= 0)
        return TextCodec::DecodeWindows1252(bytes);
    void* v = Converter(codePage);
    if (v == kNoConverter)
        return TextCodec::DecodeWindows1252(bytes);
    auto cd = static_cast<iconv_t>(v);
    // The handle is shared between calls, so any shift state left by the last text is cleared
    // first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QString out;
    QByteArray buf(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = static_cast<size_t>(buf.size());
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // errno is saved before the append below, whose allocation could change it.
        const int err = errno;
        out += QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.constData()),
                                  static_cast<qsizetype>((static_cast<size_t>(buf.size()) - oLeft) / 2));
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        // A byte the page does not have, or a lead byte cut off at the end.
        out += QChar(QChar::ReplacementCharacter);
        if (err == EINVAL)
            break;
        // One bad byte is stepped over and decoding resumes at the next, which may start a valid
        // character.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // 0 ANSI, 1 default, 2 symbol: the document's page
    }
}

}  // namespace cv::rtf
