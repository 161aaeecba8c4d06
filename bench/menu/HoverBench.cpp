// The canvas hover test over a page of 60 overlapping objects with soft
// edges (their pictures carry alpha, so every candidate reads a pixel):
// 10,000 hover tests over a grid of points per iteration; the counter
// "us_per_test" is the time of one test.
#include "CanvasEditor.h"
#include "FakeCanvasHost.h"
#include "FakeRenderHost.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace cv::menu;

namespace {

// Measures what one hover test costs on a crowded page. The benchmark fills a page with pictures
// built in memory, paints it once, and then sends the editor a fixed series of points, with the
// page, compositor and editor all working on the same objects. The clock for the counter starts
// after the setup and the first paint, so neither weighs on the result.
constexpr int kObjects = 60;
constexpr int kTests = 10000;

cv::ImageBitmap SoftBitmap(int seed)
{
    const int w = 180, h = 140;
    QImage color(w, h, QImage::Format_RGB32);
    QImage alpha(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Alpha rises over the outer 30 pixels: 0 at the border, 127 at 15 pixels in, 255 from
            // 30 on.
            const int a = edge >= 30 ? 255 : edge * 255 / 30;
            alpha.scanLine(y)[x] = uchar(a);
            // The colour is scaled by the alpha, so the bitmap is premultiplied; the
            // multiplication comes before the division to keep the integer precision.
            color.setPixel(x, y, qRgb((seed * 37 + x) % 256 * a / 255, (seed * 91 + y) % 256 * a / 255, 0));
        }
    cv::ImageBitmap bm;
    bm.color = color;
    bm.alpha = alpha;
    bm.bitsPerPixel = 32;
    return bm;
}

void BM_HoverTests(benchmark::State& state)
{
    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost renderHost;
    ObjectRenderers renderers {page, renderHost};
    renderers.workingFolder = dir.path() + QLatin1Char('/');
    PageCompositor compositor {page, renderers};
    FakeCanvasHost host;
    CanvasEditor editor {page, compositor, host};
    page.formWidth = float((720 + 2 * kFormFramePixels) * 15);
    page.formHeight = float((480 + 2 * kFormFramePixels) * 15);
    compositor.ShowGrid = false;
    for (int i = 0; i < kObjects; ++i) {
        CanvasControl& c = page.LoadControl(ItemPicture, i);
        // Taking the remainder by 540 (720 - 180) and 340 (480 - 140) keeps each picture wholly on
        // the page. Object 6 lands at x = 582 % 540 = 42 pixels, stored as 630 at 15 units to the
        // pixel.
        c.left = float((i * 97) % 540 * 15);
        c.top = float((i * 53) % 340 * 15);
        c.width = 180 * 15;
        c.height = 140 * 15;
        page.LoadBitmaps(ItemPicture, i);
        page.FrontPagePictures[i].specialEffects = {};
        page.FrontPagePictures[i].hasAlpha = true;
        const cv::ImageBitmap bm = SoftBitmap(i);
        page.Layers(ItemPicture, i)->SetImageHandle(bm);
        page.Composed(ItemPicture, i)->SetImageHandle(bm);
        page.PaintObjectsOrder.append({ItemPicture, i});
    }
    compositor.StartPainting();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int k = 0; k < kTests; ++k) {
            // The points repeat after 1,440 steps, the least common multiple of 720 and 480, so
            // 10,000 tests visit the same 1,440 places about seven times.
            const float x = float((k * 7) % 720 * 15), y = float((k * 13) % 480 * 15);
            editor.ImageClicked(MouseButton::Left, x, y, true);
        }
        benchmark::DoNotOptimize(editor.LolightItem);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // One iteration is kTests tests: 20 ms for a single iteration gives 2 us per test. The max
    // keeps the divisor above zero.
    state.counters["us_per_test"] = seconds * 1e6 / (double(std::max<benchmark::IterationCount>(1, state.iterations())) * kTests);
}
BENCHMARK(BM_HoverTests)->Unit(benchmark::kMillisecond);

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
