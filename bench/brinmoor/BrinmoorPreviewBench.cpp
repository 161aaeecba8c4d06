// Pull Brinmoor's preview of generated family files of 20,000 to 100,000
// people with five pictures each (one in ten of them missing), read through
// the libmdb table source: opening the file and the whole preview pass with
// its search and log. For scale, mdb-export (Debian mdbtools) exports the
// same ten tables of the same file; the medians and their ratio are printed
// at the end for every size, so that growth shows as well.
#include "../common/BenchFigures.h"
#include "BrinmoorImport.h"
#include "Jet4Writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

// Times the import preview and mdb-export on the same generated databases. TheFamily builds one
// Family for a size at the first request and keeps it in Families, so both benchmarks of that size
// read the same file and add their timings to the same record. The preview runs the import in this
// process, while the export starts a child process for each listed table. After the benchmarks,
// main goes through Families and prints the medians, so the samples must outlive the functions
// that took them.
constexpr int kPerPerson = 5;
// 20,000 people were the size of the earlier figures.
constexpr int kSizes[] = {20000, 25000, 50000, 100000};

using jet::testing::Jet4Columns;
using jet::testing::Jet4Table;

// A finished run adds one value to each vector of its own side, so equal positions belong to the
// same run. A side that did not run leaves its vectors empty, and Median turns those into 0.
struct Family {
    QTemporaryDir dir;
    QString file;
    // One entry per run, of which the medians are printed.
    std::vector<double> previewMs;
    std::vector<double> openMs; // LoadStuff: the reader's start, the tables' transfer and decoding
    std::vector<double> passMs; // the preview pass itself, with its seeks, probes and log
    std::vector<double> readerCpuMs; // the reader process's own CPU time
    std::vector<double> ownCpuMs; // the importer's own CPU time (opening and pass), which a busy machine hardly changes
    std::vector<double> exportMs;
    std::vector<double> exportCpuMs; // the exporting processes' CPU time
};

std::map<int, std::unique_ptr<Family>>& Families()
{
    static std::map<int, std::unique_ptr<Family>> families;
    return families;
}

