// The page compositor with 60 objects whose composed bitmaps carry a soft
// shadow and glow, at 720 x 480 and 1920 x 1080: a full paint and a drag
// paint (from the drag cache, the dragged object in the middle), each beside
// QPainter drawing the same premultiplied bitmaps; the counter "ratio" of a
// compositor run is its time per paint over QPainter's.
#include "FakeRenderHost.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace cv::menu;

namespace {

// Compares the compositor's paint time with a plain QPainter pass over the same bitmaps. Page sets
// up the objects, keeps a premultiplied copy and a position of each for QPainter, and paints once
// so that the background exists. Run then primes the drag state if asked, averages the QPainter
// reference, and times repeated paints. Page size and drag mode are all that differ between the
// runs.
constexpr int kObjects = 60;

// A 180 x 140 composed bitmap: an opaque core and a soft edge of alpha.
cv::ImageBitmap Composed(int seed)
{
    const int w = 180, h = 140;
    QImage color(w, h, QImage::Format_RGB32);
    QImage alpha(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const int a = edge >= 30 ? 255 : edge * 255 / 30;
            alpha.scanLine(y)[x] = uchar(a);
            const int r = (seed * 37 + x) % 256, g = (seed * 91 + y) % 256, b = (seed * 13) % 256;
            // Scaled by the alpha here, so the colours are already premultiplied when Page copies
            // them for QPainter: at alpha 127 a red of 200 becomes 99.
            color.setPixel(x, y, qRgb(r * a / 255, g * a / 255, b * a / 255));
        }
    }
    cv::ImageBitmap bm;
    bm.color = color;
    bm.alpha = alpha;
    bm.bitsPerPixel = 32;
    return bm;
}

struct Page {
    QTemporaryDir dir;
    MenuPage page;
    FakeRenderHost host;
    ObjectRenderers renderers {page, host};
    PageCompositor compositor {page, renderers};
    QList<QImage> premultiplied;
    QList<QPoint> places;

    // Builds the whole scene and ends with a first paint. That paint has to come last, since it
    // needs the objects and the paint order, and QPainterSeconds later takes the background from
    // the page.
    Page(int w, int h)
    {
        renderers.workingFolder = dir.path() + QLatin1Char('/');
        page.formWidth = float((w + 2 * kFormFramePixels) * 15);
        page.formHeight = float((h + 2 * kFormFramePixels) * 15);
        page.BackgroundFill.fillType = FillFade;
        page.NeedToCreateBackground = true;
        compositor.ShowGrid = false;
        for (int i = 0; i < kObjects; ++i) {
            CanvasControl& c = page.LoadControl(ItemPicture, i);
            // The remainder keeps each bitmap on the page: at 720 x 480 object 30 lands at 2910 %
            // 540 = 210 and 1590 % 340 = 230. The max avoids a remainder by zero or a negative
            // number on a page no larger than a bitmap.
            const int x = (i * 97) % std::max(1, w - 180), y = (i * 53) % std::max(1, h - 140);
            c.left = float(x * 15);
            c.top = float(y * 15);
            page.LoadBitmaps(ItemPicture, i);
            page.FrontPagePictures[i].specialEffects = {};
            const cv::ImageBitmap bm = Composed(i);
            page.Layers(ItemPicture, i)->SetImageHandle(bm);
            page.Composed(ItemPicture, i)->SetImageHandle(bm);
            page.PaintObjectsOrder.append({ItemPicture, i});
            QImage p(bm.width(), bm.height(), QImage::Format_ARGB32_Premultiplied);
            for (int yy = 0; yy < bm.height(); ++yy)
                for (int xx = 0; xx < bm.width(); ++xx) {
                    const QRgb c0 = bm.color.pixel(xx, yy);
                    // For this format setPixel stores the value as given, so it must be
                    // premultiplied already. The alpha comes from the separate mask, because the
                    // colour image is RGB32 and has none of its own.
                    p.setPixel(xx, yy, qRgba(qRed(c0), qGreen(c0), qBlue(c0), bm.alpha.constScanLine(yy)[xx]));
                }
            premultiplied << p;
            places << QPoint(x, y);
        }
        compositor.StartPainting();
    }

    double QPainterSeconds()
    {
        // A new copy of the background for each call, converted before the clock starts, so only
        // the drawing of the objects is timed.
        QImage target = page.leadJustBackground.ImageHandle().color.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto t0 = std::chrono::steady_clock::now();
        QPainter p(&target);
        for (int i = 0; i < kObjects; ++i)
            p.drawImage(places[i], premultiplied[i]);
        // Ends the painting before the clock is read, so that no drawing is still pending.
        p.end();
        benchmark::DoNotOptimize(target.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void Run(benchmark::State& state, bool drag)
{
    Page p(int(state.range(0)), int(state.range(1)));
    if (drag) {
        // Object 30 of 60 leaves objects both before and after it in the paint order. The untimed
        // paint below uses up the first-time flag, so the loop measures only the paints that
        // follow the start of a drag.
        p.compositor.ItemToDrag = ObjectRef {ItemPicture, kObjects / 2};
        p.compositor.FirstTimePaintingWithDrag = true;
        p.compositor.StartPainting();
    }
    double reference = 0;
    // Five passes are averaged to steady the reference. It draws all 60 objects in a drag run too,
    // so both kinds of run are held against the same work.
    for (int i = 0; i < 5; ++i)
        reference += p.QPainterSeconds();
    reference /= 5;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        p.compositor.StartPainting();
    const double perPaint = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()
        / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Both times are in seconds: 3 ms per paint against 2 ms gives a ratio of 1.5, and a value
    // below 1 means the compositor was faster.
    state.counters["ratio"] = perPaint / reference;
    state.counters["qpainter_ms"] = reference * 1000.0;
}

void BM_FullPaint(benchmark::State& state)
{
    Run(state, false);
}
void BM_DragPaint(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_FullPaint)->Args({720, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragPaint)->Args({720, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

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
