// The image component's costs: blur at a small and a large radius (the cost
// must not grow with the radius), thumbnails of large camera JPEGs, the
// re-check of a folder whose thumbnails are current, and the same JPEG
// thumbnails made by vipsthumbnail and by ImageMagick on the same files for
// comparison.
#include "../common/BenchFigures.h"
#include "ImageControl.h"
#include "mdlRaredoThumbnails.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
    }
    return image;
}

void BM_Blur(benchmark::State& state)
{
    cv::ImageControl source;
    source.SetImageAsPicture(Pattern(1000, 1000));
    const cv::ImageBitmap original = source.ImageHandle();
    cv::ImageControl c;
    for (auto _ : state) {
        state.PauseTiming();
        c.SetImageHandle(original);
        state.ResumeTiming();
        c.BlurImage(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(c.PixelColor(500, 500));
    }
}
BENCHMARK(BM_Blur)->Arg(25)->Arg(150)->Unit(benchmark::kMillisecond);

// Twenty generated 6000 x 4000 camera pictures, made once.
struct CameraFolder {
    QTemporaryDir dir;
    QStringList items;
    CameraFolder()
    {
        cv::ImageControl c;
        c.SetImageAsPicture(Pattern(6000, 4000));
        const QString first = dir.path() + QStringLiteral("/IMG_0000.jpg");
        c.SaveImageFile(first, cv::ImgFormatJpeg, 24, 10);
        for (int i = 0; i < 20; ++i) {
            const QString path = dir.path() + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            if (i > 0)
                QFile::copy(first, path);
            items << path;
        }
    }
};

CameraFolder& Camera()
{
    static CameraFolder folder;
    return folder;
}

void BM_Thumbnails20CameraJpegs(benchmark::State& state)
{
    CameraFolder& f = Camera();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.dir.path() + QStringLiteral("/THUMBS")).removeRecursively();
        state.ResumeTiming();
        for (const QString& item : f.items)
            mdlRaredo::CreateThumbnail(nullptr, item, QString(), false, -50, -50);
    }
}
BENCHMARK(BM_Thumbnails20CameraJpegs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same twenty files through vipsthumbnail (one process, 180 x 135).
void BM_Vipsthumbnail20CameraJpegs(benchmark::State& state)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        state.SkipWithError("vipsthumbnail is not installed");
        return;
    }
    CameraFolder& f = Camera();
    QTemporaryDir out;
    QStringList args = f.items;
    args << QStringLiteral("-s") << QStringLiteral("180x135") << QStringLiteral("-o")
         << out.path() + QStringLiteral("/%s.jpg[Q=95]");
    for (auto _ : state) {
        QProcess p;
        p.start(vips, args);
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError("vipsthumbnail failed");
    }
}
BENCHMARK(BM_Vipsthumbnail20CameraJpegs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Thumbnails in the process that adds the pictures, beside ImageMagick making
// the same two sizes from the same files (decoded at the large size's double
// through jpeg:size, the small one from the large, as ours), at three
// picture sizes. Twenty files a run; the figures are medians of the runs.
struct SizedFolder {
    QTemporaryDir dir;
    QStringList items;
};

SizedFolder& Folder(int width)
{
    static std::map<int, std::unique_ptr<SizedFolder>> folders;
    auto& f = folders[width];
    if (f)
        return *f;
    f = std::make_unique<SizedFolder>();
    cv::ImageControl c;
    c.SetImageAsPicture(Pattern(width, width * 2 / 3));
    for (int i = 0; i < 20; ++i) {
        const QString path = f->dir.path() + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (i == 0)
            c.SaveImageFile(path, cv::ImgFormatJpeg, 24, 10);
        else
            QFile::copy(f->items.first(), path);
        f->items << path;
    }
    return *f;
}

std::map<int, double> g_magickThumbnails;

void BM_ImageMagickThumbnails(benchmark::State& state)
{
    const QString magick = ImageMagick();
    if (magick.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    SizedFolder& f = Folder(int(state.range(0)));
    QTemporaryDir out;
    QStringList args {QStringLiteral("-define"), QStringLiteral("jpeg:size=360x270")};
    args << f.items << QStringLiteral("-thumbnail") << QStringLiteral("180x135") << QStringLiteral("-quality")
         << QStringLiteral("95") << QStringLiteral("-write") << out.path() + QStringLiteral("/large-%d.jpg")
         << QStringLiteral("-thumbnail") << QStringLiteral("90x67") << out.path() + QStringLiteral("/small-%d.jpg");
    std::vector<double> seconds;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(magick, args);
        p.waitForFinished(-1);
        if (p.exitCode() != 0) {
            state.SkipWithError("ImageMagick failed");
            return;
        }
        seconds.push_back(t.nsecsElapsed() / 1e9);
        state.SetIterationTime(seconds.back());
    }
    g_magickThumbnails[state.range(0)] = Median(seconds);
    state.counters["median_ms"] = Median(seconds) * 1e3;
}
BENCHMARK(BM_ImageMagickThumbnails)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_OurThumbnails(benchmark::State& state)
{
    SizedFolder& f = Folder(int(state.range(0)));
    std::vector<double> seconds;
    for (auto _ : state) {
        QDir(f.dir.path() + QStringLiteral("/THUMBS")).removeRecursively();
        QElapsedTimer t;
        t.start();
        for (const QString& item : f.items)
            mdlRaredo::CreateThumbnail(nullptr, item, QString(), false, -50, -50);
        seconds.push_back(t.nsecsElapsed() / 1e9);
        state.SetIterationTime(seconds.back());
    }
    state.counters["median_ms"] = Median(seconds) * 1e3;
    if (g_magickThumbnails.count(state.range(0)))
        state.counters["ratio_vs_magick"] = Median(seconds) / g_magickThumbnails[state.range(0)];
}
BENCHMARK(BM_OurThumbnails)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// 5,000 items whose thumbnails are current: only dates are read.
void BM_Recheck5000CurrentItems(benchmark::State& state)
{
    QTemporaryDir dir;
    cv::ImageControl c;
    c.CreateImage(16, 12, 24);
    QByteArray jpeg;
    c.EncodeImage(jpeg, cv::ImgFormatJpeg, 24, 2);
    QDir(dir.path()).mkdir(QStringLiteral("THUMBS"));
    QStringList items;
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 5000; ++i) {
        const QString item = dir.path() + QStringLiteral("/photo %1.jpg").arg(i);
        for (const QString& path : {item, mdlRaredo::LargeThumbnailPath(item), mdlRaredo::SmallThumbnailPath(item)}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
        }
        QFile file(item);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(past, QFileDevice::FileModificationTime);
        items << item;
    }
    for (auto _ : state) {
        for (const QString& item : items)
            mdlRaredo::CreateThumbnail(nullptr, item, QString(), false, -50, -50);
    }
}
BENCHMARK(BM_Recheck5000CurrentItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
