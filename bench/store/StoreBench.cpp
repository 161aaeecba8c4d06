// The project store's costs on a large generated project: 1,000 folders
// and 90,000 items, one folder of 5,000 (4,000 small JPEGs with current
// thumbnails, 500 narrations, 500 documents) and one of 1,000 of the same
// mix. Loading the folder tree; loading the large folder's items without
// decoding a picture, and the ratio to the 1,000-item folder (loading must
// grow linearly); decoding its thumbnails on demand; saving its list; 5,
// 10 and 20 photo-like 6000 x 4000 camera pictures added at once (against
// cp with ImageMagick making their thumbnails, and cp alone); the resident
// memory. Then
// the changes, last because they change the project: an unchanged
// change-watch tick over the 5,000 rows; moving all 5,000 to another folder
// (against mv); removing the 1,000; copying the large folder with its 99
// subfolders to another project (against cp -a); the recount after deleting it (against du -sb).
#include "../common/BenchFigures.h"
#include "../common/PhotoLike.h"
#include "FakeStoreHost.h"
#include "FileSystem.h"
#include "FileSystemSync.h"
#include "ProcessMemory.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoThumbnails.h"
#include "mdlSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFolders = 1000;
constexpr int kItems = 90000;
const QString kLarge = QStringLiteral("FILES00000001");
const QString kSmall = QStringLiteral("FILES00000002");

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString Record(const QString& object, const QString& file, int n)
{
    return QStringLiteral("!~{%1\r\n\tfilename &{%2}&\r\n\ttitle &{Item %3}&\r\n\tdescription &{Found in the attic, "
                          "box %3.}&\r\n\tdate &{about 19%4}&\r\n\toriginal filename &{C:\\Scans\\%2}&\r\n\titem "
                          "thumbnail &{}&\r\n%1}~!\r\n")
        .arg(object, file)
        .arg(n)
        .arg(n % 100, 2, 10, QLatin1Char('0'));
}

// One folder of real files: 80 % pictures with current thumbnails, 10 %
// narrations, 10 % documents.
void MakeRealFolder(const QString& folder, int count, const QByteArray& jpeg, const QByteArray& thumb)
{
    QDir().mkpath(folder + QStringLiteral("THUMBS"));
    QDir().mkpath(folder + QStringLiteral("Sounds"));
    QString list;
    for (int i = 0; i < count; ++i) {
        const int kind = i % 10;
        QString name;
        if (kind < 8) {
            name = QStringLiteral("picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            WriteFile(folder + name, jpeg);
            list += Record(QStringLiteral("Picture"), name, i);
        } else if (kind == 8) {
            name = QStringLiteral("narration%1.ogg").arg(i, 5, 10, QLatin1Char('0'));
            WriteFile(folder + name, QByteArray(2000, 'o'));
            list += Record(QStringLiteral("File"), name, i);
        } else {
            name = QStringLiteral("letter%1.rtf").arg(i, 5, 10, QLatin1Char('0'));
            WriteFile(folder + name, QByteArray("{\\rtf1 Dear Ann}"));
            list += Record(QStringLiteral("File"), name, i);
        }
    }
    // Thumbnails after the pictures, so they are current.
    for (int i = 0; i < count; ++i)
        if (i % 10 < 8) {
            const QString name = QStringLiteral("picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_SmallThumb.jpg"), thumb);
            WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_LargeThumb.jpg"), thumb);
        }
    for (int i = 0; i < count; i += 8) // a narration for every eighth item
        WriteFile(folder + QStringLiteral("Sounds/picture%1.jpg.ogg").arg(i, 5, 10, QLatin1Char('0')), "ogg");
    WriteFile(folder + QStringLiteral("Items.knvl"), (list + QStringLiteral("\r\n")).toUtf8());
}

struct Project {
    QTemporaryDir dir;
    QString files;
    FakeStoreHost host;
    std::unique_ptr<ProjectStore> store;

