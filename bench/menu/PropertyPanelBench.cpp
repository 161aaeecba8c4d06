// The designer's property panel on a 60-object page (20 shapes, 20 texts,
// 20 pictures): a change of selection (the categories shown, the panel
// filled from the records and its widgets shown again), and the filling of
// one category alone.
#include "MenuPage.h"
#include "PanelController.h"
#include "ProjectState.h"
#include "PropertyPanelView.h"
#include "mdiFrontPage.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace cv::menu;

namespace {

// Members are destroyed in reverse order, so the window goes before the temporary folder that
// holds its picture and project files.
struct Page {
    QTemporaryDir projects;
    std::unique_ptr<mdiFrontPage> window;
    QList<ObjectRef> objects;
};

// Builds the page on the first call only; a set window marks it as done. Both benchmarks therefore
// share one page, and each starts with the selection the previous one left.
Page& ThePage()
{
    static Page p;
    if (p.window)
        return p;
    ProjectState.ProjectsFolder = p.projects.path() + QLatin1Char('/');
    ProjectState.ProjectNumber = 1;
    QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject));
    QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject));
    QDir().mkpath(MenuPage::WorkingFolder());
    const QString picture = p.projects.path() + QStringLiteral("/photo.png");
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    QPainter painter(&img);
    painter.fillRect(QRect(100, 80, 200, 140), QColor(250, 210, 40));
    painter.end();
    img.save(picture);
    p.window = std::make_unique<mdiFrontPage>(ModePresentationMenu);
    mdiFrontPage& w = *p.window;
    // These callbacks answer in place of a user, so they must be set before Load() and the click
    // handlers run.
    w.showGettingStarted = [] { return 2; };
    w.showPageSize = [&w] {
        w.SetSize(720, 480);
        return false;
    };
    w.chooseShape = [](int) { return 9001; };
    w.Load();
    for (int i = 0; i < 20; ++i) {
        w.pctShapes_Click();
        w.pctText_Click();
        w.AddPicture(picture);
    }
    // Interleaves the kinds: entries 0, 1, 2 are shape 0, text 0, picture 0, and entry 3 is shape
    // 1. Neighbours in the list always differ in kind.
    for (int i = 0; i < 20; ++i)
        p.objects << ObjectRef {ItemShape, i} << ObjectRef {ItemText, i} << ObjectRef {ItemPicture, i};
    w.page.CancelDesignerOpen = true;
    return p;
}

void BM_SelectionChange(benchmark::State& state)
{
    Page& p = ThePage();
    mdiFrontPage& w = *p.window;
    qsizetype next = 0;
    for (auto _ : state) {
        // Wraps after the 60th object. Picture 19 is followed by shape 0, so every step, the wrap
        // included, selects another kind of object.
        const ObjectRef o = p.objects[next++ % p.objects.size()];
        w.editor.SetSelectedItem(o, false);
        benchmark::DoNotOptimize(w.propertyPanelView()->Controller().panelShown);
    }
}

void BM_PanelFill(benchmark::State& state)
{
    Page& p = ThePage();
    mdiFrontPage& w = *p.window;
    // Selection and category are settled before the loop, so that only the filling is timed.
    w.editor.SetSelectedItem({ItemPicture, 3}, false);
    PanelController& c = w.propertyPanelView()->Controller();
    c.ShowCategory(CategoryEffects);
    for (auto _ : state) {
        c.LoadSettingsPanel();
        benchmark::DoNotOptimize(c.values.sldShadowOffset);
    }
}

} // namespace

BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelFill)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before QApplication is constructed, because Qt picks its platform plugin there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/state")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~Courier New~@~");
    // Derived from the list above, so a change of fonts must keep this order.
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The page is a static and would outlive app; its widgets have to be destroyed while the
    // application object still exists.
    ThePage().window.reset();
    return 0;
}
