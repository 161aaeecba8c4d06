// The picture window's costs on a 24-megapixel camera JPEG, each beside
// ImageMagick doing the same on the same file where it can: opening to the
// first fitted paint; load + one edit + save for a 45-degree rotation,
// resizes to 47 % and x2.125, greyscale and auto-trim; the sample's 95th
// percentile while a slider is dragged; saving a picture composed with three
// strips and ten labels, at three sizes up to 6000 x 4000. Peak memory of each
// is reported (ours: this process's high-water mark; convert's: its
// children's).
#include "../common/BenchFigures.h"
#include "ImageControl.h"
#include "ImageView.h"
#include "frmPicEdit.h"
#include "frmSaveOrPrintImage.h"

#include <QCheckBox>
#include <QSlider>
#include <QComboBox>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "../stirpex/ProcessMemory.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Draws and saves the test picture once. Its temporary folder also receives the output files and
// composed pictures of the other benchmarks, so it must last as long as they run.
struct CameraPicture {
    QTemporaryDir dir;
    QString path;
    CameraPicture()
    {
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The masks keep the low eight bits, so the pattern wraps instead of overflowing a
            // channel: x = 10, y = 3 gives red 73, green 10 ^ 3 = 9 and blue 9.
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
        }
        cv::ImageControl c;
        c.SetImageAsPicture(image);
        path = dir.path() + QStringLiteral("/IMG_0001.jpg");
        c.SaveImageFile(path, cv::ImgFormatJpeg, 24, 10);
    }
};

// A function-local static: the picture is made on the first call and its folder is removed at
// program exit.
CameraPicture& Camera()
{
    static CameraPicture picture;
    return picture;
}

// A high-water mark never falls, so for RUSAGE_SELF the figure covers everything the process has
// done so far, earlier benchmarks included. For RUSAGE_CHILDREN it is the largest child already
// waited for, not a sum.
double PeakRssMegabytes(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}



// One child run: its wall time and its own peak resident size, sampled from
// its /proc entry every millisecond (a spawned child's own usage figures
// count the spawning process's memory as well).
struct ChildRun {
    // Stays -1 when the child could not be started or waited for, or was ended by a signal.
    int exitCode = -1;
    double seconds = 0;
    double peakMb = 0;
};
// Picks the number out of a line such as "VmHWM: 123456 kB": the label's six characters are cut
// off, the blanks trimmed, and the first word taken. Gives 0 when the entry cannot be read or
// lacks the line, as with a child that has just exited; the caller's maximum then ignores it.
long ChildHighWaterKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
// Starts the program and polls it until it ends. The program must be given as a path, since
// posix_spawn does not search PATH.
ChildRun RunChild(const QString& program, const QStringList& args)
{
    std::vector<QByteArray> bytes {QFile::encodeName(program)};
    for (const QString& a : args)
        bytes.push_back(a.toUtf8());
    // These pointers lead into the arrays in bytes, which must therefore be complete before this
    // loop and stay alive until the spawn.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    ChildRun run;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    long peakKb = 0;
    int status = 0;
    for (;;) {
        // Read before waitpid, because a successful wait reaps the child and its /proc entry is
        // gone. Growth between the last reading and the exit is not seen.
        peakKb = std::max(peakKb, ChildHighWaterKb(pid));
        // With WNOHANG the call returns 0 while the child still runs, its pid once it has ended,
        // and a negative value on error.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0)
            return run;
        // The pause keeps the polling cheap, at the price of noticing the child's end about a
        // millisecond late at worst.
        usleep(1000);
    }
    run.seconds = t.nsecsElapsed() / 1e9;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMb = peakKb / 1024.0;
    return run;
}

// Mean seconds of convert's resize, written by BM_ConvertResize1000x667 and read by
// BM_OpenToFirstFittedPaint. It stays 0 if the former did not run, and the ratio is then left out.
double g_convertSeconds = 0;

// The total behind the ratio covers building the window, loading, showing and painting. The form
// is destroyed only after the total is taken, so closing it counts in the library's own time but
// not in the ratio.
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
        // grab() renders the widget at once, so no event loop is needed to get the first paint.
        benchmark::DoNotOptimize(form.leadPicture->grab());
        total += t.nsecsElapsed() / 1e9;
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes(RUSAGE_SELF);
    if (g_convertSeconds > 0)
        state.counters["ratio_vs_convert"] = (total / state.iterations()) / g_convertSeconds;
}

