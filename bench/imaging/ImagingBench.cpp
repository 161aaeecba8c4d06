// The image component's costs: blur at a small and a large radius (the cost
// must not grow with the radius), thumbnails of photo-like camera JPEGs
// beside vipsthumbnail and ImageMagick making them from the same files (all
// whole processes), and the re-check of a folder whose thumbnails are
// current.
#include "../common/BenchFigures.h"
#include "../common/PhotoLike.h"
#include "ImageControl.h"
#include "mdlRaredoThumbnails.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// The thumbnails of twenty photo-like pictures: ours (thumbnail_process,
// built beside this benchmark: both sizes of each, as adding them makes
// them) beside ImageMagick making the same two sizes from the same files
// (decoded at the large size's double through jpeg:size, the small one from
// the large, as ours) and vipsthumbnail making the large one; all whole
// processes, at three camera sizes.
void BM_Thumbnails20Photos(benchmark::State& state)
{
    const int width = int(state.range(0));
    const QStringList items = PhotoFolder(width);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/thumbnail_process");
    const QString thumbs = QFileInfo(items.first()).absolutePath() + QStringLiteral("/THUMBS");
    QTemporaryDir out;
    const QString magick = ImageMagick();
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    const QStringList magickArgs = MagickBothThumbnails(items, out.path());
    QStringList vipsArgs = items;
    vipsArgs << QStringLiteral("-s") << QStringLiteral("180x135") << QStringLiteral("-o")
             << out.path() + QStringLiteral("/%s.jpg[Q=95]");
    for (auto _ : state) {
        std::vector<Contender> sides {
            {"ours", "ours (thumbnail_process)",
                [&] {
                    QDir(thumbs).removeRecursively();
                    return TimeProgram(program, items);
                }},
            {"magick", "ImageMagick, jpeg:size, both sizes", [&] { return TimeProgram(magick, magickArgs); }},
            {"vipsthumbnail", "vipsthumbnail -s 180x135", [&] { return TimeProgram(vips, vipsArgs); },
                "the large size only"},
        };
        const std::string work = "Thumbnails of 20 photo-like " + std::to_string(width) + " x "
            + std::to_string(width * 2 / 3) + " JPEGs";
        if (!CompareInTurn(work, "all whole processes", 5, sides, &state))
            state.SkipWithError("a run failed");
        state.SetIterationTime(Median(sides[0].seconds));
    }
}
BENCHMARK(BM_Thumbnails20Photos)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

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
    // The photo-like pictures are drawn; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
