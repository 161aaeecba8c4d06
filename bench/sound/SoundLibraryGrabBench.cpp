// The sound library and the CD grab at scale: opening a category of 500
// sounds (each length measured) as a ratio against "soxi -D" over the same
// files, and ripping a track of the simulated drive (1 to 10 minutes) to Ogg
// Vorbis as a ratio against ffmpeg encoding the same PCM.
#include "../common/BenchFigures.h"
#include "AudioFile.h"
#include "AudioSystem.h"
#include "CdGrabber.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "Grid.h"
#include "SimulatedAudioSystem.h"
#include "SoundLibrary.h"
#include "frmSoundLibrary.h"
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

// A category of 500 two-second sounds, alternately WAV and Ogg Vorbis.
QStringList MakeCategory()
{
    const QString category = SoundLibrary::LibraryFolder() + QStringLiteral("Bench");
    QStringList files;
    QDir().mkpath(category);
    for (int i = 0; i < 500; ++i) {
        const QString path = category + QStringLiteral("/Sound %1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(i % 2 ? "ogg" : "wav");
        files << path;
        if (QFile::exists(path))
            continue;
        cv::AudioFile file;
        if (i % 2)
            file.SetFormatOggVorbis(22050, 2);
        else
            file.SetFormatPCM(22050, 2);
        file.CreateFile(path);
        cv::SampleArray block(22050 * 2 * 2);
        for (qsizetype s = 0; s < block.size(); ++s)
            block[s] = qint16(6000 * std::sin(double(s) * (0.01 + i * 1e-5)));
        file.WriteFile(block);
        file.CloseFile();
    }
    return files;
}

void BM_OpenCategoryAgainstSoxi(benchmark::State& state)
{
    mdlKNVL::SetSoundTypesForFormat(0);
    const QStringList files = MakeCategory();
    cv::SimulatedAudioSystem system(1, 0);
    cv::SetAudioSystem(&system);
    for (auto _ : state) {
        frmSoundLibrary window;
        QElapsedTimer timer;
        timer.start();
        window.grid_DblClick(1, 1);
        const double ours = timer.nsecsElapsed() / 1e9;
        timer.restart();
        QProcess soxi;
        soxi.start(QStringLiteral("soxi"), QStringList {QStringLiteral("-D")} + files);
        const bool ran = soxi.waitForFinished(-1) && soxi.exitCode() == 0;
        const double theirs = ran ? timer.nsecsElapsed() / 1e9 : -1;
        state.SetIterationTime(ours);
        state.counters["rows"] = window.grid->RowCount();
        state.counters["ours_s"] = ours;
        state.counters["soxi_s"] = theirs;
        state.counters["ours_per_soxi"] = theirs > 0 ? ours / theirs : 0;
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
    qputenv("XDG_STATE_HOME", QFile::encodeName(Folder().path() + QStringLiteral("/state")));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
