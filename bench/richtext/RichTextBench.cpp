// Rich text at the sizes the system meets: the plain text of a folder's worth
// of descriptions, and reading and writing a large document. At three sizes
// the same document is also made plain text by our own process
// (rich_text_process, built beside this benchmark) and by "unrtf --text",
// both whole processes timed the same way in the same run, and read into the
// editors' document by our process beside unrtf, which does less.
#include "../common/BenchFigures.h"
#include "RichText.h"

#include <QCoreApplication>

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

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
    for (auto _ : state) {
        QTextDocument doc;
        cv::RichText::Read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
        // Read as plain text, the document would start with its RTF header.
        if (!doc.begin().text().startsWith(QLatin1String("Paragraph 0:")))
            state.SkipWithError("the document did not read as rich text");
    }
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

// The document of kb KB as a file, for the processes.
QString DocumentFile(const QTemporaryDir& dir, int kb)
{
    const QString path = dir.filePath(QStringLiteral("document-%1.rtf").arg(kb));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Document(kb).toLatin1()) < 0)
        return {};
    return path;
}

// Both sides whole processes: ours (rich_text_process) and "unrtf --text"
// on the same file, round after round in a turning order. range(0) is the
// size in KB; range(1) is 0 for our plain text (the same work as unrtf's)
// and 1 for our read into the editors' document.
void BM_Processes(benchmark::State& state)
{
    const int kb = static_cast<int>(state.range(0));
    const bool read = state.range(1) != 0;
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    const QString ours = QCoreApplication::applicationDirPath() + QStringLiteral("/rich_text_process");
    QTemporaryDir dir;
    const QString path = DocumentFile(dir, kb);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    const QString mode = read ? QStringLiteral("read") : QStringLiteral("text");
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (rich_text_process " + mode.toStdString() + ")",
                [&] { return TimeProgram(ours, {mode, path}); }},
            {"unrtf", "unrtf --text", [&] { return TimeProgram(unrtf, {QStringLiteral("--text"), path}); },
                read ? "it writes the plain text only; ours builds the formatted document the editors show" : ""},
        };
        const std::string work = std::to_string(kb) + " KB of RTF " + (read ? "read into a document" : "as plain text");
        if (!CompareInTurn(work, "both whole processes", 7, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
    }
}
BENCHMARK(BM_Processes)
    ->ArgsProduct({{512, 1024, 2048}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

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
