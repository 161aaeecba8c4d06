// Pull PAF over a generated database of 200,000 people with 400,000 media
// records: filling the wizard's names list through the name index, and the
// preview of everyone's media (the records name 200 real files, and every
// hundredth one a missing file).
#include "FakePrompt.h"
#include "JqPafImport.h"
#include "JqPafNamesView.h"
#include "PafTestWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Times two steps of the import over one generated database: filling the names list and previewing
// the media. MakeDatabase writes the file on its first call and returns the same path after that;
// both benchmarks call it ahead of their loops, so the generation is not timed. The list run opens
// the database anew in each iteration, while the preview run opens and loads it once and repeats
// only the preview.
constexpr int kPeople = 200000;
constexpr int kMediaEach = 2;
constexpr int kRealFiles = 200;

QString MakeDatabase()
{
    // The static runs this lambda once per process. The process id in the folder name keeps
    // simultaneous runs apart, and XDG_DATA_HOME points into that folder before either benchmark
    // creates its import object.
    static const QString path = [] {
        const QString dir = QDir::tempPath() + "/bench-jqpaf-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(dir + "/media");
        qputenv("XDG_DATA_HOME", (dir + "/data").toUtf8());
        QList<QByteArray> files;
        for (int i = 0; i < kRealFiles; ++i) {
            const QString f = dir + QStringLiteral("/media/picture%1.jpg").arg(i);
            QFile out(f);
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray(1000 + i, 'x'));
            files.append(f.toUtf8());
        }
        paftest::Writer w(5);
        w.people.reserve(kPeople);
        static const char* given[] = {"John", "Mary", "Ann", "Carl", "Dora", "Evan", "Fay", "Gus"};
        static const char* surnames[] = {"Smith", "Jones", "Brown", "Lee", "Young", "Hall", "King", "Wood"};
        int m = 0;
        for (int n = 0; n < kPeople; ++n) {
            paftest::Person p;
            p.given = {QByteArray(given[n % 8]) + QByteArray::number(n)};
            // The surname moves on after eight people, the given name with each one: person 9 is
            // Mary9 Jones.
            p.surname = surnames[(n / 8) % 8];
            for (int k = 0; k < kMediaEach; ++k, ++m) {
                // m runs on across people as 2n + k, so the missing file falls on m = 99, 199 and
                // so on: 4,000 of the 400,000 records, each a person's second one.
                const QByteArray file = m % 100 == 99 ? QByteArray("/nowhere/lost.jpg") : files[m % kRealFiles];
                p.media.append({file, "Title " + QByteArray::number(m), "", k == 0 ? 'P' : 'S'});
            }
            w.people.append(p);
        }
        w.Build();
        const QString file = dir + "/big.paf";
        w.Write(file);
        return file;
    }();
    return path;
}

void BM_NamesList(benchmark::State& state)
{
    const QString file = MakeDatabase();
    cv::FakePrompt prompt;
    cv::importers::JqPafHost host;
    for (auto _ : state) {
        JqPafNamesView list;
        cv::importers::JqPafImport imp(cv::importers::JqPafBuild::Paf, list, host);
        imp.db.Open(file);
        benchmark::DoNotOptimize(imp.LoadPeopleIntoList());
        benchmark::DoNotOptimize(list.RowCount());
        list.ColumnClick(1);
    }
}
BENCHMARK(BM_NamesList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewEveryone(benchmark::State& state)
{
    const QString file = MakeDatabase();
    cv::FakePrompt prompt;
    cv::importers::JqPafHost host;
    JqPafNamesView list;
    cv::importers::JqPafImport imp(cv::importers::JqPafBuild::Paf, list, host);
    imp.databasePath = file;
    imp.db.Open(file);
    imp.LoadPeopleIntoList();
    imp.options.importItems = 1;
    imp.options.who = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(imp.DoPreview());
        // The sum has to be 400,000 after each pass, so counts that ran on from one preview to the
        // next would fail here as well.
        if (imp.filesFound + imp.filesNotFound != kPeople * kMediaEach)
            state.SkipWithError("not every media record was seen");
    }
}
BENCHMARK(BM_PreviewEveryone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
