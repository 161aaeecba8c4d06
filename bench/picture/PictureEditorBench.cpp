// The picture window's costs on a 24-megapixel camera JPEG, each beside
// ImageMagick doing the same on the same file where it can: opening to the
// first fitted paint; load + one edit + save for a 45-degree rotation,
// resizes to 47 % and x2.125, greyscale and auto-trim; the sample's 95th
// percentile while a slider is dragged; composing a 6000 x 4000 picture with
// three strips and ten labels. Peak memory of each is reported (ours: this
// process's high-water mark; convert's: its children's).
#include "ImageControl.h"
#include "ImageView.h"
#include "frmPicEdit.h"
#include "frmSaveOrPrintImage.h"

#include <QCheckBox>
#include <QSlider>
#include <QComboBox>

#include <algorithm>
#include <array>
#include <vector>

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

// The edits: our operation and convert's arguments for the same.
struct Edit {
    const char* name;
    std::function<int(cv::ImageControl&)> ours;
    QStringList convert;
};
const std::array<Edit, 5>& Edits()
{
    static const std::array<Edit, 5> edits {{
        {"rotate45", [](cv::ImageControl& c) { return c.RotateImage(4500, 3, 0); }, {"-rotate", "45"}},
        {"resize47", [](cv::ImageControl& c) { return c.ResizeImage(2820, 1880, 4); },
            {"-filter", "Catrom", "-resize", "2820x1880!"}},
        {"resize2.125", [](cv::ImageControl& c) { return c.ResizeImage(12750, 8500, 4); },
            {"-filter", "Catrom", "-resize", "12750x8500!"}},
        {"greyscale", [](cv::ImageControl& c) { return c.ConvertToGrey(8); }, {"-colorspace", "Gray"}},
        {"autotrim", [](cv::ImageControl& c) { return c.AutoTrim(51); }, {"-fuzz", "20%", "-trim"}},
    }};
    return edits;
}
std::array<double, 5> g_convertEdit {};

void BM_ConvertEdit(benchmark::State& state)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        state.SkipWithError("convert (imagemagick) is not installed");
        return;
    }
    const Edit& e = Edits()[state.range(0)];
    state.SetLabel(e.name);
    const QString out = Camera().dir.path() + QStringLiteral("/convert-out.jpg");
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess::execute(convert, QStringList {Camera().path} + e.convert + QStringList {out});
        total += t.nsecsElapsed() / 1e9;
    }
    g_convertEdit[state.range(0)] = total / state.iterations();
    state.counters["child_peak_rss_MB"] = PeakRssMegabytes(RUSAGE_CHILDREN);
}

void BM_LoadEditSave(benchmark::State& state)
{
    const Edit& e = Edits()[state.range(0)];
    state.SetLabel(e.name);
    const QString out = Camera().dir.path() + QStringLiteral("/ours-out.jpg");
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        cv::ImageControl c;
        c.LoadImageFile(Camera().path, 0);
        if (e.ours(c) != 0) {
            state.SkipWithError("the edit failed");
            return;
        }
        c.SaveImageFile(out, cv::ImgFormatJpeg, 24, 2);
        total += t.nsecsElapsed() / 1e9;
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes(RUSAGE_SELF);
    if (g_convertEdit[state.range(0)] > 0)
        state.counters["ratio_vs_convert"] = (total / state.iterations()) / g_convertEdit[state.range(0)];
}

// Fifty slider steps of Brightness on the 24 MP picture: each rebuilds the
// sample from the small copy only.
void BM_SampleWhileDragging(benchmark::State& state)
{
    frmPicEdit form;
    if (form.LoadPicture(Camera().path) != 0) {
        state.SkipWithError("the picture did not load");
        return;
    }
    form.show();
    form.SetTab(3, false);
    form.cboPictureEdit->setCurrentIndex(form.cboPictureEdit->findData(int(frmPicEdit::EditBrightness)));
    form.cboPictureEdit_Click();
    std::vector<double> ms;
    int value = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        value = (value + 20) % 1000;
        form.sldBrightness->setValue(value);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
}

void BM_ComposeWithStripsAndLabels(benchmark::State& state)
{
    static const QString big = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        image.fill(qRgb(70, 110, 150));
        const QString path = Camera().dir.path() + QStringLiteral("/big.jpg");
        image.save(path, "JPEG", 90);
        return path;
    }();
    QString faces = QStringLiteral("font &{Arial}&\r\n");
    for (int i = 0; i < 10; ++i)
        faces += QStringLiteral("!~{Face Label\r\n\ttext &{Person %1}&\r\n\tbox left &{%2}&\r\n\tbox top &{0.3}&\r\n"
                                "\tbox width &{0.08}&\r\n\tbox height &{0.1}&\r\nFace Label}~!\r\n")
                     .arg(i)
                     .arg(0.02 + i * 0.095);
    const QString caption = QStringLiteral("A summer afternoon at the lake with the whole family, before the storm. ")
                                .repeated(4);
    for (auto _ : state) {
        frmSaveOrPrintImage w;
        w.Load(mdlRaredo::MakeSaveOrPrintRequest(big, false, faces, QStringLiteral("The lake, 1950"), caption,
            QStringLiteral("August 1950")));
        w.chkTitle->setChecked(true);
        w.chkCaption->setChecked(true);
        w.chkDate->setChecked(true);
        w.chkFaceLabels->setChecked(true);
        w.GenerateParts();
        w.ShowPreview();
        benchmark::DoNotOptimize(w.Composed().height());
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes(RUSAGE_SELF);
}

} // namespace

BENCHMARK(BM_ConvertEdit)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LoadEditSave)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SampleWhileDragging)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
BENCHMARK(BM_ComposeWithStripsAndLabels)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
