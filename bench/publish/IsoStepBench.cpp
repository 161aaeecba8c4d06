// The ISO step of the burn window on large generated projects (5,000 to
// 40,000 item files in FILES folders of 100, each with its thumbnail and the
// folder's item list): the auto-run disc project is built from the wizard's
// collection and written as an ISO image, against xorriso's mkisofs
// emulation with Joliet and Rock Ridge on the same trees. Both times are
// printed per size; the time per file should stay flat as the project grows.
#include "AutoRunCollection.h"
#include "AutorunDiscProject.h"
#include "DiscImageMaker.h"
#include "SimulatedDiscBurner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kItemsPerFolder = 100;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// items / 100 FILES folders; each item is a picture and a thumbnail.
struct Project {
    QTemporaryDir dir;
    QString project;
    QString local;
    AutoRunCollection collection;

    explicit Project(int items)
    {
        project = dir.path() + QStringLiteral("/KVP00001/");
        local = dir.path() + QStringLiteral("/local/");
        const QByteArray picture(2 * 1024, 'p');
        const QByteArray thumb(512, 't');
        for (int f = 1; f * kItemsPerFolder <= items; ++f) {
            const QString folder = project + QStringLiteral("Files/FILES%1/").arg(f, 8, 10, QLatin1Char('0'));
            QDir().mkpath(folder + QStringLiteral("THUMBS"));
            QByteArray list;
            for (int i = 0; i < kItemsPerFolder; ++i) {
                const QString name = QStringLiteral("picture%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
                WriteFile(folder + name, picture);
                WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_SmallThumb.jpg"), thumb);
                list += "!~{Picture\r\n\tfilename &{" + name.toUtf8() + "}&\r\nPicture}~!\r\n";
            }
            WriteFile(folder + QStringLiteral("Items.knvl"), list);
        }
        WriteFile(project + QStringLiteral("project.knvl"), "!~{Project\r\n\ttitle &{Bench}&\r\nProject}~!\r\n");
        QDir().mkpath(local + QStringLiteral("prjFiles"));
        WriteFile(local + QStringLiteral("prjFiles/Playdeck"), QByteArray(1024 * 1024, 'x'));
        collection.Load({project, local}, false);
    }
};

Project& ProjectOf(int items)
{
    // One tree on disk at a time.
    static std::unique_ptr<Project> made;
    static int madeItems = -1;
    if (!made || madeItems != items) {
        made.reset();
        made = std::make_unique<Project>(items);
        madeItems = items;
    }
    return *made;
}

double XorrisoMs(const Project& p, const QString& out)
{
    QElapsedTimer t;
    t.start();
    QProcess x;
    x.start(QStringLiteral("xorriso"),
            {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"), QStringLiteral("-J"),
             QStringLiteral("-R"), QStringLiteral("-V"), QStringLiteral("CORVANTA"), QStringLiteral("-o"), out,
             QStringLiteral("-graft-points"), QStringLiteral("/=") + p.project,
             QStringLiteral("/PrjFiles=") + p.local + QStringLiteral("prjFiles")});
    if (!x.waitForFinished(-1) || x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0)
        return -1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QFile::remove(out);
    return ms;
}

// range(0) is the number of files the collection holds (half pictures, half
// thumbnails). Each iteration makes our image, then xorriso's of the same
// trees (the project at the root, the player's folder as PrjFiles).
void BM_IsoStep(benchmark::State& state)
{
    Project& p = ProjectOf(int(state.range(0) / 2));
    const QString out = p.dir.path() + QStringLiteral("/image.iso");
    cv::SimulatedDiscBurner burner;
    double projectMs = 0;
    double oursMs = 0;
    double xorrisoMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        burner.ResetProject();
        burner.SetProjectType(cv::ProjectData);
        AutorunProjectInput in;
        in.folders = p.collection.CDROMFolders;
        in.files = p.collection.CDROMFiles;
        in.projectFolder = p.project;
        in.localDataFolder = p.local;
        in.readersFolder = p.local + QStringLiteral("Readers/");
        in.logFolder = p.dir.path() + QLatin1Char('/');
        in.now = QDateTime::currentDateTimeUtc();
        if (!CreateAutorunProject(burner, in).ok) {
            state.SkipWithError("the disc project could not be built");
            break;
        }
        projectMs += double(t.nsecsElapsed()) / 1e6;
        cv::ImageJob job;
        job.volumeLabel = QStringLiteral("CORVANTA");
        job.time = in.now;
        const QString error = cv::WriteIsoImage(burner.Project(), job, out);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        oursMs += ms;
        state.SetIterationTime(ms / 1000.0);
        QFile::remove(out);
        const double x = XorrisoMs(p, out);
        if (x < 0) {
            state.SkipWithError("xorriso failed");
            break;
        }
        xorrisoMs += x;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["files"] = double(p.collection.Count());
    state.counters["project_ms"] = projectMs / n;
    state.counters["xorriso_ms"] = xorrisoMs / n;
    state.counters["ratio_to_xorriso"] = xorrisoMs > 0 ? oursMs / xorrisoMs : 0;
    state.counters["us_per_file"] = oursMs / n * 1000.0 / double(std::max<qsizetype>(1, p.collection.Count()));
}
BENCHMARK(BM_IsoStep)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
