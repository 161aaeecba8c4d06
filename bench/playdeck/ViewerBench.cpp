// The viewer's model on a published project of 10,000 items in ten folders:
// loading it from the quick-load pack and from the item lists (and both in
// turn, with their ratio), from a pack written before it carried the lists'
// rows, opening and closing a folder of a thousand items, and a search of
// 20,000 rows for three criteria.
#include "../../playdeck/viewer/tests/ViewerFixture.h"
#include "FolderGrid.h"
#include "PlayerSearch.h"
#include "ProjectLoader.h"
#include "mdlRaredoDiscStaging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds the project in memory only; the caller's Write puts it on disk. Folder 1 hangs from
// "(root)" and the others hang from folder 1, so the tree is two levels deep.
ViewerFixture Sample(int folders, int itemsPerFolder)
{
    ViewerFixture f;
    for (int n = 1; n <= folders; ++n) {
        ViewerFixture::Folder folder {ViewerFixture::Key(n), QStringLiteral("Folder %1").arg(n),
            n == 1 ? QStringLiteral("(root)") : ViewerFixture::Key(1), {}};
        // Texts vary by remainder so that searches hit a known share: item 42 gets "uncle 42" and
        // the date 1964-07-15. Uncle 42 returns every 97 items (42, 139, up to 915), which makes
        // ten descriptions in a folder of a thousand.
        for (int i = 0; i < itemsPerFolder; ++i)
            folder.items.append({QStringLiteral("Summer at the lake, picture %1").arg(i),
                QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0')),
                ViewerFixture::Field(QStringLiteral("description"),
                    QStringLiteral("Grandmother and the cousins on the jetty, taken by uncle %1.").arg(i % 97))
                    + ViewerFixture::Field(QStringLiteral("date"), QStringLiteral("1964-07-%1").arg(1 + i % 28))});
        f.folders.append(folder);
    }
    return f;
}

// The project with its pack as publishing writes it.
QString Project()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.path() + QStringLiteral("/");
        Sample(10, 1000).Write(r);
        // The pack is made from the tree on disk, so this has to follow Write.
        mdlRaredo::CreateItemQuickLoadFile(r + QStringLiteral("Files/"));
        return r;
    }();
    return root;
}

// The same project with a pack of the lists alone, as written before.
QString ProjectWithListsPack()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.path() + QStringLiteral("/");
        Sample(10, 1000).Write(r, true);
        return r;
    }();
    return root;
}

void BM_LoadFromPack(benchmark::State& state)
{
    // Fetched ahead of the loop, so that writing the project on first use is not timed.
    const QString project = Project();
    for (auto _ : state) {
        // A new grid each time means no load finds rows left by the one before; its destruction is
        // part of the measured time.
        FolderGrid grid;
        ProjectLoader(grid, project, QString()).Load(QStringLiteral("(root)"));
        benchmark::DoNotOptimize(grid.RowCount());
    }
}

void BM_LoadFromItemLists(benchmark::State& state)
{
    const QString project = Project();
    for (auto _ : state) {
        FolderGrid grid;
        // The third argument is the only difference from BM_LoadFromPack: the project folder here,
        // an empty string there.
        ProjectLoader(grid, project, project).Load(QStringLiteral("(root)"));
        benchmark::DoNotOptimize(grid.RowCount());
    }
}

// Both ways in turn on the same project, each iteration: the pack's time,
// the lists' time and their ratio.
void PackAgainstItemLists(benchmark::State& state, const QString& project)
{
    double pack = 0;
    double lists = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            // The inner block destroys the grid before the clock is read, so each side pays for
            // its own cleanup and none of it falls on the other.
            FolderGrid grid;
            ProjectLoader(grid, project, QString()).Load(QStringLiteral("(root)"));
            benchmark::DoNotOptimize(grid.RowCount());
        }
        pack += static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        {
            FolderGrid grid;
            ProjectLoader(grid, project, project).Load(QStringLiteral("(root)"));
            benchmark::DoNotOptimize(grid.RowCount());
        }
        lists += static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pack_ms"] = pack / n;
    state.counters["lists_ms"] = lists / n;
    // Dividing the totals gives the same ratio as dividing the means. Below 1 the pack is faster:
    // 30 ms against 120 ms gives 0.25.
    state.counters["pack_per_lists"] = pack / lists;
}

void BM_PackAgainstItemLists(benchmark::State& state)
{
    PackAgainstItemLists(state, Project());
}

void BM_ListsPackAgainstItemLists(benchmark::State& state)
{
    PackAgainstItemLists(state, ProjectWithListsPack());
}

// Each iteration flips the folder once, starting with an opening, so the reported time is the mean
// of opening and closing rather than the cost of a pair.
void BM_FolderToggle(benchmark::State& state)
{
    FolderGrid grid;
    ProjectLoader(grid, Project(), QString()).Load(QStringLiteral("(root)"));
    // Looked up once, outside the timing. This is folder 1, which holds a thousand items of its
    // own and is the parent of the other nine folders.
    const int row = grid.ParentIndex(QStringLiteral("FOLDER_FILES00000001"));
    bool open = false;
    for (auto _ : state) {
        open = !open;
        grid.ShowFolderExpanded(row, open);
        benchmark::DoNotOptimize(grid.ExpandFolder(row));
        benchmark::DoNotOptimize(grid.VisibleRows().size());
    }
}

// Uses its own project of 20 folders of 1,000 items, since the shared ones hold half as many.
// Loading and splitting the criteria happen before the loop, so only the search is timed.
void BM_Search20000Rows(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QString project = [] {
        const QString r = dir.path() + QStringLiteral("/");
        Sample(20, 1000).Write(r, true);
        return r;
    }();
    FolderGrid grid;
    ProjectLoader(grid, project, QString()).Load(QStringLiteral("(root)"));
    // The quotes keep "uncle 42" together, which makes three criteria out of four words.
    const QStringList criteria = PlayerSearch::SetCriteria(QStringLiteral("cousins \"uncle 42\" jetty"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerSearch::DoSearch(grid, criteria, QStringLiteral("Any Type")).size());
}

} // namespace

BENCHMARK(BM_LoadFromPack)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadFromItemLists)->Unit(benchmark::kMillisecond)->Iterations(5);
// MinTime repeats the pair of loads for at least three seconds, so the number of pairs depends on
// the machine; the counters are therefore divided by the iterations actually run.
BENCHMARK(BM_PackAgainstItemLists)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ListsPackAgainstItemLists)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_FolderToggle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search20000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
