// Rich text in a process of its own, as bench_richtext times it beside
// unrtf: the stored RTF of a file read whole, then either its plain text
// written out (what "unrtf --text" does) or the document the editors hold
// built from it (its number of characters written out).
//   rich_text_process text|read <file>
#include "RichText.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "read") != 0)) {
        std::fprintf(stderr, "usage: %s text|read <file>\n", argv[0]);
        return 2;
    }
    const bool text = std::strcmp(argv[1], "text") == 0;
    // The plain text needs no fonts; the document lays out in them.
    std::unique_ptr<QCoreApplication> app;
    if (text) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    // Stored RTF is ASCII: its other characters are escapes.
    const QString stored = QString::fromLatin1(in.readAll());
    if (text) {
        const QByteArray out = cv::RichText::PlainText(stored).toUtf8();
        return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) ? 0 : 1;
    }
    QTextDocument doc;
    cv::RichText::Read(stored, doc);
    std::printf("%d characters\n", doc.characterCount());
    return 0;
}
