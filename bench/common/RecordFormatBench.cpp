// Loading and parsing a large item list: load, parse, every sub-record and
// the searchable text, for growing numbers of picture records.
#include "clsStringBuilder.h"
#include "mdlFileFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds a text of nested picture records, saves it once to a temporary folder and times reading
// it back. ItemList writes the records with BeginObject and EndObject in matching pairs after a
// ResetDepth, and ReadItemList walks through the saved file object by object, parsing each item,
// its face labels and its searchable text. Only the reading is in the timed loop.
QString ItemList(int items)
{
    using namespace mdlFileFormat;
    clsStringBuilder sb;
    sb.eraseIt();
    ResetDepth();
    for (int i = 0; i < items; ++i) {
        sb.Add(BeginObject(QStringLiteral("Item")));
        sb.Add(FieldLine(QStringLiteral("filename"), QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
        sb.Add(FieldLine(QStringLiteral("title"), QStringLiteral("Summer at the lake, picture %1").arg(i)));
        // The value has a line break inside it, so the reading also covers fields of more than one
        // line.
        sb.Add(FieldLine(QStringLiteral("description"),
                         QStringLiteral("Grandmother and the cousins on the jetty.\r\nTaken by uncle %1.").arg(i % 97)));
        // Days go from 1 to 28 and start again: item 27 gets 28 and item 28 gets 1, without a
        // leading zero.
        sb.Add(FieldLine(QStringLiteral("date"), QStringLiteral("1964-07-%1").arg(1 + i % 28)));
        sb.Add(FieldLine(QStringLiteral("item thumbnail"), QStringLiteral("THUMBS\\IMG_%1.jpg").arg(i)));
        sb.Add(FieldLine(QStringLiteral("type"), QStringLiteral("1")));
        sb.Add(FieldLine(QStringLiteral("narration"), QString()));
        sb.Add(FieldLine(QStringLiteral("source file"), QStringLiteral("C:\\Scans\\Album 3\\scan%1.tif").arg(i)));
        sb.Add(BeginObject(QStringLiteral("Face Labels")));
        sb.Add(FieldLine(QStringLiteral("font name"), QStringLiteral("Arial")));
        sb.Add(FieldLine(QStringLiteral("font color"), QStringLiteral("16777215")));
        sb.Add(FieldLine(QStringLiteral("back color"), QStringLiteral("0")));
        // Three labels for each item mean four ParseRecord calls when reading it, one for the item
        // and three for the labels, or 40,000 for 10,000 items.
        for (int k = 0; k < 3; ++k) {
            sb.Add(BeginObject(QStringLiteral("Face Label")));
            sb.Add(FieldLine(QStringLiteral("text"), QStringLiteral("Cousin number %1").arg(k)));
            sb.Add(FieldLine(QStringLiteral("left"), QStringLiteral("0.%1").arg(k + 1)));
            sb.Add(FieldLine(QStringLiteral("top"), QStringLiteral("0.25")));
            sb.Add(FieldLine(QStringLiteral("width"), QStringLiteral("0.15")));
            sb.Add(FieldLine(QStringLiteral("height"), QStringLiteral("0.2")));
            sb.Add(EndObject(QStringLiteral("Face Label")));
        }
        sb.Add(EndObject(QStringLiteral("Face Labels")));
        sb.Add(EndObject(QStringLiteral("Item")));
    }
    return sb.GetContent();
}

// What opening a folder does with its list: every item, its face labels and
// its searchable text.
[[gnu::noinline]] qsizetype ReadItemList(const QString& path)
{
    // The sum mixes the labels' field counts with the lengths of the searchable texts. It serves
    // only as a result that depends on the work, which DoNotOptimize then keeps alive, and is not
    // a figure to report.
    qsizetype fields = 0;
    mdlFileFormat::ForEachObjectInFile(path, [&](const QString&, QStringView body) {
        const ParsedRecord item = mdlFileFormat::ParseRecord(body);
        const ParsedRecord labels = mdlFileFormat::GetSubRecord(item, QStringLiteral("Face Labels"));
        for (const QString& label : labels.ObjectBodies)
            fields += mdlFileFormat::ParseRecord(label).FieldCount;
        fields += mdlFileFormat::GetSearchableText(item).size();
    });
    return fields;
}

void BM_LoadParseItemList(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Items.knvl");
    mdlFileFormat::SaveFile(path, ItemList(items));
    const qint64 bytes = QFileInfo(path).size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadItemList(path));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    // This gives the library the N for the Complexity fit below: if the time grows in line with
    // the items, each doubling from 10,000 to 40,000 doubles it.
    state.SetComplexityN(items);
}
BENCHMARK(BM_LoadParseItemList)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
