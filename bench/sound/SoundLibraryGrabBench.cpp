// The sound library and the CD grab at scale: opening a category of 500
// sounds (each length measured) as a ratio against "soxi -D" over the same
// files, and ripping a 5-minute track of the simulated drive to Ogg Vorbis as
// a ratio against ffmpeg encoding the same PCM.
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
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_RipFiveMinutesAgainstFfmpeg(benchmark::State& state)
{
    constexpr int kSectors = 5 * 60 * 75;
    const QString folder = Folder().path() + QStringLiteral("/disc");
    QDir().mkpath(folder);
    QByteArray pcm(qsizetype(kSectors) * 2352, '\0');
    for (qsizetype i = 0; i < pcm.size() / 4; ++i) {
        const qint16 v = qint16(7000 * std::sin(2 * M_PI * 440 * double(i) / 44100.0) + (i * 7919 % 200) - 100);
        qToLittleEndian<qint16>(v, pcm.data() + 4 * i);
        qToLittleEndian<qint16>(qint16(v / 2), pcm.data() + 4 * i + 2);
    }
    QFile bin(folder + QStringLiteral("/disc.bin"));
    bin.open(QIODevice::WriteOnly);
    bin.write(pcm);
    bin.close();
    QFile cue(folder + QStringLiteral("/disc.cue"));
    cue.open(QIODevice::WriteOnly);
    cue.write("FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    cue.close();
    cv::CdGrabber::SetSimulatedImages({folder + QStringLiteral("/disc.cue")});
    for (auto _ : state) {
        cv::CdGrabber grabber;
        grabber.Initialise();
        grabber.SelectDrive(grabber.DriveCount());
        grabber.SelectTrack(0);
        const QString out = folder + QStringLiteral("/ours.ogg");
        QElapsedTimer timer;
        timer.start();
        grabber.StartGrab(out);
        while (grabber.Grabbing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const double ours = timer.nsecsElapsed() / 1e9;
        timer.restart();
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {"-v", "error", "-y", "-f", "s16le", "-ar", "44100", "-ac", "2", "-i", folder + QStringLiteral("/disc.bin"),
                "-c:a", "libvorbis", "-q:a", "4", folder + QStringLiteral("/theirs.ogg")});
        const bool ran = ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
        const double theirs = ran ? timer.nsecsElapsed() / 1e9 : -1;
        state.SetIterationTime(ours);
        state.counters["ours_s"] = ours;
        state.counters["ffmpeg_s"] = theirs;
        state.counters["ours_per_ffmpeg"] = theirs > 0 ? ours / theirs : 0;
    }
    cv::CdGrabber::SetSimulatedImages({});
}
BENCHMARK(BM_RipFiveMinutesAgainstFfmpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
