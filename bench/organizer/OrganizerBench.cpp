// The organizer on a folder of 5,000 items (4,000 JPEGs with current
// thumbnails, 500 narrations, 500 documents): the store's bare load of the
// folder, also a moment after the folder changed; selecting it in the window until the first screen shows real
// thumbnails (with how many repaints the arrival of the thumbnails took);
// scrolling to the end until that screen's thumbnails are decoded, with the
// number decoded by then (about two screens, never the whole folder).
#include "ItemGridView.h"
#include "ItemList.h"
#include "ProjectState.h"
#include "ProjectStore.h"
#include "SettingsStore.h"
#include "ThumbnailLoader.h"
#include "frmOrganizer.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kLarge = QStringLiteral("FILES00000001");
const QString kEmpty = QStringLiteral("FILES00000002");

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray Jpeg(const QString& path, int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(120, 90, 60));
    picture.save(path, "JPG");
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Counts the grid's repaints.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Project {
    QTemporaryDir dir;
    QString files;
    std::unique_ptr<frmOrganizer> window;
    PaintCounter counter;

    Project()
    {
        cv::SetSettingsStore(std::make_shared<cv::MemorySettingsStore>());
        ProjectState.ProjectsFolder = dir.path() + QStringLiteral("/");
        ProjectState.ProjectNumber = 1;
        ProjectState.ProjectTitle = QStringLiteral("Bench");
        Preferences.ProjectCapacityMB = 4700;
        files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        const QString folder = files + kLarge + QLatin1Char('/');
        QDir().mkpath(folder + QStringLiteral("THUMBS"));
        QDir().mkpath(files + kEmpty);
        const QByteArray jpeg = Jpeg(dir.path() + QStringLiteral("/p.jpg"), 640, 480);
        const QByteArray thumb = Jpeg(dir.path() + QStringLiteral("/t.jpg"), 88, 66);
        QString list;
        for (int i = 0; i < 5000; ++i) {
            const int kind = i % 10;
            QString name;
            QString object = QStringLiteral("File");
            if (kind < 8) {
                name = QStringLiteral("picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
                WriteFile(folder + name, jpeg);
                object = QStringLiteral("Picture");
            } else if (kind == 8) {
                name = QStringLiteral("narration%1.ogg").arg(i, 5, 10, QLatin1Char('0'));
                WriteFile(folder + name, QByteArray(2000, 'o'));
            } else {
                name = QStringLiteral("letter%1.rtf").arg(i, 5, 10, QLatin1Char('0'));
                WriteFile(folder + name, QByteArray("{\\rtf1 Dear Ann}"));
            }
            list += QStringLiteral("!~{%1\r\n\tfilename &{%2}&\r\n\ttitle &{Item %3}&\r\n\tdescription &{Box %3.}&\r\n%1}~!\r\n")
                        .arg(object, name)
                        .arg(i);
        }
        for (int i = 0; i < 5000; ++i)
            if (i % 10 < 8) {
                const QString name = QStringLiteral("picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
                WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_SmallThumb.jpg"), thumb);
                WriteFile(folder + QStringLiteral("THUMBS/") + name + QStringLiteral(".KNVL_LargeThumb.jpg"), thumb);
            }
        WriteFile(folder + QStringLiteral("Items.knvl"), (list + QStringLiteral("\r\n")).toUtf8());
        WriteFile(files + QStringLiteral("Folders.knvl"),
            QStringLiteral("!~{Folder\r\n\tname &{%1}&\r\n\ttitle &{Large}&\r\n\tparent &{(root)}&\r\nFolder}~!\r\n"
                           "!~{Folder\r\n\tname &{%2}&\r\n\ttitle &{Empty}&\r\n\tparent &{(root)}&\r\nFolder}~!\r\n\r\n")
                .arg(kLarge, kEmpty)
                .toUtf8());

        window = std::make_unique<frmOrganizer>(frmOrganizer::Options {QSize(1280, 1024)});
        window->show();
        // A screen wide enough for the Thumb column beside the titles.
        window->resize(1280, 960);
        QApplication::processEvents();
        window->lstFiles->viewport()->installEventFilter(&counter);
        ShowFolder(kEmpty);
    }

    ProjectStore& Store() { return window->Store(); }
    void ShowFolder(const QString& key)
    {
        Store().tvFolders_NodeClick(Store().tvFolders.Find(key));
        QApplication::processEvents();
    }
    // The store's bare load of the large folder, chosen in the tree, in seconds.
    double LoadLargeFolderSeconds()
    {
        QElapsedTimer t;
        t.start();
        Store().tvFolders.Select(Store().tvFolders.Find(kLarge));
        Store().CurrentFolderPath = kLarge;
        Store().LoadItems();
        return static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    void Repaint()
    {
        // Rendered as the screen would show it.
        QApplication::processEvents();
        (void)window->grab();
        QApplication::processEvents();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Project>& ProjectSlot()
{
    static std::unique_ptr<Project> p;
    return p;
}
Project& TheProject()
{
    if (!ProjectSlot())
        ProjectSlot() = std::make_unique<Project>();
    return *ProjectSlot();
}

void BM_StoreLoadItems(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state) {
        p.ShowFolder(kEmpty);
        state.SetIterationTime(p.LoadLargeFolderSeconds());
    }
    state.counters["rows"] = p.Store().lstFiles.RowCount();
}
BENCHMARK(BM_StoreLoadItems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SelectToFirstScreenOfThumbnails(benchmark::State& state)
{
    Project& p = TheProject();
    int repaints = 0;
    for (auto _ : state) {
        p.ShowFolder(kEmpty);
        QElapsedTimer t;
        t.start();
        p.ShowFolder(kLarge);
        p.Repaint(); // the first screen with loading pictures; it queues the rows in view
        p.window->Thumbnails().WaitIdle();
        p.counter.paints = 0;
        QApplication::processEvents(); // the coalesced update with the real thumbnails
        p.Repaint();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        repaints = p.counter.paints;
    }
    state.counters["decoded"] = p.window->Thumbnails().DoneCount();
    state.counters["repaints_after_decode"] = repaints;
}
BENCHMARK(BM_SelectToFirstScreenOfThumbnails)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ScrollToEndThumbnails(benchmark::State& state)
{
    Project& p = TheProject();
    for (auto _ : state) {
        p.ShowFolder(kEmpty);
        p.ShowFolder(kLarge);
        p.Repaint();
        p.window->Thumbnails().WaitIdle();
        QElapsedTimer t;
        t.start();
        p.window->lstFiles->scrollToBottom();
        p.Repaint();
        p.window->Thumbnails().WaitIdle();
        QApplication::processEvents();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.counters["decoded"] = p.window->Thumbnails().DoneCount();
    state.counters["rows"] = p.Store().lstFiles.RowCount();
}
BENCHMARK(BM_ScrollToEndThumbnails)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bare load a moment after the folder changed (a hidden file made and
// removed again), when its listing may not be trusted across lookups.
void BM_StoreLoadItemsJustChanged(benchmark::State& state)
{
    Project& p = TheProject();
    const QString marker = p.files + kLarge + QStringLiteral("/.just-changed");
    for (auto _ : state) {
        p.ShowFolder(kEmpty);
        WriteFile(marker, "x");
        QFile::remove(marker);
        state.SetIterationTime(p.LoadLargeFolderSeconds());
    }
    state.counters["rows"] = p.Store().lstFiles.RowCount();
}
BENCHMARK(BM_StoreLoadItemsJustChanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ProjectSlot().reset();
    return 0;
}
