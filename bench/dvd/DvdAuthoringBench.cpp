// Video DVD authoring of a menu, a slideshow title and a video title: the
// imager (the menu's button highlight and the file set) against dvdauthor
// alone making the same disc of the same VOBs in the same run. The movies are
// made once with ffmpeg; 30, 60 and 120 seconds per title.
//   bench_dvd_authoring
#include "../common/BenchFigures.h"
#include "DvdImager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool Movie(const QString& path, const QString& video, int seconds)
{
    return Run(QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", video + QStringLiteral(":duration=%1").arg(seconds), "-f", "lavfi",
            "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds), "-target",
            "ntsc-dvd", "-aspect", "4:3", path});
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}


} // namespace

int main(int argc, char** argv)
{
    // The button outline is drawn on a picture; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString menu = dir.filePath(QStringLiteral("DVDMenu.mpg"));
    if (!Movie(menu, QStringLiteral("smptebars=size=720x480:rate=30000/1001"), 30))
        return 1;
    bool allOk = true;
    for (const int seconds : {30, 60, 120}) {
        const QString slides = dir.filePath(QStringLiteral("slides%1.mpg").arg(seconds));
        const QString video = dir.filePath(QStringLiteral("video%1.mpg").arg(seconds));
        if (!Movie(slides, QStringLiteral("testsrc2=size=720x480:rate=30000/1001"), seconds)
            || !Movie(video, QStringLiteral("rgbtestsrc=size=720x480:rate=30000/1001"), seconds))
            return 1;
        const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
        WriteFile(ini,
            "[Infos]\r\nSelections=2\r\nmenu=" + menu.toUtf8()
                + "\r\n\r\n[0]\r\nTopLeft=100,100\r\nRightBottom=300,200\r\nWidth=200\r\nHeight=100\r\nfile="
                + slides.toUtf8()
                + "\r\nLineWidth=0\r\n\r\n[1]\r\nTopLeft=400,100\r\nRightBottom=600,200\r\nWidth=200\r\nHeight=100\r\nfile="
                + video.toUtf8() + "\r\nLineWidth=0\r\n\r\n\r\n");
        std::vector<double> ours, peer, titleSetPeer;
        // A disc of dvdauthor alone from the script in the folder; its
        // milliseconds.
        const auto peerRun = [&](const QString& folder, const QByteArray& script) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            const QString xml = folder + QStringLiteral("dvdauthor.xml");
            WriteFile(xml, script);
            QElapsedTimer t;
            t.start();
            if (!Run(QStringLiteral("dvdauthor"), {QStringLiteral("-x"), xml}))
                allOk = false;
            const double ms = t.nsecsElapsed() / 1e6;
            QDir(folder).removeRecursively();
            return ms;
        };
        for (int run = 0; run < 9; ++run) {
            const auto oursRun = [&] {
                const QString out = dir.filePath(QStringLiteral("ours%1/").arg(run));
                QDir(out).removeRecursively();
                QDir().mkpath(out);
                QElapsedTimer t;
                t.start();
                cv::dvd::DvdImager imager;
                imager.NewJob();
                imager.Prepare();
                bool ok = imager.LoadJob(ini);
                imager.SetOutputFolder(out);
                imager.SetMenuMovie(menu);
                ok = ok && imager.Build();
                imager.FinishBuild();
                ours.push_back(t.nsecsElapsed() / 1e6);
                if (!ok) {
                    std::fprintf(stderr, "ours failed: %s\n", qPrintable(imager.LastError()));
                    allOk = false;
                }
                QDir(out).removeRecursively();
            };
            // dvdauthor alone: the same disc of the same menu and titles,
            // from the script the imager writes.
            const auto sameDisc = [&] {
                const QString other = dir.filePath(QStringLiteral("peer%1/").arg(run));
                cv::dvd::DvdImager script;
                script.NewJob();
                script.LoadJob(ini);
                script.SetOutputFolder(other);
                peer.push_back(peerRun(other, script.AuthorScript(menu, 480).toUtf8()));
            };
            // And the disc as it was made before, the menu a title set's own.
            const auto titleSetDisc = [&] {
                const QString other = dir.filePath(QStringLiteral("titleset%1/").arg(run));
                titleSetPeer.push_back(peerRun(other,
                    "<dvdauthor dest=\"" + (other + QStringLiteral("DVD")).toUtf8()
                        + "\">\n <vmgm>\n  <fpc>jump titleset 1 menu;</fpc>\n  <menus><video format=\"ntsc\" "
                          "aspect=\"4:3\"/></menus>\n </vmgm>\n <titleset>\n  <menus>\n   <video format=\"ntsc\" "
                          "aspect=\"4:3\"/>\n   <pgc entry=\"root\">\n    <button name=\"b1\">jump title 1;</button>\n    "
                          "<button name=\"b2\">jump title 2;</button>\n    <vob file=\""
                        + menu.toUtf8()
                        + "\"/>\n    <post>jump cell 1;</post>\n   </pgc>\n  </menus>\n  <titles>\n   <video "
                          "format=\"ntsc\" aspect=\"4:3\"/>\n   <pgc>\n    <vob file=\""
                        + slides.toUtf8() + "\"/>\n    <post>call menu;</post>\n   </pgc>\n   <pgc>\n    <vob file=\""
                        + video.toUtf8()
                        + "\"/>\n    <post>call menu;</post>\n   </pgc>\n  </titles>\n </titleset>\n</dvdauthor>\n"));
            };
            RunInTurn(run, {oursRun, sameDisc, titleSetDisc});
        }
        const double o = Median(ours);
        const double p = Median(peer);
        const double q = Median(titleSetPeer);
        std::printf("Video DVD, menu 30 s + two titles of %d s: ours %.0f ms, dvdauthor %.0f ms, ratio %.2f; dvdauthor "
                    "with the menu in the title set %.0f ms, ratio %.2f (medians of 9)\n",
            seconds, o, p, p > 0 ? o / p : 0, q, q > 0 ? o / q : 0);
        std::fflush(stdout);
    }
    return allOk ? 0 : 1;
}
