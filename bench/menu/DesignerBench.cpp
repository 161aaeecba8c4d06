// Opening the menu designer on a saved 60-object page (40 shapes, 20
// texts) until its first paint, with the page saved with and without the
// quick-load caches, and both in turn with their ratio.
#include "MenuPage.h"
#include "ProjectState.h"
#include "mdiFrontPage.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cv::menu;

namespace {

// Builds and saves the page once per quick-load setting, in its own project.
void MakePage(const QString& projects, int project, bool quickLoad)
{
    ProjectState.ProjectsFolder = projects;
    ProjectState.ProjectNumber = project;
    Preferences.ImageQuickLoad = quickLoad;
    QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject));
    QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject));
    QDir().mkpath(MenuPage::WorkingFolder());
    mdiFrontPage w(ModePresentationMenu);
    w.showGettingStarted = [] { return 2; };
    w.showPageSize = [&w] {
        w.SetSize(720, 480);
        return false;
    };
    w.chooseShape = [](int) { return 9001; };
    w.Load();
    for (int i = 0; i < 40; ++i) {
        w.pctShapes_Click();
        CanvasControl& c = w.page.Control(ItemShape, i);
        c.left = float((10 + (i % 8) * 85) * 15);
        c.top = float((10 + (i / 8) * 90) * 15);
    }
    for (int i = 0; i < 20; ++i) {
        w.pctText_Click();
        CanvasControl& c = w.page.Control(ItemText, i);
        c.left = float((20 + (i % 4) * 170) * 15);
        c.top = float((300 + (i / 4) * 30) * 15);
    }
    w.pctSave_Click();
    w.page.CancelDesignerOpen = true;
}

// The projects, each page saved once: 1 with the caches, 2 without.
QString Projects()
{
    static QTemporaryDir projects;
    static const QString folder = [] {
        const QString f = projects.path() + QLatin1Char('/');
        MakePage(f, 1, true);
        MakePage(f, 2, false);
        return f;
    }();
    return folder;
}

// One open to the first paint; false when the page came out wrong.
bool OpenOnce(bool quickLoad)
{
    ProjectState.ProjectsFolder = Projects();
    ProjectState.ProjectNumber = quickLoad ? 1 : 2;
    Preferences.ImageQuickLoad = quickLoad;
    mdiFrontPage w(ModePresentationMenu);
    w.showGettingStarted = [] { return -5; };
    w.Load();
    benchmark::DoNotOptimize(w.compositor.leadPaint.HasImage());
    const bool whole = w.page.PaintObjectsOrder.size() == 60;
    w.page.CancelDesignerOpen = true;
    return whole;
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    Projects();
    const bool quickLoad = state.range(0) != 0;
    for (auto _ : state)
        if (!OpenOnce(quickLoad))
            state.SkipWithError("the page opened without its 60 objects");
}

// Both in turn, each iteration: quick load on, off, and their ratio.
void BM_QuickLoadAgainstRendering(benchmark::State& state)
{
    Projects();
    double on = 0;
    double off = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool a = OpenOnce(true);
        on += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const bool b = OpenOnce(false);
        off += double(t.nsecsElapsed()) / 1e6;
        if (!a || !b)
            state.SkipWithError("the page opened without its 60 objects");
    }
    const double n = double(state.iterations());
    state.counters["quick_ms"] = on / n;
    state.counters["rendered_ms"] = off / n;
    state.counters["quick_per_rendered"] = on / off;
}

} // namespace

BENCHMARK(BM_OpenToFirstPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickLoadAgainstRendering)->Unit(benchmark::kMillisecond)->MinTime(5);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/state")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~Courier New~@~");
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