    Project()
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        ProjectState.ProjectsFolder = dir.path() + QStringLiteral("/");
        ProjectState.ProjectNumber = 1;
        Preferences.ProjectCapacityMB = 4700;
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        QDir().mkpath(files);

        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(120, 90, 60));
        QByteArray jpeg;
        {
            QFile f(dir.path() + QStringLiteral("/p.jpg"));
            picture.save(dir.path() + QStringLiteral("/p.jpg"), "JPG");
            f.open(QIODevice::ReadOnly);
            jpeg = f.readAll();
        }
        QByteArray thumb;
        {
            picture.scaled(64, 48).save(dir.path() + QStringLiteral("/t.jpg"), "JPG");
            QFile f(dir.path() + QStringLiteral("/t.jpg"));
            f.open(QIODevice::ReadOnly);
            thumb = f.readAll();
        }

        // The folder list: 1,000 folders, ten top-level ones with 99 below each.
        QString folders;
        for (int i = 1; i <= kFolders; ++i) {
            const QString key = mdlRaredo::FilesFolderName(i);
            const int top = (i - 1) / 100 * 100 + 1;
            const QString parent = i == top ? QStringLiteral("(root)") : mdlRaredo::FilesFolderName(top);
            folders += QStringLiteral("!~{Folder\r\n\tname &{%1}&\r\n\ttitle &{Folder %2}&\r\n\tparent &{%3}&\r\n\tdefault "
                                      "opened &{True}&\r\n\tfree &{False}&\r\nFolder}~!\r\n")
                           .arg(key)
                           .arg(i)
                           .arg(parent);
            QDir().mkpath(files + key);
        }
        WriteFile(files + QStringLiteral("Folders.knvl"), (folders + QStringLiteral("\r\n")).toUtf8());

        MakeRealFolder(files + kLarge + QLatin1Char('/'), 5000, jpeg, thumb);
        MakeRealFolder(files + kSmall + QLatin1Char('/'), 1000, jpeg, thumb);
        // The other items exist in their folders' lists, as the rest of a
        // large project does; only the shown folder is ever read.
        const int perFolder = (kItems - 6000) / (kFolders - 2);
        for (int i = 3; i <= kFolders; ++i) {
            QString list;
            for (int n = 0; n < perFolder; ++n)
                list += Record(QStringLiteral("Picture"), QStringLiteral("p%1.jpg").arg(n), n);
            WriteFile(files + mdlRaredo::FilesFolderName(i) + QStringLiteral("/Items.knvl"), list.toUtf8());
        }

        store = std::make_unique<ProjectStore>(host);
        store->FolderPath = files;
        // The made project on the disk, so that no benchmark waits for it.
        cv::fs::SyncVolume(files);
    }

    void Show(const QString& key)
    {
        store->tvFolders_NodeClick(store->tvFolders.Find(key));
    }
};

Project& TheProject()
{
    static Project p;
    return p;
}

