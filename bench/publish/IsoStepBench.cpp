// The ISO step of the burn window on large generated projects (5,000 to
// 40,000 item files in FILES folders of 100, each with its thumbnail and the
// folder's item list): the auto-run disc project is built from the wizard's
// collection and written as an ISO image, against xorriso's mkisofs
// emulation with Joliet and Rock Ridge on the same trees, both as whole
// processes. Wall and processor times are printed per size; the time per
// file should stay flat as the project grows.
#include "../common/BenchFigures.h"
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

// range(0) is the number of files the project holds (half pictures, half
// thumbnails). Ours and xorriso make an image of the same trees (the
// project at the root, the player's folder as PrjFiles), both as whole
// processes: iso_image_process, built beside this benchmark, collects the
// trees as the publish wizard does, builds the auto-run disc project and
// writes the image. Processor time is the figure to compare: xorriso
// sleeps while it writes, so its wall time swings.
void BM_IsoStep(benchmark::State& state)
{
    Project& p = ProjectOf(int(state.range(0) / 2));
    const QString out = p.dir.path() + QStringLiteral("/image.iso");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/iso_image_process");
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (iso_image_process)",
                [&] {
                    const ProgramTimes t = TimeProgram(program, {p.project, p.local, out});
                    QFile::remove(out);
                    return t;
                }},
            {"xorriso", "xorriso -as mkisofs -J -R",
                [&] {
                    const ProgramTimes t = TimeProgram(QStringLiteral("xorriso"),
                        {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                            QStringLiteral("-J"), QStringLiteral("-R"), QStringLiteral("-V"),
                            QStringLiteral("CORVANTA"), QStringLiteral("-o"), out, QStringLiteral("-graft-points"),
                            QStringLiteral("/=") + p.project,
                            QStringLiteral("/PrjFiles=") + p.local + QStringLiteral("prjFiles")});
                    QFile::remove(out);
                    return t;
                }},
        };
        const std::string work
            = "ISO image of a project of " + std::to_string(p.collection.Count()) + " files in FILES folders of 100";
        if (!CompareInTurn(work, "both whole processes", 5, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
        state.counters["files"] = double(p.collection.Count());
        state.counters["us_cpu_per_file"]
            = Median(sides[0].cpu) * 1e6 / double(std::max<qsizetype>(1, p.collection.Count()));
    }
}
BENCHMARK(BM_IsoStep)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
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
