// The player's slideshow drawing: a 1280 x 720 text slide with its blurred
// shadow and lines, the title band's size search at its worst (a title that
// fits at no size, so every size is tried), and one frame of the 1080p
// cross-fade (the old picture copied, the new one blended over it).
#include "PlayerTextSlide.h"
#include "SlideshowControls.h"
#include "TextMeasure.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_TextSlide1280x720WithShadow(benchmark::State& state)
{
    QImage bitmap;
    const QString text = QStringLiteral("The Lindqvist Family\r\nSummer 1968 at the lake");
    for (auto _ : state) {
        PlayerTextSlide::GenerateTextSlide_DLL(
            bitmap, 1280, 720, 0x3B3625, 0xDAD6C4, QStringLiteral("Arial"), text, true, true, -1, false);
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_TextSlide1280x720WithShadow)->Unit(benchmark::kMillisecond);

void BM_WorstTitleFit(benchmark::State& state)
{
    TextMeasure measure(QStringLiteral("Arial"));
    const QString title(600, QLatin1Char('W'));
    for (auto _ : state) {
        const int size = SlideTitleFontSize(1920, 108, title, [&](int s, const QString& t) {
            measure.SetPointSize(s);
            return TextExtent {measure.Width(t), measure.Height(t)};
        });
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_WorstTitleFit)->Unit(benchmark::kMillisecond);

void BM_FadeFrame1080p(benchmark::State& state)
{
    QImage previous(1920, 1080, QImage::Format_RGB32), next(1920, 1080, QImage::Format_RGB32),
        frame(1920, 1080, QImage::Format_RGB32);
    previous.fill(QColor(40, 90, 160));
    next.fill(QColor(230, 200, 120));
    int alpha = 0;
    for (auto _ : state) {
        QPainter p(&frame);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, previous);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity((alpha = (alpha + 3) % 256) / 255.0);
        p.drawImage(0, 0, next);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FadeFrame1080p)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
