// Rich text at the sizes the system meets: the plain text of a folder's worth
// of descriptions, and reading and writing a large document. Reading is
// timed at three sizes against unrtf's text conversion of the same document
// in the same run; the ratios are printed at the end.
#include "RichText.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <chrono>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

// About kb KB of RTF: many formatted paragraphs.
QString MakeDocument(int kb)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                                 "{\\colortbl ;\\red200\\green0\\blue0;}\r\n");
    int n = 0;
    while (rtf.size() < kb * 1024) {
        rtf += QStringLiteral("\\pard\\qj\\f%1\\fs%2 Paragraph %3: the family moved to the farm in "
                              "\\b 1931\\b0 , where \\i the old barn\\i0  still stands; \\cf1 caf\\'e9 \\u937?\\cf0 "
                              "and a \\tab tab.\\par\r\n")
                   .arg(n % 2)
                   .arg(20 + n % 8)
                   .arg(n);
        ++n;
    }
    rtf += QLatin1Char('}');
    return rtf;
}

const QString& Document(int kb)
{
    static std::map<int, QString> documents;
    auto it = documents.find(kb);
    if (it == documents.end())
        it = documents.emplace(kb, MakeDocument(kb)).first;
    return it->second;
}

const QString& LargeDocument()
{
    return Document(2048);
}

struct ReadFigures {
    double readMs = 0;
    double unrtfMs = 0;
};
std::map<int, ReadFigures>& Figures()
{
    static std::map<int, ReadFigures> figures;
    return figures;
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

void BM_Read(benchmark::State& state)
{
    const int kb = static_cast<int>(state.range(0));
    const QString& rtf = Document(kb);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTextDocument doc;
        cv::RichText::Read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Read as plain text, the document would start with its RTF header.
        if (!doc.begin().text().startsWith(QLatin1String("Paragraph 0:")))
            state.SkipWithError("the document did not read as rich text");
    }
    Figures()[kb].readMs = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_Read)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The same documents through "unrtf --text", as a child program.
void BM_UnrtfText(benchmark::State& state)
{
    const int kb = static_cast<int>(state.range(0));
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.rtf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Document(kb).toLatin1()) < 0) {
        state.SkipWithError("cannot write the document");
        return;
    }
    f.close();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.start(unrtf, {QStringLiteral("--text"), path});
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            state.SkipWithError("unrtf failed");
    }
    Figures()[kb].unrtfMs = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnrtfText)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintSummary()
{
    if (Figures().empty())
        return;
    std::printf("\n    KB   read ms   unrtf --text ms   ratio\n");
    for (const auto& [kb, f] : Figures()) {
        std::printf("%6d   %7.1f   ", kb, f.readMs);
        if (f.unrtfMs > 0 && f.readMs > 0)
            std::printf("%15.1f   %5.2f x\n", f.unrtfMs, f.readMs / f.unrtfMs);
        else
            std::printf("%15s\n", "-");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
