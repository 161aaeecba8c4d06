// Searching a project: every folder's item list read and matched, for
// growing projects (300 folders at the top, the items spread over them), a
// two-word query that matches about one item in a hundred, and the picture
// kind alone. Beside it, the same files through grep for the first word.
#include "ProjectSearch.h"
#include "mdlFileFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Project {
    std::unique_ptr<QTemporaryDir> dir;
    QString files;
    QList<ProjectSearch::Folder> folders;
};

Project MakeProject(int items)
{
    using namespace mdlFileFormat;
    Project p;
    p.dir = std::make_unique<QTemporaryDir>();
    p.files = p.dir->path() + QStringLiteral("/Files/");
    const int folderCount = 300;
    const int perFolder = items / folderCount;
    int n = 0;
    for (int f = 0; f < folderCount; ++f) {
        const QString key = QStringLiteral("FILES%1").arg(f + 1, 8, 10, QLatin1Char('0'));
        QDir().mkpath(p.files + key);
        p.folders.append({key, QStringLiteral("Album %1").arg(f + 1)});
        QString list;
        ResetDepth();
        for (int i = 0; i < perFolder; ++i, ++n) {
            // One item in a hundred holds both words of the query.
            const bool hit = n % 100 == 7;
            const QString ext = n % 5 == 0 ? QStringLiteral("rtf") : QStringLiteral("jpg");
            list += BeginObject(QStringLiteral("Item"));
            list += FieldLine(QStringLiteral("filename"), QStringLiteral("IMG_%1.%2").arg(n).arg(ext));
            list += FieldLine(QStringLiteral("title"), hit ? QStringLiteral("Grandmother at the lake %1").arg(n)
                                                           : QStringLiteral("Summer picture %1").arg(n));
            list += FieldLine(QStringLiteral("description"),
                              hit ? QStringLiteral("The cousins came to the reunion.")
                                  : QStringLiteral("Taken by uncle %1 on the jetty.").arg(n % 97));
            list += FieldLine(QStringLiteral("date"), QStringLiteral("1964-07-%1").arg(1 + n % 28));
            list += EndObject(QStringLiteral("Item"));
        }
        SaveFile(p.files + key + QStringLiteral("/Items.knvl"), list);
    }
    return p;
}

Project& ProjectOf(int items)
{
    static std::map<int, Project> projects;
    auto it = projects.find(items);
    if (it == projects.end())
        it = projects.emplace(items, MakeProject(items)).first;
    return it->second;
}

qint32 Search(const Project& p, const QString& criteria, ProjectSearch::ItemType type)
{
    ProjectSearch::Callbacks c;
    c.type = [type] { return type; };
    qint32 rows = 0;
    c.add = [&](const ProjectSearch::Row&) { ++rows; };
    ProjectSearch::Run(p.files, p.folders, ProjectSearch::SetCriteria(criteria), c);
    return rows;
}

// Milliseconds per search, by query and size, so that each size can be set
// beside the one a third of it.
std::map<std::pair<int, int>, double>& Figures()
{
    static std::map<std::pair<int, int>, double> figures;
    return figures;
}

// Runs the search for every iteration; counts ours_ms and, from 30,000 on,
// growth_for_3x: our time over that of a third of the items (3 is linear).
template<typename F>
void TimeSearches(benchmark::State& state, int query, F&& search)
{
    const int n = static_cast<int>(state.range(0));
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        search();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6 / static_cast<double>(state.iterations());
    Figures()[{query, n}] = ms;
    state.counters["ours_ms"] = ms;
    const auto third = Figures().find({query, n / 3});
    if (third != Figures().end())
        state.counters["growth_for_3x"] = ms / third->second;
}

void BM_SearchTwoWords(benchmark::State& state)
{
    const Project& p = ProjectOf(static_cast<int>(state.range(0)));
    qint32 rows = 0;
    TimeSearches(state, 0, [&] {
        benchmark::DoNotOptimize(rows = Search(p, QStringLiteral("grandmother reunion"), ProjectSearch::ItemType::Any));
    });
    state.counters["matches"] = rows;
    // The peer: grep listing the files that hold the first word.
    QElapsedTimer t;
    t.start();
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-i"), QStringLiteral("-F"),
                                        QStringLiteral("-l"), QStringLiteral("grandmother"), p.files});
    grep.waitForFinished(60000);
    const double grepMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    state.counters["grep_ms"] = grepMs;
    state.counters["ours_per_grep"] = state.counters["ours_ms"] / grepMs;
    state.SetComplexityN(state.range(0));
}
// Long enough for several searches of the largest project: a single cold
// one says more about the machine than about the growth.
BENCHMARK(BM_SearchTwoWords)->Arg(10000)->Arg(30000)->Arg(90000)->MinTime(2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SearchPicturesOnly(benchmark::State& state)
{
    const Project& p = ProjectOf(static_cast<int>(state.range(0)));
    qint32 rows = 0;
    TimeSearches(state, 1,
                 [&] { benchmark::DoNotOptimize(rows = Search(p, QString(), ProjectSearch::ItemType::Pictures)); });
    state.counters["matches"] = rows;
}
BENCHMARK(BM_SearchPicturesOnly)->Arg(10000)->Arg(30000)->Arg(90000)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
