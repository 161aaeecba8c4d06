// The sound library and the CD grab at scale: opening a category of 500
// sounds (each length measured) as a ratio against "soxi -D" over the same
// files, both whole processes, and ripping a track of the simulated drive (1 to 10 minutes) to Ogg
// Vorbis as a ratio against ffmpeg encoding the same PCM.
#include "../common/BenchFigures.h"
#include "AudioFile.h"
#include "AudioInfo.h"
#include "AudioSystem.h"
#include "CdGrabber.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "Grid.h"
#include "SimulatedAudioSystem.h"
#include "SoundLibrary.h"
#include "frmSoundLibrary.h"
#include "mdlAudio.h"
#include "mdlKNVL.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#ifdef CV_BENCH_LIBSOX
#include <sox.h>
#endif

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The library's own folder, kept between runs (its sounds take a while to
// encode).
QString StateFolder()
{
    return QDir::tempPath() + QStringLiteral("/corvanta-bench/sound-library-v2");
}

// A category of 500 sounds of the kinds a library holds, 1 to 12 seconds of
// a tone with noise each: WAV at 22,050 Hz mono, 44,100 Hz stereo and
// 11,025 Hz mono, and Ogg Vorbis at 44,100 Hz stereo and 22,050 Hz
// mono. Made once; a file is written beside and renamed into place.
QStringList MakeCategory()
{
    const QString category = SoundLibrary::LibraryFolder() + QStringLiteral("Bench");
    QStringList files;
    QDir().mkpath(category);
    struct Kind {
        const char* extension;
        int rate, channels;
    };
    static const Kind kKinds[] = {{"wav", 22050, 1}, {"ogg", 44100, 2}, {"wav", 44100, 2}, {"ogg", 22050, 1},
        {"wav", 11025, 1}};
    for (int i = 0; i < 500; ++i) {
        const Kind& kind = kKinds[i % 5];
        const QString path
            = category + QStringLiteral("/Sound %1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(kind.extension);
        files << path;
        if (QFile::exists(path))
            continue;
        const QString part = category + QStringLiteral("/.part.") + kind.extension;
        cv::AudioFile file;
        if (QLatin1String(kind.extension) == QLatin1String("ogg"))
            file.SetFormatOggVorbis(kind.rate, kind.channels);
        else
            file.SetFormatPCM(kind.rate, kind.channels);
        file.CreateFile(part);
        const int seconds = 1 + (i * 7) % 12;
        quint32 noise = quint32(i + 1);
        for (int second = 0; second < seconds; ++second) {
            cv::SampleArray block(qsizetype(kind.rate) * kind.channels);
            for (qsizetype s = 0; s < block.size(); ++s) {
                noise = noise * 1664525u + 1013904223u;
                block[s] = qint16(6000 * std::sin(double(s / kind.channels + second * kind.rate) * (0.01 + i * 1e-4))
                    + int(noise >> 22) - 512);
            }
            file.WriteFile(block);
        }
        file.CloseFile();
        QFile::rename(part, path);
    }
    return files;
}

// What opening a category measures, in this process: the category listed,
// each sound's length and its text as the window writes it.
bool MeasureCategory(const QString& category, int expected)
{
    cv::AudioInfo info;
    int sounds = 0;
    for (const SoundLibrary::Sound& sound : SoundLibrary::SoundsIn(category)) {
        const qint64 ms = info.HeaderLengthMs(sound.path);
        sounds += mdlAudio::MillisecondsToTimeText(qint32(qMin<qint64>(ms, INT32_MAX)), false).isEmpty() ? 0 : 1;
    }
    return sounds == expected;
}

#ifdef CV_BENCH_LIBSOX
// What "soxi -D" does for each file, through its library in this process.
bool SoxLengths(const QStringList& files)
{
    double total = 0;
    for (const QString& file : files) {
        sox_format_t* f = sox_open_read(QFile::encodeName(file).constData(), nullptr, nullptr, nullptr);
        if (!f)
            return false;
        if (f->signal.rate > 0 && f->signal.channels > 0)
            total += double(f->signal.length / f->signal.channels) / f->signal.rate;
        sox_close(f);
    }
    return total > 0;
}
#endif

// Opening the category, ours beside soxi over the same files: both in this
// process (ours as above, soxi's work through libsox, each loaded before),
// and both whole processes (sound_library_process, built beside this
// benchmark, does what MeasureCategory does; the process start of each is
// in its figure: ours loads FFmpeg's libraries and Qt, soxi libsox and its
// format modules). Beside them, the window itself opening the category in
// this process, its rows drawn too (no peer does that).
void BM_OpenCategoryAgainstSoxi(benchmark::State& state)
{
    mdlKNVL::SetSoundTypesForFormat(0);
    const QStringList files = MakeCategory();
    const QString category = QFileInfo(files.first()).absolutePath();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/sound_library_process");
    cv::SimulatedAudioSystem system(1, 0);
    cv::SetAudioSystem(&system);
    const std::string work = "Sound library, opening a category of 500 sounds (WAV and Ogg Vorbis, 1-12 s)";
    for (auto _ : state) {
        bool ran = true;
#ifdef CV_BENCH_LIBSOX
        sox_init();
        sox_format_init();
        MeasureCategory(category, int(files.size()));
        SoxLengths(files);
        std::vector<Contender> inProcess {
            {"ours", "ours", [&] { return TimeInProcess([&] { return MeasureCategory(category, int(files.size())); }); }},
            {"libsox", "libsox (soxi -D's work)", [&] { return TimeInProcess([&] { return SoxLengths(files); }); }},
        };
        ran = CompareInTurn(work, "both in this process", 15, inProcess, &state) && ran;
        sox_format_quit();
        sox_quit();
#else
        std::printf("(libsox's headers were not there at the build: no comparison in process)\n");
#endif
        std::vector<Contender> processes {
            {"ours_process", "ours (sound_library_process)", [&] { return TimeProgram(program, {category}); }},
            {"soxi", "soxi -D", [&] { return TimeProgram(QStringLiteral("soxi"), QStringList {"-D"} + files); }},
        };
        ran = CompareInTurn(work, "both whole processes", 9, processes, &state) && ran;
        if (!ran)
            state.SkipWithError("a run failed");
        std::vector<double> window;
        for (int run = 0; run < 5; ++run) {
            frmSoundLibrary form;
            QElapsedTimer timer;
            timer.start();
            form.grid_DblClick(1, 1);
            window.push_back(timer.nsecsElapsed() / 1e9);
            state.counters["rows"] = form.grid->RowCount();
        }
        std::printf("  %-44s wall %9.4f s  (in this process, with its rows; no peer)\n", "the window opening it",
            Median(window));
        state.counters["window_s"] = Median(window);
        state.SetIterationTime(Median(processes[0].seconds));
    }
    cv::SetAudioSystem(nullptr);
}
BENCHMARK(BM_OpenCategoryAgainstSoxi)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A one-track disc image of that many minutes of CD audio (made once): a
// tone with a little noise, the right channel half the left.
QString DiscImage(int minutes)
{
    const QString folder = Folder().path() + QStringLiteral("/disc%1").arg(minutes);
    const QString cue = folder + QStringLiteral("/disc.cue");
    if (QFile::exists(cue))
        return cue;
    QDir().mkpath(folder);
    const qsizetype sectors = qsizetype(minutes) * 60 * 75;
    QByteArray pcm(sectors * 2352, '\0');
    for (qsizetype i = 0; i < pcm.size() / 4; ++i) {
        const qint16 v = qint16(7000 * std::sin(2 * M_PI * 440 * double(i) / 44100.0) + (i * 7919 % 200) - 100);
        qToLittleEndian<qint16>(v, pcm.data() + 4 * i);
        qToLittleEndian<qint16>(qint16(v / 2), pcm.data() + 4 * i + 2);
    }
    QFile bin(folder + QStringLiteral("/disc.bin"));
    bin.open(QIODevice::WriteOnly);
    bin.write(pcm);
    bin.close();
    QFile file(cue);
    file.open(QIODevice::WriteOnly);
    file.write("FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    file.close();
    return cue;
}

cv::SampleArray Decoded(const QString& path)
{
    cv::AudioFile file;
    cv::SampleArray all;
    if (!file.OpenFile(path))
        return all;
    for (cv::SampleArray block = file.readFile(1 << 16); !block.isEmpty(); block = file.readFile(1 << 16))
        all += block;
    return all;
}

// Ripping the disc's one track to Ogg Vorbis through the simulated drive
// (libcdio's image driver) against ffmpeg encoding the same PCM from the
// image's .bin with libvorbis at the same settings:
//   ffmpeg -v error -y -f s16le -ar 44100 -ac 2 -i disc.bin -c:a libvorbis -b:a 128k theirs.ogg
// for a nominal 128 kbit/s (the default grab window's), -q:a 5 in place of
// -b:a 128k for quality 0.5 (the alternate window's). Each iteration times
// both, on the clock and in processor time (ours: the whole process while it
// rips); the figures are the medians. same_pcm says both files decode to the
// same samples. The rip is waited for in an event loop, as the grab window
// waits for it.
// ffmpeg_start_s is ffmpeg's own start-up (the same command on an empty
// input); ours_per_ffmpeg_work sets ours against ffmpeg's time without it.
// oggenc at the same settings (-b 128 or -q 5, raw input) stands beside
// ffmpeg as the plainest user of libvorbis, without ffmpeg's filter graph;
// oggenc_values_differing counts the decoded values in which its file and
// ours differ.
void RipAgainstFfmpeg(benchmark::State& state, int minutes, int kbps)
{
    const QString cue = DiscImage(minutes);
    const QString folder = QFileInfo(cue).absolutePath();
    const QString bin = folder + QStringLiteral("/disc.bin");
    const QString mine = folder + QStringLiteral("/ours.ogg");
    const QString peer = folder + QStringLiteral("/theirs.ogg");
    const QString plain = folder + QStringLiteral("/oggenc.ogg");
    const QString empty = folder + QStringLiteral("/empty.raw");
    QFile(empty).open(QIODevice::WriteOnly);
    const QStringList ffmpegRate
        = kbps > 0 ? QStringList {"-b:a", QStringLiteral("%1k").arg(kbps)} : QStringList {"-q:a", "5"};
    const auto ffmpegArguments = [&](const QString& input, const QString& output) {
        const QStringList raw {"-v", "error", "-y", "-f", "s16le", "-ar", "44100", "-ac", "2", "-i", input};
        return raw + QStringList {"-c:a", "libvorbis"} + ffmpegRate + QStringList {output};
    };
    const QStringList oggencArguments
        = QStringList {"-Q", "-r", "-R", "44100", "-C", "2", "-B", "16", "--raw-endianness", "0"}
        + (kbps > 0 ? QStringList {"-b", QString::number(kbps)} : QStringList {"-q", "5"})
        + QStringList {"-o", plain, bin};

    cv::CdGrabber::SetSimulatedImages({cue});
    std::vector<double> ours, oursCpu, theirs, theirsCpu, start, oggenc;
    for (auto _ : state) {
        cv::CdGrabber grabber;
        grabber.Initialise();
        grabber.SelectDrive(grabber.DriveCount());
        grabber.SelectTrack(0);
        if (kbps > 0)
            grabber.SetOggParams(-1, kbps, -1, true);
        bool ripped = false;
        QEventLoop loop;
        QObject::connect(&grabber, &cv::CdGrabber::GrabFinished, [&](bool ok) {
            ripped = ok;
            loop.quit();
        });
        QElapsedTimer timer;
        const double cpu = CpuSeconds(RUSAGE_SELF);
        timer.start();
        if (grabber.StartGrab(mine))
            loop.exec();
        ours.push_back(ripped ? timer.nsecsElapsed() / 1e9 : -1);
        oursCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
        state.SetIterationTime(ours.back());

        const ProgramTimes ffmpeg = TimeProgram(QStringLiteral("ffmpeg"), ffmpegArguments(bin, peer));
        theirs.push_back(ffmpeg.seconds);
        theirsCpu.push_back(ffmpeg.cpu);
        start.push_back(
            TimeProgram(QStringLiteral("ffmpeg"), ffmpegArguments(empty, folder + QStringLiteral("/empty.ogg"))).seconds);
        oggenc.push_back(TimeProgram(QStringLiteral("oggenc"), oggencArguments).seconds);
    }
    const auto ratio = [](double x, double y) { return x > 0 && y > 0 ? x / y : 0; };
    const double a = Median(ours);
    const double b = Median(theirs);
    const double s0 = Median(start);
    state.counters["ours_s"] = a;
    state.counters["ffmpeg_s"] = b;
    state.counters["ours_per_ffmpeg"] = ratio(a, b);
    state.counters["ffmpeg_start_s"] = s0;
    state.counters["ours_per_ffmpeg_work"] = ratio(a, b - s0);
    const double c = Median(oursCpu);
    const double d = Median(theirsCpu);
    state.counters["ours_cpu_s"] = c;
    state.counters["ffmpeg_cpu_s"] = d;
    state.counters["cpu_ours_per_ffmpeg"] = ratio(c, d);
    const double e = Median(oggenc);
    state.counters["oggenc_s"] = e;
    state.counters["ours_per_oggenc"] = ratio(a, e);
    const cv::SampleArray x = Decoded(mine);
    state.counters["same_pcm"] = !x.isEmpty() && x == Decoded(peer) ? 1 : 0;
    const cv::SampleArray y = Decoded(plain);
    qsizetype differing = std::abs(x.size() - y.size());
    for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
        differing += x[i] != y[i];
    state.counters["oggenc_values_differing"] = double(differing);
    cv::CdGrabber::SetSimulatedImages({});
}

void BM_RipFiveMinutesAgainstFfmpeg(benchmark::State& state)
{
    RipAgainstFfmpeg(state, 5, int(state.range(0)));
}
BENCHMARK(BM_RipFiveMinutesAgainstFfmpeg)
    ->ArgName("kbps")
    ->Arg(128)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same at other lengths (128 kbit/s): the cost should grow with the track alone.
void BM_RipMinutesAgainstFfmpeg(benchmark::State& state)
{
    RipAgainstFfmpeg(state, int(state.range(0)), 128);
}
BENCHMARK(BM_RipMinutesAgainstFfmpeg)
    ->ArgName("minutes")
    ->Arg(1)
    ->Arg(2)
    ->Arg(10)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The library lives in a folder of the benchmark's own.
    qputenv("XDG_STATE_HOME", QFile::encodeName(StateFolder()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
