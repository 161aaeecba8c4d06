#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// Bytes written as \'hh in an RTF text, in the code page of their font.
// Windows-1252 is decoded here; other pages go through iconv, whose
// converters are opened once per page and reused.
namespace cv::rtf {

class CodePageDecoder {
public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;
    ~CodePageDecoder();

    // A byte that the page cannot read becomes U+FFFD; an unknown page is
    // read as Windows-1252.
    QString Decode(int codePage, const QByteArray& bytes);

private:
    void* Converter(int codePage);
    std::map<int, void*> converters_;
};

// The code page that a font's \fcharset names; 0 when it means the document's
// own page.
int CodePageOfCharset(int charset);

}  // namespace cv::rtf
