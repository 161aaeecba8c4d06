// The image library's thumbnails for a folder of 200 photographs of 4000 x
// 3000: made from nothing (cold, with vipsthumbnail doing the same work as
// the yardstick) and read back from the cache (warm); and the font list built
// from the system's fonts.
#include "FontListBuilder.h"
#include "ImageLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cv::menu;

namespace {

// Times the thumbnail lookups of the image library over one shared folder of generated
// photographs, and the building of the font list. PictureFolder writes the photographs on its
// first call, before a loop starts, and Thumbnails then asks the library for each file in the
// folder. The cold run empties the thumbnail folder ahead of each pass; the warm run makes one
// untimed pass and afterwards finds the thumbnails in place.
constexpr int kPictures = 200;

// The photographs, written once per run (a gradient with some detail, so the
// JPEG has the size of a real photograph).
const QString& PictureFolder()
{
    // Static, so the folder lasts until the process ends and both thumbnail benchmarks read the
    // same files.
    static QTemporaryDir dir;
    static QString folder;
    if (folder.isEmpty()) {
        folder = dir.path() + QStringLiteral("/Images/Photos");
        QDir().mkpath(folder);
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x * 255) / 4000, (y * 255) / 3000, ((x ^ y) & 0x3F) * 3);
        }
        for (int i = 0; i < kPictures; ++i) {
            // The same image is reused and its changes add up: each picture differs from the one
            // before by one more pixel on the diagonal.
            img.setPixel(i, i, qRgb(i, 255 - i, 0));
            img.save(folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "JPG", 85);
        }
    }
    return folder;
}

void Thumbnails(const ImageLibrary& library, const QString& folder)
{
    // FolderFiles gives bare names, so the folder is put in front again. Listing the folder is
    // part of the measured time.
    for (const QString& name : ImageLibrary::FolderFiles(folder))
        benchmark::DoNotOptimize(library.GetThumbFilename(folder + QLatin1Char('/') + name));
}

void BM_LibraryThumbnailsCold(benchmark::State& state)
{
    const QString folder = PictureFolder();
    QTemporaryDir thumbs;
    // The library's root is the parent folder, Images, with Photos as a folder inside it.
    const ImageLibrary library(QFileInfo(folder).path(), thumbs.path());
    double vipsSeconds = 0;
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    for (auto _ : state) {
        state.PauseTiming();
        // The cache is cleared while the timer is paused, so deleting the old thumbnails does not
        // count towards making the new ones.
        QDir(thumbs.path()).removeRecursively();
        QDir().mkpath(thumbs.path());
        state.ResumeTiming();
        Thumbnails(library, folder);
        state.PauseTiming();
        // The yardstick runs inside the paused stretch and has its own timer. A single process
        // takes all the files, and its start-up is included. Without the program the counter stays
        // at 0.
        if (!vips.isEmpty()) {
            QTemporaryDir out;
            QStringList args {QStringLiteral("-s"), QStringLiteral("105x92"), QStringLiteral("-o"),
                out.path() + QStringLiteral("/%s.jpg")};
            for (const QString& name : ImageLibrary::FolderFiles(folder))
                args << folder + QLatin1Char('/') + name;
            QElapsedTimer t;
            t.start();
            QProcess::execute(vips, args);
            vipsSeconds += t.nsecsElapsed() / 1e9;
        }
        // The benchmark's timer has to be running again when the iteration ends.
        state.ResumeTiming();
    }
    state.counters["vipsthumbnail_s"] = benchmark::Counter(vipsSeconds / double(state.iterations()));
}
BENCHMARK(BM_LibraryThumbnailsCold)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LibraryThumbnailsWarm(benchmark::State& state)
{
    const QString folder = PictureFolder();
    QTemporaryDir thumbs;
    const ImageLibrary library(QFileInfo(folder).path(), thumbs.path());
    Thumbnails(library, folder);
    for (auto _ : state)
        Thumbnails(library, folder);
}
BENCHMARK(BM_LibraryThumbnailsWarm)->Unit(benchmark::kMillisecond);

void BM_FontListBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // The source is created in each iteration, so its own cost is part of the result.
        const SystemFontSource source;
        benchmark::DoNotOptimize(BuildFontList(source, {}));
    }
}
BENCHMARK(BM_FontListBuild)->Unit(benchmark::kMillisecond);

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