double LoadItemsMs(Project& p, const QString& key)
{
    p.store->CurrentFolderPath.clear();
    QElapsedTimer t;
    t.start();
    p.store->tvFolders.Select(p.store->tvFolders.Find(key));
    p.store->CurrentFolderPath = key;
    p.store->LoadItems();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_LoadFolders(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state) {
        p.store->CurrentFolderPath = kLarge; // the tree only, not the items
        p.store->LoadFolders();
        benchmark::DoNotOptimize(p.store->tvFolders.Count());
    }
    state.counters["folders"] = p.store->tvFolders.Count();
}
BENCHMARK(BM_LoadFolders)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadItems(benchmark::State& state)
{
    Project& p = TheProject();
    const QString key = state.range(0) == 5000 ? kLarge : kSmall;
    for (auto _ : state) {
        const double ms = LoadItemsMs(p, key);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rows"] = p.store->lstFiles.RowCount();
    state.counters["decoded"] = p.store->Thumbnails.IsDecoded(1) ? 1 : 0;
}
BENCHMARK(BM_LoadItems)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadItemsRatio(benchmark::State& state)
{
    Project& p = TheProject();
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += LoadItemsMs(p, kSmall);
        large += LoadItemsMs(p, kLarge);
    }
    state.counters["ratio_5k_1k"] = large / small;
}
BENCHMARK(BM_LoadItemsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeThumbnails(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state) {
        state.PauseTiming();
        LoadItemsMs(p, kLarge);
        state.ResumeTiming();
        qint64 pixels = 0;
        for (int i = 1; i <= p.store->Thumbnails.RowThumbnailCount(); ++i)
            pixels += p.store->Thumbnails.Picture(i).width();
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["thumbnails"] = p.store->Thumbnails.RowThumbnailCount();
}
BENCHMARK(BM_DecodeThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveItems(benchmark::State& state)
{
    Project& p = TheProject();
    LoadItemsMs(p, kLarge);
    for (auto _ : state)
        p.store->SaveItems();
    state.counters["rows"] = p.store->lstFiles.RowCount();
}
BENCHMARK(BM_SaveItems)->Unit(benchmark::kMillisecond)->Iterations(20);

// Adding n photo-like 6000 x 4000 camera pictures to an empty folder in one
// AddItems (the copies, both thumbnails of each and the item list), beside
// cp of the same files into another empty folder followed by ImageMagick
// making the same two thumbnails of each, and beside cp alone. All sides are
// whole processes: ours is add_items_process, which loads the project's
// folder list and the folder before it adds. Each side's files are removed
// after its run, so that the disk holds one run's copies at a time.
void BM_AddItems(benchmark::State& state)
{
    Project& p = TheProject();
    static int round = 0;
    const int n = static_cast<int>(state.range(0));
    const QString magick = ImageMagick();
    if (magick.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const QStringList files = PhotoFolder(6000).mid(0, n);
    const QString adder = QCoreApplication::applicationDirPath() + QStringLiteral("/add_items_process");
    const auto emptyFolder = [&p] {
        const QString key = mdlRaredo::FilesFolderName(kFolders - round++);
        return std::pair<QString, QString>(key, p.files + key + QLatin1Char('/'));
    };
    const auto clear = [](const QString& folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    };
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (add_items_process)",
                [&] {
                    const auto [key, folder] = emptyFolder();
                    const ProgramTimes t
                        = TimeProgram(adder, QStringList {ProjectState.ProjectsFolder, key} << files);
                    const bool added = QDir(folder).entryList(QDir::Files).size() == n + 1; // and Items.knvl
                    clear(folder);
                    return added ? t : ProgramTimes {};
                }},
            {"cp_magick", "cp, then ImageMagick making both thumbnails",
                [&] {
                    const QString folder = emptyFolder().second;
                    QDir().mkpath(folder + QStringLiteral("THUMBS"));
                    ProgramTimes t = TimeProgram(QStringLiteral("cp"), QStringList(files) << folder);
                    const ProgramTimes thumbs
                        = TimeProgram(magick, MagickBothThumbnails(files, folder + QStringLiteral("THUMBS")));
                    clear(folder);
                    if (t.seconds < 0 || thumbs.seconds < 0)
                        return ProgramTimes {};
                    return ProgramTimes {t.seconds + thumbs.seconds, t.cpu + thumbs.cpu};
                }},
            {"cp", "cp",
                [&] {
                    const QString folder = emptyFolder().second;
                    const ProgramTimes t = TimeProgram(QStringLiteral("cp"), QStringList(files) << folder);
                    clear(folder);
                    return t;
                },
                "it copies only: no thumbnails, no item list"},
        };
        const std::string work = "Adding " + std::to_string(n) + " photo-like 6000 x 4000 JPEGs to an empty folder";
        if (!CompareInTurn(work, "all whole processes", 3, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
    }
    state.counters["items"] = n;
}
BENCHMARK(BM_AddItems)->Arg(5)->Arg(10)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Memory(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state) {
        LoadItemsMs(p, kLarge);
        for (int i = 1; i <= p.store->Thumbnails.RowThumbnailCount(); ++i)
            benchmark::DoNotOptimize(p.store->Thumbnails.Picture(i).width());
    }
    state.counters["rss_mb"] = static_cast<double>(bench::StatusKb("VmRSS:")) / 1024.0;
    state.counters["peak_mb"] = static_cast<double>(bench::StatusKb("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

double ShellMs(const QString& command)
{
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

QString Quoted(const QString& path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// The tree read, for benchmarks run on their own.
void Ready(Project& p)
{
    if (p.store->tvFolders.Count() == 0)
        p.store->LoadFolders();
}

void SelectAll(ProjectStore& store)
{
    for (int r = 1; r <= store.lstFiles.RowCount(); ++r)
        store.lstFiles.SetRowSelected(r, true);
}

void BM_WatchTickUnchanged(benchmark::State& state)
{
    Project& p = TheProject();
    Ready(p);
    LoadItemsMs(p, kLarge);
    for (auto _ : state)
        p.store->tmrCheckForItemUpdates_Timer();
    state.counters["rows"] = p.store->lstFiles.RowCount();
}
BENCHMARK(BM_WatchTickUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MoveAll5000(benchmark::State& state)
{
    Project& p = TheProject();
    Ready(p);
    const QString to = mdlRaredo::FilesFolderName(3);
    double mvMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadItemsMs(p, kLarge);
        SelectAll(*p.store);
        state.ResumeTiming();
        p.store->CopyItemsToDifferentFolder(to, false);
        state.PauseTiming();
        // The same files back with mv, as the yardstick.
        const QString from = p.files + to + QLatin1Char('/');
        const QString back = p.files + kLarge + QLatin1Char('/');
        mvMs = ShellMs(QStringLiteral("cd %1 && mv picture* narration* letter* %2 && mv THUMBS/picture* %2THUMBS/ && "
                                      "mv Sounds/picture* %2Sounds/")
                           .arg(Quoted(from), Quoted(back)));
        WriteFile(back + QStringLiteral("Items.knvl"), QByteArray());
        state.ResumeTiming();
    }
    state.counters["rows_left"] = p.store->lstFiles.RowCount();
    state.counters["mv_ms"] = mvMs;
}
BENCHMARK(BM_MoveAll5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Remove1000(benchmark::State& state)
{
    Project& p = TheProject();
    Ready(p);
    for (auto _ : state) {
        state.PauseTiming();
        LoadItemsMs(p, kSmall);
        SelectAll(*p.store);
        p.store->RemoveWithoutAsking = true;
        state.ResumeTiming();
        p.store->cmdRemoveItem_Click();
        state.PauseTiming();
        p.store->RemoveWithoutAsking = false;
        state.ResumeTiming();
    }
    state.counters["rows_left"] = p.store->lstFiles.RowCount();
}
BENCHMARK(BM_Remove1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CopyFolderToOtherProject(benchmark::State& state)
{
    Project& p = TheProject();
    Ready(p);
    const QString target = p.dir.path() + QStringLiteral("/other/");
    const QString yardstick = p.dir.path() + QStringLiteral("/yardstick/");
    QDir().mkpath(target + QStringLiteral("Files"));
    QDir().mkpath(yardstick);
    // The moved items are back in the large folder: list them again.
    LoadItemsMs(p, kLarge);
    SelectAll(*p.store);
    p.store->CurrentFolderPath = mdlRaredo::FilesFolderName(3);
    p.store->SaveItems();
    p.store->CurrentFolderPath = kLarge;
    p.store->LoadItems();
    p.store->tvFolders.Select(p.store->tvFolders.Find(kLarge));
    double cpMs = 0;
    for (auto _ : state) {
        p.store->CopyToOtherProject(target);
        state.PauseTiming();
        QStringList folders;
        for (int i = 1; i <= 100; ++i)
            folders << Quoted(p.files + mdlRaredo::FilesFolderName(i));
        cpMs = ShellMs(QStringLiteral("cp -a %1 %2").arg(folders.join(QLatin1Char(' ')), Quoted(yardstick)));
        state.ResumeTiming();
    }
    state.counters["cp_a_ms"] = cpMs;
    state.counters["copied_items"] = static_cast<double>(QDir(target + QStringLiteral("Files/") + kLarge).entryList(QDir::Files).size());
}
BENCHMARK(BM_CopyFolderToOtherProject)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecountAfterDeletingTheFolder(benchmark::State& state)
{
    Project& p = TheProject();
    Ready(p);
    p.store->tvFolders.Select(p.store->tvFolders.Find(kLarge));
    p.store->cmdDeleteFolder_Click(); // the default answer is Yes
    const QString project = QFileInfo(p.files.chopped(1)).absolutePath();
    double duMs = 0;
    for (auto _ : state) {
        mdlRaredo::VerifySpaceAvailable();
        state.PauseTiming();
        duMs = ShellMs(QStringLiteral("du -sb %1 > /dev/null").arg(Quoted(project)));
        state.ResumeTiming();
    }
    state.counters["du_sb_ms"] = duMs;
    state.counters["folders_left"] = p.store->tvFolders.Count();
}
BENCHMARK(BM_RecountAfterDeletingTheFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
