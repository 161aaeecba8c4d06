// The Video DVD's two long jobs against the ffmpeg program doing the same:
// the 30-second menu movie with music (goal: under 10 s), and a 60-second
// 640 x 480 video item prepared for a Video DVD, each as a ratio to
// `ffmpeg -target ntsc-dvd` on the same input.
//   bench_video_dvd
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

namespace {

double RunSeconds(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music.wav"));
    RunSeconds({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("sine=frequency=660:sample_rate=44100:duration=60"), QStringLiteral("-ac"), QStringLiteral("2"), music});
    QImage page(720, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 720; ++x)
            page.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString pagePng = dir.filePath(QStringLiteral("page.png"));
    page.save(pagePng);

    cv::menu::DvdMenuHandOff handOff;
    handOff.page = page;
    handOff.backgroundMusic = music;
    handOff.buttonMap = QImage(720, 480, QImage::Format_Grayscale8);
    handOff.buttonMap.fill(255);
    handOff.buttons = {{0, QRect(100, 100, 200, 100), QStringLiteral("FILES00000001\\a.cslid"), 1}};
    QElapsedTimer t;
    t.start();
    DvdMenuMovie menu;
    const bool menuOk = menu.Make(handOff, dir.filePath(QStringLiteral("Movie/")), false, QString(), {})
        == VideoDvdFiles::JobResult::Done;
    const double menuSeconds = t.nsecsElapsed() / 1e9;
    const double ffMenu = RunSeconds({QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-i"), pagePng,
        QStringLiteral("-i"), music, QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-target"),
        QStringLiteral("ntsc-dvd"), dir.filePath(QStringLiteral("ffmenu.mpg"))});
    std::printf("menu movie with music: %.2f s (goal under 10 s)%s; ffmpeg -target ntsc-dvd %.2f s; ratio %.2f\n",
        menuSeconds, menuOk ? "" : " FAILED", ffMenu, menuSeconds / ffMenu);

    const QString source = dir.filePath(QStringLiteral("Files/FILES00000001/Trip.avi"));
    QDir().mkpath(QFileInfo(source).path());
    RunSeconds({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=size=640x480:rate=30000/1001:duration=60"), QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100:duration=60"), QStringLiteral("-c:v"),
        QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("3"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), source});
    const QString target = DiscMoviePreparation::TargetPath(dir.filePath(QStringLiteral("Files")), QStringLiteral("FILES00000001"), source, QStringLiteral("dvd"));
    t.restart();
    DiscMoviePreparation prep;
    const bool prepOk = prep.Prepare(source, target, QStringLiteral("dvd"), false, QString(), {}) == VideoDvdFiles::JobResult::Done;
    const double prepSeconds = t.nsecsElapsed() / 1e9;
    const double ffPrep = RunSeconds({QStringLiteral("-i"), source, QStringLiteral("-target"), QStringLiteral("ntsc-dvd"),
        dir.filePath(QStringLiteral("ffprep.mpg"))});
    std::printf("60 s 640x480 video to dvd: %.2f s%s; ffmpeg -target ntsc-dvd %.2f s; ratio %.2f\n", prepSeconds,
        prepOk ? "" : " FAILED", ffPrep, prepSeconds / ffPrep);
    return menuOk && prepOk ? 0 : 1;
}
