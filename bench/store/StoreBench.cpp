// The project store's costs on a large generated project: 1,000 folders
// and 90,000 items, one folder of 5,000 (4,000 small JPEGs with current
// thumbnails, 500 narrations, 500 documents) and one of 1,000 of the same
// mix. Loading the folder tree; loading the large folder's items without
// decoding a picture, and the ratio to the 1,000-item folder (loading must
// grow linearly); decoding its thumbnails on demand; saving its list; 500
// added files; the resident memory.
#include "FakeStoreHost.h"
#include "FileSystem.h"
#include "ProcessMemory.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoThumbnails.h"
#include "mdlSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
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
    QString sources;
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

        sources = dir.path() + QStringLiteral("/sources/");
        QDir().mkpath(sources);
        for (int i = 0; i < 500; ++i)
            WriteFile(sources + QStringLiteral("added%1.jpg").arg(i), jpeg);

        store = std::make_unique<ProjectStore>(host);
        store->FolderPath = files;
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

void BM_AddItems500(benchmark::State& state)
{
    Project& p = TheProject();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString key = mdlRaredo::FilesFolderName(kFolders - round++);
        p.store->tvFolders.Select(p.store->tvFolders.Find(key));
        p.store->CurrentFolderPath = key;
        p.store->LoadItems();
        state.ResumeTiming();
        for (int i = 0; i < 500; ++i)
            p.store->AddItem(p.sources + QStringLiteral("added%1.jpg").arg(i), QString(), QString(), false);
    }
    state.counters["rows"] = p.store->lstFiles.RowCount();
}
BENCHMARK(BM_AddItems500)->Unit(benchmark::kMillisecond)->Iterations(1);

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
