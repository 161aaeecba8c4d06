// Video DVD authoring of a menu, a slideshow title and a video title: the
// imager (the menu's button highlight and the file set) beside the same work
// by programs, spumux putting the highlight into the menu and then
// dvdauthor making the disc; beside dvdauthor alone making the same disc of
// the same VOBs without the highlight; and beside dvdauthor with the menu in
// the title set, as the disc was made before. The movies are made once with
// ffmpeg; 30, 60 and 120 seconds per title. All sides are whole processes
// (ours is dvd_imager_process beside this program), each one's processor
// time counting the programs it starts.
//   bench_dvd_authoring
#include "../common/BenchFigures.h"
#include "ButtonOutline.h"
#include "DvdImager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Makes the test movies with ffmpeg, describes the same disc to each side and times four ways of
// authoring it. For each title length, main writes the job file, loads it into a DvdImager to get
// the scripts for spumux and dvdauthor, and hands the four sides to CompareInTurn. The sides are
// closures over main's locals and share that one DvdImager, so they must run within the same pass
// of the loop, one at a time. Failed preparation ends the program at once, while a failed run only
// changes the exit code.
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

// Both the picture and the tone get the duration, so they end together. It is added with a colon,
// so video must already carry an option: "testsrc2=size=720x480:rate=30000/1001" becomes the same
// text with ":duration=60" behind it.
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
    // Opening for writing empties an existing file, which matters as dvd.ini and menu.xml are
    // written again under the same names for each title length.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}


} // namespace

int main(int argc, char** argv)
{
    // The button outline is drawn on a picture; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen when this object is made, so the variable above must be set before
    // it. applicationDirPath below needs the object too.
    QGuiApplication app(argc, argv);
    const QString imager = QCoreApplication::applicationDirPath() + QStringLiteral("/dvd_imager_process");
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
        // The two button boxes are repeated as QRect values for the peers' highlight below and
        // must change together with them: 100,100 to 300,200 is QRect(100, 100, 200, 100), as 300
        // - 100 = 200 and 200 - 100 = 100.
        WriteFile(ini,
            "[Infos]\r\nSelections=2\r\nmenu=" + menu.toUtf8()
                + "\r\n\r\n[0]\r\nTopLeft=100,100\r\nRightBottom=300,200\r\nWidth=200\r\nHeight=100\r\nfile="
                + slides.toUtf8()
                + "\r\nLineWidth=0\r\n\r\n[1]\r\nTopLeft=400,100\r\nRightBottom=600,200\r\nWidth=200\r\nHeight=100\r\nfile="
                + video.toUtf8() + "\r\nLineWidth=0\r\n\r\n\r\n");
        cv::dvd::DvdImager script;
        script.NewJob();
        script.LoadJob(ini);
        // The peers' highlight: the same two outlines, and spumux's script.
        const QString highlight = dir.filePath(QStringLiteral("highlight.png"));
        const QString subScript = dir.filePath(QStringLiteral("menu.xml"));
        if (!cv::dvd::ButtonOutline::Write({QRect(100, 100, 200, 100), QRect(400, 100, 200, 100)}, QSize(720, 480),
                highlight))
            return 1;
        WriteFile(subScript, script.SubpictureScript(highlight, 480).toUtf8());
        // A disc of dvdauthor from the script, in a fresh folder; the
        // folder goes after the run.
        const auto author = [&](const QString& folder, const QByteArray& xml) {
            const QString path = folder + QStringLiteral("dvdauthor.xml");
            WriteFile(path, xml);
            return TimeProgram(QStringLiteral("dvdauthor"), {QStringLiteral("-x"), path});
        };
        // Names end in a slash because the callers append file names directly. Removing what is
        // there first keeps an earlier run's disc from getting into the next one.
        const auto fresh = [&](const QString& name) {
            const QString folder = dir.filePath(name + QLatin1Char('/'));
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            return folder;
        };
        // The output folder must be set before each script is made, as two sides use the same
        // object and each writes to its own folder.
        const auto disc = [&](const QString& folder, const QString& menuMovie) {
            script.SetOutputFolder(folder);
            return script.AuthorScript(menuMovie, 480).toUtf8();
        };
        // Ours has to stay first: CompareInTurn takes entry 0 as the base of the ratios and prints
        // no ratio for it.
        std::vector<Contender> sides {
            {"ours", "ours (dvd_imager_process)",
                [&] {
                    // Making and removing the folder stay outside the timed call, here and for the
                    // peers, so no side pays for the clean-up.
                    const QString out = fresh(QStringLiteral("ours"));
                    const ProgramTimes t = TimeProgram(imager, {ini, menu, out});
                    QDir(out).removeRecursively();
                    return t;
                }},
            {"spumux_dvdauthor", "spumux on the menu, then dvdauthor",
                [&] {
                    const QString out = fresh(QStringLiteral("spumux"));
                    const QString withButtons = out + QStringLiteral("MenuWithButtons.mpg");
                    // Two programs run here, so one clock goes round both, and their processor
                    // time comes from the children waited for meanwhile. Writing the dvdauthor
                    // script falls inside this time as well.
                    const ProgramTimes t = TimeInProcess([&] {
                        QProcess spumux;
                        // The movie goes from file to file through spumux's standard input and
                        // output, without passing through this process.
                        spumux.setStandardInputFile(menu);
                        spumux.setStandardOutputFile(withButtons);
                        spumux.start(QStringLiteral("spumux"), {QStringLiteral("-m"), QStringLiteral("dvd"), subScript});
                        if (!spumux.waitForFinished(-1) || spumux.exitStatus() != QProcess::NormalExit
                            || spumux.exitCode() != 0)
                            return false;
                        // TimeProgram gives -1 seconds on failure, so this turns its result into
                        // the true or false that TimeInProcess expects.
                        return author(out, disc(out, withButtons)).seconds >= 0;
                    });
                    QDir(out).removeRecursively();
                    return t;
                }},
            {"dvdauthor", "dvdauthor alone, the same disc",
                [&] {
                    const QString out = fresh(QStringLiteral("peer"));
                    // The script text is made before author is entered, so only writing the file
                    // comes before the clock starts, and the time is that of dvdauthor alone.
                    const ProgramTimes t = author(out, disc(out, menu));
                    QDir(out).removeRecursively();
                    return t;
                },
                "its menu has no button highlight"},
            {"dvdauthor_titleset", "dvdauthor, the menu in the title set",
                [&] {
                    const QString other = fresh(QStringLiteral("titleset"));
                    // This layout is written by hand: the disc starts by jumping to the menu of
                    // title set 1, the menu repeats through its post command, and both titles
                    // return to it when they end.
                    const ProgramTimes t = author(other,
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
                            + "\"/>\n    <post>call menu;</post>\n   </pgc>\n  </titles>\n </titleset>\n</dvdauthor>\n");
                    QDir(other).removeRecursively();
                    return t;
                },
                "its menu has no button highlight"},
        };
        const std::string work = "Video DVD, menu 30 s + two titles of " + std::to_string(seconds) + " s";
        // Over seven rounds with four sides the starting side goes 0, 1, 2, 3, 0, 1, 2. After a
        // failure the remaining lengths are still measured, and the program returns 1 at the end.
        if (!CompareInTurn(work, "all whole processes", 7, sides))
            allOk = false;
    }
    return allOk ? 0 : 1;
}
