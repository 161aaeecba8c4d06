// Publishing a large generated project: FILES folders of 100 items each
// (small files with item lists and small thumbnails; 10,000 items for the
// staging and the collection). Staging (the quick-load packs and the autorun
// files), the auto-run collection with its figures, and the copy to a folder
// (every file on the disk before it is reported sent) at 2,500, 5,000 and
// 10,000 items against cp and sync of the same trees, all whole processes.
#include "../common/BenchFigures.h"
#include "AutoRunCollection.h"
#include "ProjectSender.h"
#include "PublishFigures.h"
#include "mdlRaredoDiscStaging.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kItemsPerFolder = 100;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

struct Fixture {
    QTemporaryDir dir;
    QString project;
    QString local;

    explicit Fixture(int folders)
    {
        project = dir.path() + QStringLiteral("/KVP00001/");
        local = dir.path() + QStringLiteral("/local/");
        const QByteArray picture(8 * 1024, 'p');
        const QByteArray thumb(1024, 't');
        for (int f = 1; f <= folders; ++f) {
            const QString folder = project + QStringLiteral("Files/FILES%1/").arg(f, 8, 10, QLatin1Char('0'));
            QDir().mkpath(folder + QStringLiteral("THUMBS"));
            QByteArray items;
            for (int i = 0; i < kItemsPerFolder; ++i) {
                const QString name = QStringLiteral("picture%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
                WriteFile(folder + name, picture);
                WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_SmallThumb.jpg"), thumb);
                items += "!~{Picture\r\n\tfilename &{" + name.toUtf8() + "}&\r\n\ttitle &{Picture}&\r\nPicture}~!\r\n";
            }
            WriteFile(folder + QStringLiteral("Items.knvl"), items);
        }
        WriteFile(project + QStringLiteral("project.knvl"), "!~{Project\r\n\ttitle &{Bench}&\r\nProject}~!\r\n");
        QDir().mkpath(local + QStringLiteral("prjFiles"));
        WriteFile(local + QStringLiteral("prjFiles/Playdeck"), QByteArray(4 * 1024 * 1024, 'x'));
    }
};

Fixture& Shared(int folders = 100)
{
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& f = made[folders];
    if (!f)
        f = std::make_unique<Fixture>(folders);
    return *f;
}

void BM_Staging(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        mdlRaredo::CreateItemQuickLoadFile(f.project + QStringLiteral("Files/"));
        mdlRaredo::CreateAutorunInfFile(f.project, f.local, QStringLiteral("Bench"));
    }
}
BENCHMARK(BM_Staging)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Collection(benchmark::State& state)
{
    Fixture& f = Shared();
    AutoRunCollection c;
    for (auto _ : state) {
        c.Load({f.project, f.local}, false);
        benchmark::DoNotOptimize(PublishFigures::MegabytesText(c.Adjusted(true, true, true)));
    }
    state.counters["files"] = double(c.Count());
}
BENCHMARK(BM_Collection)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving to a folder, ours beside cp and sync of the same trees, all whole
// processes: save_folder_process, built beside this benchmark, collects the
// project as the publish wizard does and copies it, every file on the disk
// before it is reported sent. cp -r keeps neither the files' times nor
// their modes; cp with --preserve=mode,timestamps keeps both, as ours does
// (the thumbnails are current by their times). Before each run the last
// copy is removed and the disk settled, so no run pays for another.
void BM_CopyToFolder(benchmark::State& state)
{
    Fixture& f = Shared(int(state.range(0)) / kItemsPerFolder);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/save_folder_process");
    QTemporaryDir root;
    const QString dest = root.path() + QStringLiteral("/copy");
    const auto fresh = [&] {
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        QProcess::execute(QStringLiteral("sync"), {});
    };
    const auto cp = [&](const QStringList& preserve) {
        fresh();
        return TimeProgram(QStringLiteral("sh"),
            {QStringLiteral("-c"),
                QStringLiteral("cp -r %4 '%1.' '%2/' && cp -r %4 '%3prjFiles' '%2/PrjFiles' && sync")
                    .arg(f.project, dest, f.local, preserve.join(QLatin1Char(' ')))});
    };
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (save_folder_process)",
                [&] {
                    fresh();
                    return TimeProgram(program, {f.project, f.local, dest});
                }},
            {"cp_r_sync", "cp -r, sync", [&] { return cp({}); }, "keeps no times or modes"},
            {"cp_preserve_sync", "cp -r --preserve=mode,timestamps, sync",
                [&] { return cp({QStringLiteral("--preserve=mode,timestamps")}); }},
        };
        const std::string work = "Save to folder, " + std::to_string(state.range(0)) + " items";
        if (!CompareInTurn(work, "all whole processes", 5, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
        state.counters["items"] = double(state.range(0));
    }
}
BENCHMARK(BM_CopyToFolder)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