// The family of that many people, written once (each in its own folder).
Family& TheFamily(int people)
{
    // The first request for a size puts an empty pointer into the map; a filled one means the
    // files are written, and everything below is skipped. Building happens before the callers'
    // timed loops, so it is in no figure.
    std::unique_ptr<Family>& slot = Families()[people];
    if (slot)
        return *slot;
    slot = std::make_unique<Family>();
    Family& f = *slot;
    const QString root = f.dir.path();
    // QStandardPaths takes the user's data folder from this variable on Linux, so data looked up
    // that way stays inside the temporary folder. It is set only when a family is built and then
    // names the family built last.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    QDir().mkpath(root + "/data/Corvanta");
    QDir().mkpath(root + "/Pictures");
    for (int i = 0; i < 100; ++i) {
        QFile pic(root + QStringLiteral("/Pictures/pic-%1.jpg").arg(i));
        pic.open(QIODevice::WriteOnly);
        pic.write(QByteArray(1000 + i, 'p'));
    }
    QStringList ir {"IDIR", "Surname", "GivenName", "IDAR"};
    QString irTypes = "LTTL";
    // Names and type letters must stay in step: four letters above and nine Y here make 13
    // columns, and each person row below has 4 + 9 = 13 values.
    for (int t = 1; t <= 9; ++t) {
        ir.append(QStringLiteral("Tag%1").arg(t));
        irTypes += 'Y';
    }
    Jet4Table persons {"tblIR", Jet4Columns(ir, irTypes),
        {{"IDIR", {"IDIR"}, true}, {"LastFirst", {"Surname", "GivenName", "IDIR"}, false}}, {}};
    Jet4Table media {"tblBR",
        Jet4Columns({"idbr", "IDIR", "IDTYPE", "SortOrder", "PicType", "PicName", "IDBPPic", "PicSoundName",
                        "IDBPSound", "PicCaption", "PicDesc", "PicDate"},
            "LLILBTLTLTMT"),
        {{"IDIROrder", {"IDTYPE", "IDIR", "SortOrder"}, false}}, {}};
    static const char* const kSurnames[] = {"Smith", "Jones", "Brown", "Miller", "Larsen", "Berg", "Novak"};
    int idbr = 2;
    for (int p = 1; p <= people; ++p) {
        QVariantList person {p, kSurnames[p % 7], QStringLiteral("Given%1").arg(p), 0};
        for (int t = 1; t <= 9; ++t)
            person.append(false);
        persons.Rows.append(person);
        for (int k = 0; k < kPerPerson; ++k, ++idbr) {
            // Numbers run on across people, from 2: person 1 has 2 to 6 and person 2 has 7 to 11,
            // where 10 gives lost-10.jpg, which is not on disk. The others share the hundred files
            // above, so 107 and 207 both name pic-7.jpg.
            const QString name = idbr % 10 == 0 ? QStringLiteral("lost-%1.jpg").arg(idbr)
                                                : QStringLiteral("pic-%1.jpg").arg(idbr % 100);
            media.Rows.append({idbr, p, 0, k, 0, name, 1, QVariant(), 0, QStringLiteral("Picture %1").arg(k),
                QVariant(), QStringLiteral("1900")});
        }
    }
    // The media rows hold 1 in IDBPPic, the key of the Pictures row in tblBP. The second path,
    // Other, is listed but not created. The tables after it get columns and indexes but no rows.
    QList<Jet4Table> tables {persons, media,
        {"tblBP", Jet4Columns({"IDBP", "PicPath"}, "LT"), {{"IDBP", {"IDBP"}, true}},
            {{1, QString(root + "/Pictures")}, {2, QString(root + "/Other")}}},
        {"tblMR", Jet4Columns({"IDMR", "IDIRHusb", "IDIRWife"}, "LLL"),
            {{"IDIRHusbOrder", {"IDIRHusb", "IDMR"}, false}, {"IDIRWifeOrder", {"IDIRWife", "IDMR"}, false}}, {}},
        {"tblER", Jet4Columns({"IDER", "IDIR", "IDType", "SD"}, "LLIL"),
            {{"IDIREventSD", {"IDType", "IDIR", "SD"}, false}}, {}},
        {"tblSX", Jet4Columns({"IDSX", "IDIME", "Type", "IDSR"}, "LLIL"),
            {{"IDIMETypeOrder", {"IDIME", "Type", "IDSX"}, false}}, {}},
        {"tblNX", Jet4Columns({"IDNX", "IDIR"}, "LL"), {{"IDIROrder", {"IDIR", "IDNX"}, false}}, {}},
        {"tblCR", Jet4Columns({"IDCR", "IDIR"}, "LL"), {{"IDIR", {"IDIR"}, false}}, {}},
        {"tblSR", Jet4Columns({"IDSR", "Title"}, "LT"), {}, {}}};
    f.file = root + "/family.fdb";
    QString error;
    if (!jet::testing::WriteJet4(f.file, tables, &error))
        std::fprintf(stderr, "cannot write the family file: %s\n", qPrintable(error));
    return f;
}