void BM_ConvertResize1000x667(benchmark::State& state)
{
    const QString convert = ImageMagick();
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        // The result goes to standard output as uncompressed PPM, so no JPEG encoding is timed,
        // but passing the pixels through the pipe is.
        p.start(convert, {Camera().path, QStringLiteral("-resize"), QStringLiteral("1000x667"), QStringLiteral("ppm:-")});
        // The -1 turns off QProcess's default time limit, which would otherwise cut a slow run
        // short.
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
    // Returns 0 on success; BM_LoadEditSave gives up on any other value.
    std::function<int(cv::ImageControl&)> ours;
    QStringList convert;
};
// The position in this list is the benchmarks' argument and also the index into g_convertEdit. A
// new edit needs both array sizes and both DenseRange(0, 4) registrations changed with it.
const std::array<Edit, 5>& Edits()
{
    // Each pair must ask for the same work. 47 % of 6000 x 4000 is 2820 x 1880, and 2.125 times is
    // 12750 x 8500; the "!" makes convert take the size exactly instead of fitting the
    // proportions. The rotation's 4500 stands for convert's 45 degrees, and the trim's 51 is 20 %
    // of 255, as in -fuzz 20%.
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
// Mean seconds of convert for each edit, 0 until BM_ConvertEdit has run for it.
std::array<double, 5> g_convertEdit {};

void BM_ConvertEdit(benchmark::State& state)
{
    const QString convert = ImageMagick();
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const Edit& e = Edits()[state.range(0)];
    state.SetLabel(e.name);
    const QString out = Camera().dir.path() + QStringLiteral("/convert-out.jpg");
    double total = 0, peak = 0;
    for (auto _ : state) {
        // The edit's arguments stand between input and output, because convert applies its
        // operations to the images read before them.
        const ChildRun run = RunChild(convert, QStringList {Camera().path} + e.convert + QStringList {out});
        total += run.seconds;
        // The largest peak of the runs is kept, while the time is averaged.
        peak = std::max(peak, run.peakMb);
    }
    g_convertEdit[state.range(0)] = total / state.iterations();
    state.counters["child_peak_MB_sampled"] = peak;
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
        // A new control for every iteration, so no run starts from an already edited picture.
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
    // Without a figure from convert there is nothing to divide by, so the counter is omitted.
    if (g_convertEdit[state.range(0)] > 0)
        state.counters["ratio_vs_convert"] = (total / state.iterations()) / g_convertEdit[state.range(0)];
}

// Fifty slider steps of Brightness on the 24 MP picture: each rebuilds the
// sample from the small copy only.
void BM_SampleWhileDragging(benchmark::State& state)
{
    // The window and the picture are set up once, outside the loop, so that loading is not part of
    // a step's time.
    frmPicEdit form;
    if (form.LoadPicture(Camera().path) != 0) {
        state.SkipWithError("the picture did not load");
        return;
    }
    form.show();
    form.SetTab(3, false);
    // Looked up by the edit's value rather than by row, so the order of the box's entries does not
    // matter.
    form.cboPictureEdit->setCurrentIndex(form.cboPictureEdit->findData(int(frmPicEdit::EditBrightness)));
    form.cboPictureEdit_Click();
    std::vector<double> ms;
    int value = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The value has to change at each step, as a QSlider set to the value it already has
        // signals nothing. It goes 20, 40, up to 980 and then 0, which makes exactly the 50
        // registered iterations.
        value = (value + 20) % 1000;
        form.sldBrightness->setValue(value);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 50 samples, 50 * 0.95 = 47.5 becomes index 47, the 48th smallest. The min keeps the
    // index inside the list for any other number of samples.
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.95))];
}

// Composing with three strips and ten labels, as "Save Picture As..." does
// from opening to the written JPEG, at three sizes, beside ImageMagick
// drawing the same column (title with a blurred shadow, date, the picture
// with ten framed, shadowed labels, a wrapped caption) into a JPEG of the
// same quality. Peaks are the resident high-water mark of the work alone:
// ours from a reset of this process's mark, convert's its own process's.
constexpr int kComposeWidths[] = {1500, 3000, 6000};

