// Analysing a generated Raredo Tree Maker file of 100,000 people (extracting
// its database streams and reading every person), and counting one
// founder's descendants over the whole table.
#include "FakePrompt.h"
#include "FtmFileWriter.h"
#include "FtmImport.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPeople = 100000;

QString MakeFile()
{
    static const QString path = [] {
        const QString dir = QDir::tempPath() + "/bench-ftm-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        qputenv("XDG_DATA_HOME", (dir + "/data").toUtf8());
        ftmtest::FtmFileBuilder b;
        b.people.reserve(kPeople);
        // Couples of two founders' lines: person n's parents are n/2 and n/2 + 1
        // when those come before it, so every generation doubles.
        for (int n = 1; n <= kPeople; ++n) {
            ftmtest::Person p;
            p.name = QStringLiteral("Person %1 Smith").arg(n);
            p.birth1 = ftmtest::Date(2, 1 + n % 28, 1 + n % 12, 1700 + n % 300);
            if (n > 2) {
                p.father = n / 2;
                p.mother = n / 2 + 1 < n ? n / 2 + 1 : 0;
            }
            b.people.append(p);
        }
        const QString file = dir + "/big.ftw";
        b.Write(file);
        return file;
    }();
    return path;
}

struct Quiet final : cv::importers::ftm::FtmHost {
};

void BM_Analyse(benchmark::State& state)
{
    const QString file = MakeFile();
    cv::FakePrompt prompt;
    Quiet host;
    for (auto _ : state) {
        cv::importers::ftm::FtmImport imp;
        imp.ftwPath = file;
        benchmark::DoNotOptimize(imp.LoadStuff(host, nullptr));
        imp.RemoveTempFiles();
    }
}
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);

void BM_CountDescendants(benchmark::State& state)
{
    const QString file = MakeFile();
    cv::FakePrompt prompt;
    Quiet host;
    cv::importers::ftm::FtmImport imp;
    imp.ftwPath = file;
    imp.LoadStuff(host, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(imp.FindNumDescendants(kPeople / 4));
    imp.RemoveTempFiles();
}
BENCHMARK(BM_CountDescendants)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
