// Writing the ISO image of a generated 2 GB project (20 folders of 100
// files of 1 MiB, sparse on disk so that the sources cost no writes) with
// the burner's image maker, against xorriso's mkisofs emulation with Joliet
// and Rock Ridge on the same tree. The figure that matters is the ratio.
#include "DiscImageMaker.h"
#include "DiscProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one set of source files and times two ways of making an ISO image from it. The Fixture
// constructor writes each file to disk and enters it in the DiscProject in the same step, so the
// image maker, which takes the project, and xorriso, which takes the folder tree, get the same
// content. TheFixture creates it once, before the first timed loop, and both benchmarks share it.
constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 100;
constexpr qint64 kFileBytes = 1024 * 1024;

struct Fixture {
    QTemporaryDir dir;
    QString tree;
    cv::DiscProject project;
    Fixture()
    {
        tree = dir.path() + QStringLiteral("/project");
        project.Reset(cv::ProjectData);
        // Parents are entered before what they hold: Files first, then each numbered folder, then
        // its pictures. Project paths use backslashes, disk paths forward slashes.
        project.CreateDir(QStringLiteral("Files"), QStringLiteral("\\"));
        for (int f = 1; f <= kFolders; ++f) {
            // Padded to eight digits, so folder 1 is FILES00000001.
            const QString name = QStringLiteral("FILES%1").arg(f, 8, 10, QLatin1Char('0'));
            const QString folder = tree + QStringLiteral("/Files/") + name;
            QDir().mkpath(folder);
            project.CreateDir(name, QStringLiteral("\\Files\\"));
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const QString path = folder + QStringLiteral("/picture%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
                QFile file(path);
                if (file.open(QIODevice::WriteOnly)) {
                    // Four real bytes, then the length is raised to 1,048,576; the rest is a hole
                    // that reads as zeros.
                    file.write("JPEG", 4);
                    file.resize(kFileBytes);
                }
                project.AddFile(path, QStringLiteral("\\Files\\") + name, QString(), false);
            }
        }
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_IsoImage(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const QString out = f.dir.path() + QStringLiteral("/ours.iso");
    cv::ImageJob job;
    job.volumeLabel = QStringLiteral("CORVANTA");
    // Taken once before the loop, so all runs are given the same time.
    job.time = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        const QString error = cv::WriteIsoImage(f.project, job, out);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        // The removal is inside the timed loop here and in the xorriso benchmark, so both figures
        // include it and each run creates its file anew.
        QFile::remove(out);
    }
    state.SetBytesProcessed(state.iterations() * f.project.ContentBytes());
}
BENCHMARK(BM_IsoImage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_XorrisoMkisofs(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const QString out = f.dir.path() + QStringLiteral("/xorriso.iso");
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("xorriso"), {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                                            QStringLiteral("-J"), QStringLiteral("-R"), QStringLiteral("-V"),
                                            QStringLiteral("CORVANTA"), QStringLiteral("-o"), out, f.tree});
        // The wait also returns false when xorriso could not be started, so a missing program is
        // reported as a failure too.
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("xorriso failed");
        QFile::remove(out);
    }
    state.SetBytesProcessed(state.iterations() * f.project.ContentBytes());
}
// The work happens in a child process, whose processor time the library's own CPU figure leaves
// out, so the rate has to come from the wall clock.
BENCHMARK(BM_XorrisoMkisofs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