// One composition's input, used by both sides. An empty picture path means that the entry has not
// been filled yet.
struct ComposeInput {
    QString picture;
    QString faces;
    QString title = QStringLiteral("The lake, 1950");
    QString date = QStringLiteral("August 1950");
    QString caption = QStringLiteral("A summer afternoon at the lake with the whole family, before the storm. ")
                          .repeated(4)
                          .trimmed();
    struct Label {
        QString text;
        // Fractions of the picture's width and height, so the same labels serve all sizes.
        double left, top, width, height;
    };
    QList<Label> labels;
};

// Fills the entry for a width on first use and returns the same one afterwards. The reference
// stays valid when other widths are added, because a std::map does not move its elements.
const ComposeInput& Compose(int width)
{
    static std::map<int, ComposeInput> inputs;
    ComposeInput& in = inputs[width];
    if (!in.picture.isEmpty())
        return in;
    const int height = width * 2 / 3;
    // A photo-like picture: gradients under fine noise, so the JPEG is as
    // dense as a camera's.
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed start value gives the same noise, and so the same picture, in every run. The
    // unsigned multiplication below is meant to wrap.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Keeps the top four bits, a noise value from 0 to 15.
            const int n = int(seed >> 28);
            // The sums can pass 255 and wrap: a red of 254 with noise 15 is 269, stored as 13.
            line[x] = qRgb((x * 255 / width + n) & 0xFF, (y * 255 / height + n) & 0xFF, ((x + y) / 16 + n) & 0xFF);
        }
    }
    in.picture = Camera().dir.path() + QStringLiteral("/compose-%1.jpg").arg(width);
    image.save(in.picture, "JPEG", 90);
    in.faces = QStringLiteral("font &{Arial}&\r\n");
    for (int i = 0; i < 10; ++i) {
        // The left edges run from 0.02 to 0.875 in steps of 0.095. A box is 0.08 wide, so
        // neighbours do not touch and the last one ends at 0.955, inside the picture.
        const ComposeInput::Label label {QStringLiteral("Person %1").arg(i), 0.02 + i * 0.095, 0.3, 0.08, 0.1};
        in.labels << label;
        // The same label once more as the text record that the save window reads; the list above
        // serves convert. Both must describe the same boxes.
        in.faces += QStringLiteral("!~{Face Label\r\n\ttext &{%1}&\r\n\tbox left &{%2}&\r\n\tbox top &{%3}&\r\n"
                                   "\tbox width &{%4}&\r\n\tbox height &{%5}&\r\nFace Label}~!\r\n")
                        .arg(label.text)
                        .arg(label.left)
                        .arg(label.top)
                        .arg(label.width)
                        .arg(label.height);
    }
    return in;
}

