// Stored descriptions and RTF files from outside: the plain text, the reader
// and the writer. What the writer makes must be safe to store, and must read
// back to itself.
#include "RichText.h"
#include "TextCodec.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
bool SafeToStore(const QString& rtf)
{
    for (const QChar c : rtf)
        if (c.unicode() >= 0x80 || c == QLatin1Char('&') || c == QLatin1Char('~'))
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rich_text";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString stored = cv::TextCodec::DecodeStored(bytes);
    (void)cv::RichText::PlainText(stored);
    QTextDocument doc;
    cv::RichText::ReadReport report;
    cv::RichText::Read(stored, doc, &report);
    const QString once = cv::RichText::Write(doc);
    if (!SafeToStore(once))
        __builtin_trap();
    QTextDocument again;
    cv::RichText::Read(once, again);
    const QString twice = cv::RichText::Write(again);
    if (twice != once) {
        std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", qPrintable(once), qPrintable(twice));
        __builtin_trap();
    }
    (void)cv::RichText::PlainText(again);
    return 0;
}
