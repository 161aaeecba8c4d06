// Opening the menu designer on a saved 60-object page (40 shapes, 20
// texts) until its first paint, with the page saved with and without the
// quick-load caches.
#include "MenuPage.h"
#include "ProjectState.h"
#include "mdiFrontPage.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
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

void BM_OpenToFirstPaint(benchmark::State& state)
{
    static QTemporaryDir projects;
    static bool made = false;
    const QString folder = projects.path() + QLatin1Char('/');
    if (!made) {
        MakePage(folder, 1, true);
        MakePage(folder, 2, false);
        made = true;
    }
    const bool quickLoad = state.range(0) != 0;
    ProjectState.ProjectsFolder = folder;
    ProjectState.ProjectNumber = quickLoad ? 1 : 2;
    Preferences.ImageQuickLoad = quickLoad;
    for (auto _ : state) {
        mdiFrontPage w(ModePresentationMenu);
        w.showGettingStarted = [] { return -5; };
        w.Load();
        benchmark::DoNotOptimize(w.compositor.leadPaint.HasImage());
        if (w.page.PaintObjectsOrder.size() != 60)
            state.SkipWithError(qPrintable(QStringLiteral("the page opened with %1 objects").arg(w.page.PaintObjectsOrder.size())));
        w.page.CancelDesignerOpen = true;
    }
}

} // namespace

BENCHMARK(BM_OpenToFirstPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
