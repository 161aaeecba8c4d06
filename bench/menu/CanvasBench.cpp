// The menu canvas's object renderers at sizes a page really holds: a
// 600 x 600 picture with shadow and glow, a 400 x 300 shape with every
// effect and a 72-point text of 30 characters with every effect.
#include "FakeRenderHost.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cv::menu;

namespace {

// Times the renderers on pages that hold a single object. Each benchmark builds its own Page,
// places one control at index 0 through Add, fills in that object's description and then renders
// it again and again, reading the composed bitmap's width so that the result counts as used. The
// renderers are built over the page and the host, so those two members have to be declared before
// them. The temporary folder serves as the working folder and comes first, so it outlives the
// rest.
struct Page {
    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost host;
    ObjectRenderers renderers {page, host};

    Page() { renderers.workingFolder = dir.path() + QLatin1Char('/'); }

    void Add(FrontPageItemType kind, int w, int h)
    {
        CanvasControl& c = page.LoadControl(kind, 0);
        c.width = w * 15.0f;
        c.height = h * 15.0f;
        page.LoadBitmaps(kind, 0);
    }
};

SpecialEffectInfo EveryEffect()
{
    // The values go in by position and must follow the field order of SpecialEffectInfo. The
    // picture benchmark passes the same list with the last two switched off.
    return {true, 6, 3, true, 3, cv::MakeRgbLong(255, 230, 120), true, 30};
}

void BM_Picture600WithShadowAndGlow(benchmark::State& state)
{
    Page p;
    p.Add(ItemPicture, 600, 600);
    QImage picture(600, 600, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    // The temporary painter ends with this statement, so the drawing is finished before the
    // picture is saved.
    QPainter(&picture).fillRect(100, 100, 300, 200, QColor(220, 60, 40));
    picture.save(p.dir.filePath(QStringLiteral("picture0.jpg")), "JPEG", 90);
    PictureInfo& R = p.page.FrontPagePictures[0];
    R.specialEffects = {true, 6, 3, true, 3, cv::MakeRgbLong(255, 230, 120), false, 0};
    for (auto _ : state) {
        // Each iteration loads the picture again before the effects are applied, so the time
        // covers both steps; writing the JPEG stays outside the loop.
        p.renderers.LoadPictureAtCorrectSize(0);
        p.renderers.ApplyPictureEffects(0);
        benchmark::DoNotOptimize(p.page.Composed(ItemPicture, 0)->ImageWidth());
    }
}
BENCHMARK(BM_Picture600WithShadowAndGlow)->Unit(benchmark::kMillisecond);

void BM_Shape400x300EveryEffect(benchmark::State& state)
{
    Page p;
    p.Add(ItemShape, 400, 300);
    ShapeInfo& R = p.page.FrontPageShapes[0];
    R.shape = 9001;
    R.fill.fillType = FillFade;
    R.fill.fadeStyle = 4001;
    R.border = {cv::MakeRgbLong(20, 20, 90), true, 3};
    R.specialEffects = EveryEffect();
    R.rotate = {true, 3, 20, 0};
    for (auto _ : state) {
        p.renderers.DrawShape(0);
        benchmark::DoNotOptimize(p.page.Composed(ItemShape, 0)->ImageWidth());
    }
}
BENCHMARK(BM_Shape400x300EveryEffect)->Unit(benchmark::kMillisecond);

void BM_Text72Point30Characters(benchmark::State& state)
{
    Page p;
    p.Add(ItemText, 10, 10);
    TextObjectInfo& T = p.page.FrontPageTexts[0];
    T.text.text = QStringLiteral("Grandmother's Garden in Summer");
    T.text.size = 72;
    T.specialEffects = EveryEffect();
    T.rotate = {true, 3, 10, 1};
    for (auto _ : state) {
        p.renderers.LoadTextNew(0);
        benchmark::DoNotOptimize(p.page.Composed(ItemText, 0)->ImageWidth());
    }
}
BENCHMARK(BM_Text72Point30Characters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is set first because Qt picks its platform plugin while the
    // application object is constructed.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