// convert's arguments for the same column at the picture's final size.
QStringList ConvertComposeArgs(const ComposeInput& in, int w, const QString& out)
{
    // The same formula as in Compose, so the strips match the picture's real height: 1500 gives
    // 1000.
    const int h = w * 2 / 3;
    const QString font = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    const auto num = [](double v) { return QString::number(qRound(v)); };
    // At a height of 1000 the title's em is about 57.9 pixels and the small one 38.6. The label em
    // is min(20, 70) * 0.5 = 10, and it is 10 at the larger sizes too, since the limit of 20
    // applies from a height of 286 up.
    const double titleEm = h / 24.0 / 0.72, smallEm = h / 36.0 / 0.72, labelEm = std::min(20.0, h * 0.07) * 0.5;
    QStringList a;
    // The parentheses keep each strip an image of its own. The grey shadow is written and blurred
    // first and the black title after it, as a later blur would smear the title too. At a height
    // of 1000 the shadow lies about 2 pixels right and down, with a blur of 5.
    a << "("
      << "-size" << QStringLiteral("%1x%2").arg(w).arg(num(h / 12.0)) << "xc:white"
      << "-font" << font << "-pointsize" << num(titleEm) << "-fill"
      << "rgb(170,170,170)"
      << "-annotate"
      << QStringLiteral("+%1+%2").arg(num(w / 48.0 + titleEm / 30), num(h / 48.0 + titleEm * 0.9 + titleEm / 30))
      << in.title << "-blur" << QStringLiteral("0x%1").arg(num(titleEm / 12)) << "-fill"
      << "black"
      << "-annotate" << QStringLiteral("+%1+%2").arg(num(w / 48.0), num(h / 48.0 + titleEm * 0.9)) << in.title << ")";
    a << "("
      << "-size" << QStringLiteral("%1x%2").arg(w).arg(num(h / 24.0)) << "xc:white"
      << "-font" << font << "-pointsize" << num(smallEm) << "-fill"
      << "black"
      << "-annotate" << QStringLiteral("+%1+%2").arg(num(w / 48.0), num(smallEm * 0.9)) << in.date << ")";
    // The picture is read inside its own parentheses, so the labels drawn next land on it and not
    // on the strips.
    a << "(" << in.picture << "-font" << font << "-pointsize" << num(labelEm);
    for (const ComposeInput::Label& l : in.labels) {
        // The text's width is estimated at 0.55 em a character plus four characters of margin:
        // "Person 0" has 8, so the box is 10 * 0.55 * 12 = 66 pixels wide and 16 high.
        const double bw = labelEm * 0.55 * (l.text.size() + 4), bh = labelEm * 1.6;
        // Centres the box under the face, with its top at the lower edge of the face's box. For
        // the first label at 1500 x 1000 that is x = 90 - 33 = 57, y = 400.
        const double x = w * (l.left + l.width / 2) - bw / 2, y = h * (l.top + l.height);
        // The shadow, shifted by 3 pixels, comes first so that the framed box covers all but its
        // right and lower rim; the text goes on top.
        a << "-stroke"
          << "none"
          << "-fill"
          << "rgb(60,60,60)"
          << "-draw"
          << QStringLiteral("rectangle %1,%2 %3,%4").arg(num(x + 3), num(y + 3), num(x + bw + 3), num(y + bh + 3))
          << "-stroke"
          << "black"
          << "-fill"
          << "rgb(255,255,192)"
          << "-draw" << QStringLiteral("rectangle %1,%2 %3,%4").arg(num(x), num(y), num(x + bw), num(y + bh))
          << "-stroke"
          << "none"
          << "-fill"
          << "black"
          << "-annotate" << QStringLiteral("+%1+%2").arg(num(x + labelEm), num(y + labelEm * 1.15)) << l.text;
    }
    a << ")";
    // The caption wrapped here at about half an em a character (convert's
    // own caption: fails on a text this long).
    const int perLine = std::max(1, int((w - w / 12) / (smallEm * 0.5)));
    // Starts with one empty line so that last() is valid from the first word on.
    QStringList lines {QString()};
    for (const QString& word : in.caption.split(QLatin1Char(' '))) {
        // The 1 counts the space before the word. A word longer than perLine gets a line to itself
        // and is not split. At a width of 1500, perLine is int(1375 / 19.29) = 71, just the length
        // of the repeated sentence, so the caption takes four lines.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > perLine)
            lines << QString();
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The strip grows with the number of lines: at a width of 1500, 125 + 4 * 38.58 * 1.15 is
    // about 302 pixels. The lines are joined by a backslash and an n, which -annotate turns into
    // line breaks.
    a << "("
      << "-size" << QStringLiteral("%1x%2").arg(w).arg(num(w / 12.0 + lines.size() * smallEm * 1.15)) << "xc:white"
      << "-font" << font << "-pointsize" << num(smallEm) << "-fill"
      << "black"
      << "-annotate" << QStringLiteral("+%1+%2").arg(num(w / 48.0), num(w / 48.0 + smallEm))
      << lines.join(QStringLiteral("\\n")) << ")";
    // Stacks the four images from top to bottom in the order given: title, date, picture, caption.
    a << "-append"
      << "-quality"
      << "95" << out;
    return a;
}

// Median seconds of convert by picture width; a width without an entry has not been measured.
std::map<int, double> g_convertCompose;

void BM_ConvertCompose(benchmark::State& state)
{
    const QString convert = ImageMagick();
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    const int w = int(state.range(0));
    const ComposeInput& in = Compose(w);
    const QString out = Camera().dir.path() + QStringLiteral("/convert-composed.jpg");
    const QStringList args = ConvertComposeArgs(in, w, out);
    std::vector<double> seconds, peaks;
    for (auto _ : state) {
        const ChildRun run = RunChild(convert, args);
        // Also catches a child that could not be started, whose exit code is still -1, so no zero
        // time enters the median.
        if (run.exitCode != 0) {
            state.SkipWithError("convert failed");
            return;
        }
        seconds.push_back(run.seconds);
        peaks.push_back(run.peakMb);
        state.SetIterationTime(run.seconds);
    }
    g_convertCompose[w] = Median(seconds);
    state.counters["median_ms"] = Median(seconds) * 1e3;
    state.counters["peak_MB_sampled"] = Median(peaks);
}

void BM_SaveComposed(benchmark::State& state)
{
    const int w = int(state.range(0));
    const ComposeInput& in = Compose(w);
    const QString out = Camera().dir.path() + QStringLiteral("/ours-composed.jpg");
    // Answers the file dialog with the path at once, so the run does not wait for a user. The path
    // is captured by value, so the callback does not depend on this function's variable.
    frmSaveOrPrintImage::SetSaveDialog([out](QWidget*) { return out; });
    std::vector<double> seconds, peaks;
    // Resident memory before the first run, reported beside the peak to show how much the process
    // already held.
    const double before = bench::StatusKb("VmRSS:") / 1024.0;
    for (auto _ : state) {
        // Without this, a file left by an earlier run would satisfy the existence check after the
        // loop.
        QFile::remove(out);
        // Lowers the mark before each run, so that the peak read below belongs to this run and not
        // to a larger one before it.
        bench::ResetPeak();
        QElapsedTimer t;
        t.start();
        {
            // The inner block destroys the window before the clock and the peak are read, so
            // closing it counts as well.
            frmSaveOrPrintImage window;
            window.Load(mdlRaredo::MakeSaveOrPrintRequest(in.picture, false, in.faces, in.title, in.caption, in.date));
            // All four are set explicitly, because the window's choices come from the settings and
            // could differ; it is done before GenerateParts() so that the parts are made with
            // them.
            window.chkTitle->setChecked(true);
            window.chkCaption->setChecked(true);
            window.chkDate->setChecked(true);
            window.chkFaceLabels->setChecked(true);
            window.GenerateParts();
            window.ShowPreview();
            window.cmdOK_Click();
        }
        seconds.push_back(t.nsecsElapsed() / 1e9);
        peaks.push_back(bench::StatusKb("VmHWM:") / 1024.0);
        state.SetIterationTime(seconds.back());
    }
    // The replacement is static and would otherwise stay in force for windows opened later.
    frmSaveOrPrintImage::SetSaveDialog(nullptr);
    if (!QFileInfo::exists(out)) {
        state.SkipWithError("nothing was saved");
        return;
    }
    state.counters["median_ms"] = Median(seconds) * 1e3;
    state.counters["peak_MB"] = Median(peaks);
    state.counters["rss_before_MB"] = before;
    // The size of the source picture, not of the JPEG written.
    state.counters["file_MB"] = QFileInfo(in.picture).size() / 1048576.0;
    // count() tests without inserting; the [] operator would add a zero entry for an unmeasured
    // width.
    if (g_convertCompose.count(w))
        state.counters["ratio_vs_convert"] = Median(seconds) / g_convertCompose[w];
}

} // namespace

// Benchmarks run in the order of registration, so convert's figures are there when BM_LoadEditSave
// needs them. Real time is used because a child's work does not show in this process's CPU time.
BENCHMARK(BM_ConvertEdit)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LoadEditSave)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// Fifty iterations take the slider once through all its values.
BENCHMARK(BM_SampleWhileDragging)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();
// convert first, so ours can report the ratio.
BENCHMARK(BM_ConvertCompose)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
// The widths must match those of BM_ConvertCompose, whose results are looked up by width.
BENCHMARK(BM_SaveComposed)
    ->Arg(1500)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// convert first, so the window's run can report its ratio.
BENCHMARK(BM_ConvertResize1000x667)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenToFirstFittedPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The save window keeps its include choices in the settings.
    QTemporaryDir home;
    // Set before QApplication is created, so that Qt code that reads these variables sees the
    // temporary folder. The children started through environ inherit them too.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
