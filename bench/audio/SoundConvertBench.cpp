// Converting a long WAV to Ogg Vorbis: our conversion against oggenc and
// ffmpeg's libvorbis at the same nominal 128 kbit/s on the same file, and the
// conversion's peak memory for 5 and 20 minutes (it holds one second of sound
// at a time, so the two should match).
#include "AudioFile.h"
#include "ProcessMemory.h"
#include "mdlRaredoSoundConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A WAV of the minutes, 44100 Hz stereo: two tones and a little noise.
QString MakeWav(int minutes)
{
    const QString path = Folder().path() + QStringLiteral("/source%1.wav").arg(minutes);
    if (QFile::exists(path))
        return path;
    cv::AudioFile file;
    file.SetFormatPCM(44100, 2);
    file.CreateFile(path);
    quint32 noise = 12345;
    for (int second = 0; second < minutes * 60; ++second) {
        cv::SampleArray block(44100 * 2);
        for (int i = 0; i < 44100; ++i) {
            const double t = second + i / 44100.0;
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 24) - 128;
            block[2 * i] = qint16(9000 * std::sin(2 * M_PI * 440 * t) + n * 4);
            block[2 * i + 1] = qint16(7000 * std::sin(2 * M_PI * 554.37 * t) + n * 4);
        }
        file.WriteFile(block);
    }
    file.CloseFile();
    return path;
}

// Ours: the conversion beside its source (a copy, as it deletes the source).
double OursSeconds(const QString& wav)
{
    const QString copy = Folder().path() + QStringLiteral("/ours.wav");
    QFile::remove(Folder().path() + QStringLiteral("/ours.ogg"));
    QFile::copy(wav, copy);
    QElapsedTimer timer;
    timer.start();
    const QString result = mdlRaredo::ConvertToOGG(copy, false);
    const double s = timer.nsecsElapsed() / 1e9;
    return result == QLatin1String("none") ? -1 : s;
}

double ToolSeconds(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void BM_FiveMinutesToOgg(benchmark::State& state)
{
    const QString wav = MakeWav(5);
    const QString out = Folder().path() + QStringLiteral("/tool.ogg");
    for (auto _ : state) {
        const double ours = OursSeconds(wav);
        const double oggenc = ToolSeconds(QStringLiteral("oggenc"), {"-Q", "-b", "128", "-o", out, wav});
        const double ffmpeg = ToolSeconds(QStringLiteral("ffmpeg"),
            {"-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", "-b:a", "128k", out});
        state.SetIterationTime(ours);
        state.counters["ours_s"] = ours;
        state.counters["oggenc_s"] = oggenc;
        state.counters["ffmpeg_s"] = ffmpeg;
        state.counters["ours_per_oggenc"] = oggenc > 0 ? ours / oggenc : 0;
        state.counters["ours_per_ffmpeg"] = ffmpeg > 0 ? ours / ffmpeg : 0;
    }
}
BENCHMARK(BM_FiveMinutesToOgg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ConversionPeakMemory(benchmark::State& state)
{
    const QString wav = MakeWav(int(state.range(0)));
    for (auto _ : state) {
        bench::ResetPeak();
        const long before = bench::StatusKb("VmHWM:");
        OursSeconds(wav);
        state.counters["peak_rss_kb"] = double(bench::StatusKb("VmHWM:"));
        state.counters["peak_growth_kb"] = double(bench::StatusKb("VmHWM:") - before);
    }
}
BENCHMARK(BM_ConversionPeakMemory)->Arg(5)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
