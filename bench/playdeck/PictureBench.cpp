// Showing pictures in the viewer: a 24-megapixel JPEG from its file to the
// painted canvas of an 800 x 600 picture box (decoded at about the fitted
// size), the whole picture as zoom mode reads it, beside a plain QImage load of
// the same file (the ratio of the two is the figure to watch), and one frame
// of the zoomed view in a 1920 x 1080 box.
#include "PictureCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString BigJpeg()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        // 6000 x 4000 with gradients and shapes, so the file is not trivial.
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor(40, 90, 160));
        g.setColorAt(1, QColor(230, 200, 120));
        p.fillRect(image.rect(), g);
        for (int i = 0; i < 200; ++i) {
            p.setBrush(QColor((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
            p.drawEllipse(QRect((i * 131) % 5800, (i * 71) % 3800, 150 + i, 120 + i));
        }
        p.end();
        const QString file = dir.path() + QStringLiteral("/24mp.jpg");
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

void BM_PlainQImageLoad(benchmark::State& state)
{
    const QString path = BigJpeg();
    for (auto _ : state) {
        QImage image(path);
        benchmark::DoNotOptimize(image.width());
    }
}

void BM_ShowPictureFitted(benchmark::State& state)
{
    const QString path = BigJpeg();
    for (auto _ : state) {
        const PictureCanvas::Loaded loaded = PictureCanvas::LoadPicture(path, QSize(800, 600));
        const PictureGeometry::Fit fit
            = PictureGeometry::FitPicture(800, 600, loaded.size.width(), loaded.size.height());
        const QImage canvas = PictureCanvas::BuildCanvas(loaded.picture, fit, qRgb(0, 0, 0), true);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// The whole picture, as zoom mode needs it.
void BM_LoadWholePicture(benchmark::State& state)
{
    const QString path = BigJpeg();
    for (auto _ : state) {
        const PictureCanvas::Loaded loaded = PictureCanvas::LoadPicture(path);
        benchmark::DoNotOptimize(loaded.picture.constBits());
    }
}

void BM_ZoomFrame1080p(benchmark::State& state)
{
    const PictureCanvas::Loaded loaded = PictureCanvas::LoadPicture(BigJpeg());
    QImage box(1920, 1080, QImage::Format_RGB32);
    const bool smooth = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        const double zoom = 0.5 + (step++ % 10) * 0.05;
        const PictureGeometry::Zoomed view = PictureGeometry::ZoomView(1920, 1080, 6000, 4000, zoom, 3000, 2000);
        PictureCanvas::PaintZoomed(box, loaded.picture, view, qRgb(0, 0, 0), true, smooth);
        benchmark::DoNotOptimize(box.constBits());
    }
}

} // namespace

BENCHMARK(BM_PlainQImageLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShowPictureFitted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadWholePicture)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZoomFrame1080p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
