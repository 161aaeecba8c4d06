// The project manager on a projects folder of 500 generated projects, each
// with its record, size file and menu thumbnail: the first filling (the
// window's loading, every thumbnail read), a refilling of the open window,
// and a first filling where every project has only the old full-size menu
// bitmap (each is reduced to its thumbnail file on the way). Aims: first
// filling under 3 s, refilling under 1 s.
#include "ProjectState.h"
#include "frmProjects.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kProjects = 500;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A projects folder of kProjects projects; bitmaps: the old full-size menu
// bitmap in place of the thumbnail.
std::unique_ptr<QTemporaryDir> MakeProjects(bool bitmaps)
{
    auto dir = std::make_unique<QTemporaryDir>();
    QImage picture(bitmaps ? 800 : 180, bitmaps ? 600 : 135, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray encoded;
    {
        QFile probe(dir->path() + "/probe");
        probe.open(QIODevice::WriteOnly);
        picture.save(&probe, bitmaps ? "BMP" : "JPG");
        probe.close();
        probe.open(QIODevice::ReadOnly);
        encoded = probe.readAll();
        probe.remove();
    }
    for (int n = 1; n <= kProjects; ++n) {
        const QString folder = dir->path() + QStringLiteral("/KVP%1").arg(n, 5, 10, QLatin1Char('0'));
        QDir().mkpath(folder + "/FrontPg");
        WriteFile(folder + "/project.knvl",
            QStringLiteral("title &{Family %1}&\r\nauthor &{Author %1}&\r\nnotes &{Notes of project %1}&\r\n")
                .arg((n * 7919) % 1000)
                .toUtf8());
        WriteFile(folder + "/size.dat", QByteArray::number(qint64(n) * 1048576));
        WriteFile(folder + (bitmaps ? "/FrontPg/FrontPage.bmp" : "/FrontPg/FrontPageThumb.jpg"), encoded);
    }
    return dir;
}

void BM_FirstFill(benchmark::State& state)
{
    const bool bitmaps = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = MakeProjects(bitmaps);
        ProjectState.ProjectsFolder = dir->path() + "/";
        ProjectState.ProjectNumber = -1;
        state.ResumeTiming();
        frmProjects w;
        benchmark::DoNotOptimize(&w);
        state.PauseTiming();
        if (w.findChildren<QWidget*>().isEmpty())
            state.SkipWithError("no window");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFill)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Refill(benchmark::State& state)
{
    auto dir = MakeProjects(false);
    ProjectState.ProjectsFolder = dir->path() + "/";
    ProjectState.ProjectNumber = -1;
    frmProjects w;
    for (auto _ : state)
        w.FillProjectList();
}
BENCHMARK(BM_Refill)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + "/state"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
