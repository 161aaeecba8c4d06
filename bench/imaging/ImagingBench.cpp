// The image component's costs: blur at a small and a large radius (the cost
// must not grow with the radius), thumbnails of large camera JPEGs, the
// re-check of a folder whose thumbnails are current, and the same JPEG
// thumbnails made by vipsthumbnail on the same files for comparison.
#include "ImageControl.h"
#include "mdlRaredoThumbnails.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