// Counts the calling thread only, so work done in other threads or in child processes is not in
// it. For example, 1 s and 500,000,000 ns give 1500 ms.
double ThreadCpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The system adds a child's time here only once the child has ended and been waited for, so
// callers take the difference round a run after its processes are gone. User and system time are
// added: 2.25 s and 1.5 s give 3750 ms.
double ChildCpuMs()
{
    rusage u {};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Each callback returns at once, so the pass is timed without the cost of any display.
class QuietHost final : public cv::importers::BrinmoorPassHost {
public:
    void ShowWorking(const QString&) override { }
    void ShowCount(const QString&) override { }
    void ShowSpace(const QString&) override { }
    void ShowProgress(float) override { }
    void ProcessEvents() override { }
};

void BM_BrinmoorPreview(benchmark::State& state)
{
    const int people = static_cast<int>(state.range(0));
    Family& f = TheFamily(people);
    qint64 found = 0;
    for (auto _ : state) {
        const double childCpuBefore = ChildCpuMs();
        const double ownCpuBefore = ThreadCpuMs();
        QElapsedTimer t;
        t.start();
        double openMs = 0;
        {
            // The inner scope destroys the import before the clocks are read again; without it the
            // reader process would not yet be in the children's time.
            cv::importers::BrinmoorImport import;
            import.projectFolder = f.dir.path();
            QString error;
            if (!import.LoadStuff(f.file, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            openMs = double(t.nsecsElapsed()) / 1e6;
            QuietHost host;
            import.ProcessStuff(true, host);
            found = import.foundCount;
        }
        const double previewMs = double(t.nsecsElapsed()) / 1e6;
        f.previewMs.push_back(previewMs);
        f.openMs.push_back(openMs);
        // Closing the import falls into this part, as previewMs is read after the scope: 900 ms in
        // all with 300 ms of opening leave 600 ms.
        f.passMs.push_back(previewMs - openMs);
        // The reader has ended with the import, so its time is counted.
        f.readerCpuMs.push_back(ChildCpuMs() - childCpuBefore);
        f.ownCpuMs.push_back(ThreadCpuMs() - ownCpuBefore);
    }
    state.counters["found"] = double(found);
    state.counters["references"] = double(people * kPerPerson);
}

void BM_MdbExport(benchmark::State& state)
{
    Family& f = TheFamily(static_cast<int>(state.range(0)));
    const QString exporter = QStandardPaths::findExecutable("mdb-export");
    if (exporter.isEmpty()) {
        state.SkipWithError("mdb-export (Debian mdbtools) is not installed");
        return;
    }
    for (auto _ : state) {
        const double childCpuBefore = ChildCpuMs();
        QElapsedTimer t;
        t.start();
        // The programs run one after another, ten starts in all with tblIR listed twice, so the
        // figure includes ten process starts and ten openings of the file.
        for (const char* table :
            {"tblIR", "tblIR", "tblMR", "tblCR", "tblNX", "tblER", "tblSR", "tblSX", "tblBR", "tblBP"}) {
            QProcess p;
            // The exporter still formats all its output, but nothing is written to disk or piped
            // through this process.
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(exporter, {f.file, QString::fromLatin1(table)});
            p.waitForFinished(-1);
        }
        f.exportMs.push_back(double(t.nsecsElapsed()) / 1e6);
        f.exportCpuMs.push_back(ChildCpuMs() - childCpuBefore);
    }
}

} // namespace

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int people : kSizes)
        b->Arg(people);
}

// With the count fixed at five, each size gets five samples and the median is the third in order.
BENCHMARK(BM_BrinmoorPreview)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MdbExport)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The map is ordered by its key, so the sizes print from small to large, and only those that a
    // benchmark asked for appear.
    for (const auto& [people, family] : Families()) {
        const Family& f = *family;
        const double preview = Median(f.previewMs);
        const double exported = Median(f.exportMs);
        std::printf("%d people (%d references), medians: preview %.0f ms (opening %.0f ms, the pass %.0f ms; CPU: "
                    "ours %.0f ms, the reader's %.0f ms)",
            people, people * kPerPerson, preview, Median(f.openMs), Median(f.passMs), Median(f.ownCpuMs),
            Median(f.readerCpuMs));
        // Median gives 0 when there are no export samples, for instance without mdb-export
        // installed; the check then leaves out the comparison and avoids a division by zero. A
        // preview of 600 ms against 200 ms prints a ratio of 3.00.
        if (exported > 0)
            std::printf("; mdb-export of the same ten tables %.0f ms (CPU %.0f ms); ratio %.2f", exported,
                Median(f.exportCpuMs), preview / exported);
        std::printf("\n");
    }
    return 0;
}
