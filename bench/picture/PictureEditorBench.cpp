// The picture window's opening cost on a 24-megapixel camera JPEG: from the
// file to the first paint of the fitted view, beside ImageMagick decoding
// and shrinking the same file to the same size. Peak memory of each is
// reported (ours: this process's high-water mark; convert's: its own).
#include "ImageControl.h"
#include "ImageView.h"
#include "frmPicEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

struct CameraPicture {
    QTemporaryDir dir;
    QString path;
    CameraPicture()
    {
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
        }
        cv::ImageControl c;
        c.SetImageAsPicture(image);
        path = dir.path() + QStringLiteral("/IMG_0001.jpg");
        c.SaveImageFile(path, cv::ImgFormatJpeg, 24, 10);
    }
};

CameraPicture& Camera()
{
    static CameraPicture picture;
    return picture;
}

double PeakRssMegabytes(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

double g_convertSeconds = 0;

void BM_OpenToFirstFittedPaint(benchmark::State& state)
{
    const QString path = Camera().path;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmPicEdit form;
        if (form.LoadPicture(path) != 0) {
            state.SkipWithError("the picture did not load");
            return;
        }
        form.show();
        benchmark::DoNotOptimize(form.leadPicture->grab());
        total += t.nsecsElapsed() / 1e9;
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes(RUSAGE_SELF);
    if (g_convertSeconds > 0)
        state.counters["ratio_vs_convert"] = (total / state.iterations()) / g_convertSeconds;
}

void BM_ConvertResize1000x667(benchmark::State& state)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        state.SkipWithError("convert (imagemagick) is not installed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(convert, {Camera().path, QStringLiteral("-resize"), QStringLiteral("1000x667"), QStringLiteral("ppm:-")});
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput());
        total += t.nsecsElapsed() / 1e9;
    }
    g_convertSeconds = total / state.iterations();
    state.counters["child_peak_rss_MB"] = PeakRssMegabytes(RUSAGE_CHILDREN);
}

} // namespace

// convert first, so the window's run can report its ratio.
BENCHMARK(BM_ConvertResize1000x667)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenToFirstFittedPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
