// A long narration played through the sound panel on the simulated device at
// virtual speed: CPU time per minute of sound and peak memory for 6 and 60
// minutes (the panel keeps two 200 ms blocks queued and never reads the file
// whole, so the two peaks should match); and decoding alone as a ratio
// against "ffmpeg -i narration.ogg -f null -".
#include "AudioFile.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "ItemEditorSoundHost.h"
#include "ProcessMemory.h"
#include "SimulatedAudioSystem.h"
#include "SoundPanel.h"
#include "mdlAutoPlaySound.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

double CpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// An item with a narration of the minutes, as the panel records them:
// Ogg Vorbis, 22050 Hz stereo, a voice-like tone with some noise.
QString MakeItem(int minutes)
{
    const QString folder = Folder().path() + QStringLiteral("/item%1/").arg(minutes);
    const QString narration = folder + QStringLiteral("Sounds/photo1.jpg.ogg");
    if (QFile::exists(narration))
        return folder;
    QDir().mkpath(folder + QStringLiteral("Sounds"));
    QFile item(folder + QStringLiteral("photo1.jpg"));
    item.open(QIODevice::WriteOnly);
    item.write("jpeg");
    item.close();
    cv::AudioFile file;
    file.SetFormatOggVorbis(22050, 2);
    file.CreateFile(narration);
    quint32 noise = 12345;
    for (int second = 0; second < minutes * 60; ++second) {
        cv::SampleArray block(22050 * 2);
        for (int i = 0; i < 22050; ++i) {
            const double t = second + i / 22050.0;
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 24) - 128;
            const qint16 v = qint16(8000 * std::sin(2 * M_PI * (180 + 40 * std::sin(t)) * t) + n * 8);
            block[2 * i] = v;
            block[2 * i + 1] = v;
        }
        file.WriteFile(block);
    }
    file.CloseFile();
    return folder;
}

void BM_PlayThroughThePanel(benchmark::State& state)
{
    const int minutes = int(state.range(0));
    const QString folder = MakeItem(minutes);
    for (auto _ : state) {
        cv::FakeClock clock;
        cv::FakePrompt prompt;
        cv::SimulatedAudioSystem system(1, 0);
        cv::SetAudioSystem(&system);
        {
            QWidget window;
            ItemEditorSoundHost host(&window);
            host.ShowItem(folder + QStringLiteral("photo1.jpg"), folder);
            bench::ResetPeak();
            const long before = bench::StatusKb("VmHWM:");
            const double cpu = CpuSeconds();
            Q_EMIT host.Panel()->playButtonClicked(0);
            // Ten seconds at a time; what the device played is let go.
            for (qint64 ms = 0; host.SoundMode == 4 && ms < qint64(minutes + 1) * 60000; ms += 10000) {
                clock.Advance(10000);
                system.ClearPlayed();
            }
            const double used = CpuSeconds() - cpu;
            state.SetIterationTime(used);
            state.counters["cpu_ms_per_minute"] = used * 1000 / minutes;
            state.counters["peak_rss_kb"] = double(bench::StatusKb("VmHWM:"));
            state.counters["peak_growth_kb"] = double(bench::StatusKb("VmHWM:") - before);
            state.counters["ended"] = host.SoundMode == 6 ? 1 : 0;
        }
        cv::SetAudioSystem(nullptr);
    }
}
BENCHMARK(BM_PlayThroughThePanel)->Arg(6)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DecodeAgainstFfmpeg(benchmark::State& state)
{
    const QString narration = MakeItem(60) + QStringLiteral("Sounds/photo1.jpg.ogg");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        cv::AudioFile file;
        file.OpenFile(narration);
        while (!file.readFile(4410).isEmpty()) {
        }
        const double ours = timer.nsecsElapsed() / 1e9;
        timer.restart();
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", narration, "-f", "null", "-"});
        const bool ran = ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
        const double theirs = ran ? timer.nsecsElapsed() / 1e9 : -1;
        state.SetIterationTime(ours);
        state.counters["ours_s"] = ours;
        state.counters["ffmpeg_s"] = theirs;
        state.counters["ours_per_ffmpeg"] = theirs > 0 ? ours / theirs : 0;
    }
}
BENCHMARK(BM_DecodeAgainstFfmpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
