// Converting a long WAV to Ogg Vorbis: our conversion against oggenc and
// ffmpeg's libvorbis at the same nominal 128 kbit/s on the same file, and the
// conversion's peak memory for 5 and 20 minutes (it holds one second of sound
// at a time, so the two should match).
#include "../common/BenchFigures.h"
#include "AudioFile.h"
#include "ProcessMemory.h"
#include "mdlRaredoSoundConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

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

// Ours: the conversion beside its source (a copy, as it deletes the source),
// on the clock and in processor time (the whole process while it converts).
ProgramTimes Ours(const QString& wav)
{
    const QString copy = Folder().path() + QStringLiteral("/ours.wav");
    QFile::remove(Folder().path() + QStringLiteral("/ours.ogg"));
    QFile::copy(wav, copy);
    const double cpu = CpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    const QString result = mdlRaredo::ConvertToOGG(copy, false);
    if (result == QLatin1String("none"))
        return {};
    return {timer.nsecsElapsed() / 1e9, CpuSeconds(RUSAGE_SELF) - cpu};
}

// Five rounds, each timing ours, oggenc and ffmpeg in a turning order; the
// figures are the medians, the ratios those of each round's pair.
void BM_FiveMinutesToOgg(benchmark::State& state)
{
    const QString wav = MakeWav(5);
    const QString out = Folder().path() + QStringLiteral("/tool.ogg");
    const auto ratio = [](double x, double y) { return x > 0 && y > 0 ? x / y : 0; };
    for (auto _ : state) {
        std::vector<double> ours, oggenc, ffmpeg, perOggenc, perFfmpeg, cpuPerOggenc;
        for (int round = 0; round < 5; ++round) {
            ProgramTimes figures[3];
            RunInTurn(round,
                {[&] { figures[0] = Ours(wav); },
                    [&] { figures[1] = TimeProgram(QStringLiteral("oggenc"), {"-Q", "-b", "128", "-o", out, wav}); },
                    [&] {
                        figures[2] = TimeProgram(QStringLiteral("ffmpeg"),
                            {"-v", "error", "-y", "-i", wav, "-c:a", "libvorbis", "-b:a", "128k", out});
                    }});
            ours.push_back(figures[0].seconds);
            oggenc.push_back(figures[1].seconds);
            ffmpeg.push_back(figures[2].seconds);
            perOggenc.push_back(ratio(figures[0].seconds, figures[1].seconds));
            perFfmpeg.push_back(ratio(figures[0].seconds, figures[2].seconds));
            cpuPerOggenc.push_back(ratio(figures[0].cpu, figures[1].cpu));
        }
        state.SetIterationTime(Median(ours));
        state.counters["ours_s"] = Median(ours);
        state.counters["oggenc_s"] = Median(oggenc);
        state.counters["ffmpeg_s"] = Median(ffmpeg);
        state.counters["ours_per_oggenc"] = Median(perOggenc);
        state.counters["ours_per_ffmpeg"] = Median(perFfmpeg);
        state.counters["cpu_ours_per_oggenc"] = Median(cpuPerOggenc);
        std::printf("WAV to OGG, 5 minutes: ours %.2f s, oggenc %.2f s, ffmpeg %.2f s; ours per oggenc %.2f (processor "
                    "time %.2f), per ffmpeg %.2f (medians of 5 rounds)\n",
            Median(ours), Median(oggenc), Median(ffmpeg), Median(perOggenc), Median(cpuPerOggenc), Median(perFfmpeg));
        std::fflush(stdout);
    }
}
BENCHMARK(BM_FiveMinutesToOgg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ConversionPeakMemory(benchmark::State& state)
{
    const QString wav = MakeWav(int(state.range(0)));
    for (auto _ : state) {
        bench::ResetPeak();
        const long before = bench::StatusKb("VmHWM:");
        Ours(wav);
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
