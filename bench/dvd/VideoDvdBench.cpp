// The Video DVD's two long jobs against the ffmpeg program doing the same:
// the 30-second menu movie with music (goal: under 10 s), and a 640 x 480
// video item of 30, 60 and 120 seconds prepared for a Video DVD, each as a
// ratio to `ffmpeg -target ntsc-dvd` on the same input, in the same run,
// medians of 3. The peer's sound is asked for at the preparation's AC-3
// rate (224 kbit/s; the target alone would pick 448), so both encode the
// same streams; both get the same cores.
//   bench_video_dvd [menu|video]
#include "../common/BenchFigures.h"
#include "DiscMoviePreparation.h"
#include "DvdMenuMovie.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Gives the wall-clock seconds of one ffmpeg run, program start included. It serves both to time
// the peer and, with the result dropped, to make the input files.
double RunSeconds(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    // From the second run on the peer's output already exists, and -y lets ffmpeg overwrite it
    // without asking. With -v error, stderr holds just the errors printed below.
    p.start(QStringLiteral("ffmpeg"), QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    // -1 lifts QProcess's default limit of 30 seconds, which a long encode could pass.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, whose constructor picks the platform plugin. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    bool allOk = true;
    constexpr int kRuns = 3;

    if (only.isEmpty() || only == QLatin1String("menu")) {
        const QString music = dir.filePath(QStringLiteral("music.wav"));
        // 60 seconds of sound outlast the 30-second movie, so the music needs no repeating.
        RunSeconds({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=660:sample_rate=44100:duration=60"), QStringLiteral("-ac"), QStringLiteral("2"), music});
        // A gradient with different values across the whole page: the pixel at x 300, y 10 gets
        // red 44, green 10 and blue 310 % 256 = 54.
        QImage page(720, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 720; ++x)
                page.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        // ffmpeg needs the page as a file, while our side takes the same pixels from memory.
        const QString pagePng = dir.filePath(QStringLiteral("page.png"));
        page.save(pagePng);

        cv::menu::DvdMenuHandOff handOff;
        handOff.page = page;
        handOff.backgroundMusic = music;
        handOff.buttonMap = QImage(720, 480, QImage::Format_Grayscale8);
        // A new QImage's pixels are uninitialised, so the map needs a defined value everywhere.
        handOff.buttonMap.fill(255);
        handOff.buttons = {{0, QRect(100, 100, 200, 100), QStringLiteral("FILES00000001\\a.cslid"), 1}};
        std::vector<double> ours, peer;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            DvdMenuMovie menu;
            // Make stands before && allOk, so a failed run neither skips the later ones nor is
            // forgotten when they succeed.
            allOk = menu.Make(handOff, dir.filePath(QStringLiteral("Movie/")), false, QString(), {})
                    == VideoDvdFiles::JobResult::Done
                && allOk;
            ours.push_back(t.nsecsElapsed() / 1e9);
            // -loop 1 repeats the still picture without end; -t 30 is what stops the encode.
            peer.push_back(RunSeconds({QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-i"), pagePng,
                QStringLiteral("-i"), music, QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-target"),
                QStringLiteral("ntsc-dvd"), QStringLiteral("-b:a"), QStringLiteral("224k"),
                dir.filePath(QStringLiteral("ffmenu.mpg"))}));
        }
        // The ratio is ours over the peer's, so below 1 we are faster: 6 s against 12 s prints
        // 0.50.
        const double o = Median(ours), p = Median(peer);
        std::printf("menu movie with music: ours %.2f s (goal under 10 s)%s; ffmpeg -target ntsc-dvd %.2f s; ratio %.2f (medians of %d)\n",
            o, allOk ? "" : " FAILED", p, o / p, kRuns);
        // Shows this result before the long video part starts, even when stdout is a pipe or a
        // file.
        std::fflush(stdout);
    }

    if (only.isEmpty() || only == QLatin1String("video")) {
        for (const int seconds : {30, 60, 120}) {
            const QString source = dir.filePath(QStringLiteral("Files/FILES00000001/Trip%1.avi").arg(seconds));
            // ffmpeg does not create missing folders for its output.
            QDir().mkpath(QFileInfo(source).path());
            // 30000/1001 is NTSC's 29.97 frames per second, so 30 seconds hold about 899 frames
            // and the rate needs no conversion. The 640 x 480 picture must still be scaled for the
            // disc.
            RunSeconds({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=640x480:rate=30000/1001:duration=%1").arg(seconds), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), QStringLiteral("-c:v"),
                QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("-c:a"),
                QStringLiteral("pcm_s16le"), source});
            const QString target = DiscMoviePreparation::TargetPath(
                dir.filePath(QStringLiteral("Files")), QStringLiteral("FILES00000001"), source, QStringLiteral("dvd"));
            std::vector<double> ours, peer;
            // Kept per length, so FAILED marks just the line it belongs to; allOk gathers it
            // afterwards.
            bool ok = true;
            for (int run = 0; run < kRuns; ++run) {
                QElapsedTimer t;
                t.start();
                DiscMoviePreparation prep;
                // As with the menu, Prepare runs first and the earlier result is joined after it.
                ok = prep.Prepare(source, target, QStringLiteral("dvd"), false, QString(), {})
                        == VideoDvdFiles::JobResult::Done
                    && ok;
                ours.push_back(t.nsecsElapsed() / 1e9);
                peer.push_back(RunSeconds({QStringLiteral("-i"), source, QStringLiteral("-target"),
                    QStringLiteral("ntsc-dvd"), QStringLiteral("-b:a"), QStringLiteral("224k"),
                    dir.filePath(QStringLiteral("ffprep.mpg"))}));
            }
            const double o = Median(ours), p = Median(peer);
            std::printf("%d s 640x480 video to dvd: ours %.2f s%s; ffmpeg -target ntsc-dvd %.2f s; ratio %.2f (medians of %d)\n",
                seconds, o, ok ? "" : " FAILED", p, o / p, kRuns);
            std::fflush(stdout);
            allOk = allOk && ok;
        }
    }
    // The exit code follows our own jobs alone; neither the peer's failures nor a missed time goal
    // changes it.
    return allOk ? 0 : 1;
}
