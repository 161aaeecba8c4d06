// Rich text at the sizes the system meets: the plain text of a folder's worth
// of descriptions, and reading and writing a large document, against unrtf's
// text conversion of the same document.
#include "RichText.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A description as the old control stored it, about 1 KB.
QString Description(int n)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                                 "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red128\\green0\\blue0;}\r\n"
                                 "\\viewkind4\\uc1\\pard\\f0\\fs17 ");
    while (rtf.size() < 1000) {
        rtf += QStringLiteral("Picture %1 of the summer at the lake, with \\b Grandma\\b0 , \\i Uncle Jo\\'eb\\i0  "
                              "and \\cf1 the caf\\'e9\\cf0 .\\par\r\n{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
                              "\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 item\\par\r\n\\pard ")
                   .arg(n);
    }
    return rtf + QStringLiteral("\\par\r\n}\r\n");
}

// About 2 MB of RTF: many formatted paragraphs.
const QString& LargeDocument()
{
    static const QString doc = [] {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                                     "{\\colortbl ;\\red200\\green0\\blue0;}\r\n");
        int n = 0;
        while (rtf.size() < 2 * 1024 * 1024) {
            rtf += QStringLiteral("\\pard\\qj\\f%1\\fs%2 Paragraph %3: the family moved to the farm in "
                                  "\\b 1931\\b0 , where \\i the old barn\\i0  still stands; \\cf1 caf\\'e9 \\u937?\\cf0 "
                                  "and a \\tab tab.\\par\r\n")
                       .arg(n % 2)
                       .arg(20 + n % 8)
                       .arg(n);
            ++n;
        }
        return rtf + QLatin1Char('}');
    }();
    return doc;
}

void BM_PlainText10000Descriptions(benchmark::State& state)
{
    std::vector<QString> descriptions;
    for (int i = 0; i < 10000; ++i)
        descriptions.push_back(Description(i));
    for (auto _ : state)
        for (const QString& d : descriptions)
            benchmark::DoNotOptimize(cv::RichText::PlainText(d));
    state.counters["descriptions"] = 10000;
}
BENCHMARK(BM_PlainText10000Descriptions)->Unit(benchmark::kMillisecond);

void BM_Read2MB(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        cv::RichText::Read(LargeDocument(), doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * LargeDocument().size());
}
BENCHMARK(BM_Read2MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Write2MB(benchmark::State& state)
{
    QTextDocument doc;
    cv::RichText::Read(LargeDocument(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::RichText::Write(doc));
}
BENCHMARK(BM_Write2MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainText2MB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(cv::RichText::PlainText(LargeDocument()));
}
BENCHMARK(BM_PlainText2MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same document through "unrtf --text", as a child program.
void BM_UnrtfText2MB(benchmark::State& state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.rtf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(LargeDocument().toLatin1());
    f.close();
    for (auto _ : state) {
        QProcess p;
        p.start(unrtf, {QStringLiteral("--text"), path});
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
}
BENCHMARK(BM_UnrtfText2MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
