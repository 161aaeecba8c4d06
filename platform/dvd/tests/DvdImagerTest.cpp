/*
 * Checks the imager from job text to finished disc. The helpers write short movies, a job file and
 * a highlight picture into a temporary folder; the build tests then make the same calls in the
 * same order, from NewJob and Prepare through LoadJob and the two paths to Build. Where only the
 * control flow matters, a process runner set up by the test takes the programs' place. The other
 * builds produce real output, which is compared byte for byte with a reference or read back with
 * lsdvd and ffprobe.
 */
#include "DvdImager.h"

#include "FakeProcessRunner.h"
#include "FileSystem.h"
#include "MenuSplice.h"
#include "MovieProbe.h"
#include "MovieWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace cv::dvd;

namespace {

// A DVD movie of the given length: a flat colour and a quiet tone, in the
// writer's DVD format as the slideshow movie maker asks for it, or with AC-3
// sound asked for by name as the menu movie and the video preparation do.
QString WriteMovie(const QString& path, int seconds, QColor colour, bool pal = false, bool askAc3 = true)
{
    auto writer = cv::CreateFfmpegMovieWriter();
    cv::MovieFormat f = cv::MovieFormat::For(cv::MovieKind::Dvd, 720, pal ? 576 : 480, !pal);
    // The flag is only ever switched on here; with askAc3 false the movie keeps whatever sound the
    // DVD format chooses by itself.
    if (askAc3)
        f.ac3Audio = true;
    // An empty path is the sign of failure, here and when Close fails, so callers test the
    // returned path before they use the movie.
    if (!writer->Create(path, f))
        return {};
    QImage frame(720, pal ? 576 : 480, QImage::Format_RGB32);
    frame.fill(colour);
    // NTSC runs at 30000/1001 frames a second, so 2 seconds give 59.94, rounded to 60 frames; PAL
    // gives exactly 50.
    const int frames = pal ? seconds * 25 : qRound(seconds * 30000 / 1001.0);
    cv::SampleArray tone(4410 * 2, 800);
    for (int i = 0; i < frames; ++i) {
        writer->WriteFrame(frame);
        // After each frame the sound is topped up until it has caught up with the picture, which
        // keeps the two streams interleaved. It is written in whole blocks, so it may end a little
        // after the last frame.
        while (writer->AudioTimeMs() < writer->VideoTimeMs())
            writer->WriteAudio(tone);
    }
    return writer->Close() ? path : QString();
}

// Builds the job text with CRLF lines and sections numbered from 0 in list order. RightBottom is
// the corner just outside the box: QRect(100, 100, 200, 100) gives 300,200, where QRect::right()
// would say 299. Parse takes no notice of RightBottom and LineWidth, so their presence also shows
// that unknown keys do no harm.
QByteArray Ini(const QString& menu, const QList<std::pair<QRect, QString>>& buttons)
{
    QByteArray s = "[Infos]\r\nSelections=" + QByteArray::number(buttons.size()) + "\r\nmenu=" + menu.toUtf8()
        + "\r\n\r\n";
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect r = buttons[i].first;
        s += "[" + QByteArray::number(i) + "]\r\nTopLeft=" + QByteArray::number(r.left()) + ","
            + QByteArray::number(r.top()) + "\r\nRightBottom=" + QByteArray::number(r.left() + r.width()) + ","
            + QByteArray::number(r.top() + r.height()) + "\r\nWidth=" + QByteArray::number(r.width())
            + "\r\nHeight=" + QByteArray::number(r.height()) + "\r\nfile=" + buttons[i].second.toUtf8()
            + "\r\nLineWidth=0\r\n\r\n";
    }
    return s + "\r\n";
}

// A file that cannot be opened gives the same empty bytes as an empty file, so a comparison of two
// results needs a separate check that there is content.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write fails the size comparison, and so does the -1 of a failed one. The file closes
    // on return, so another program can read it straight afterwards.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The menu's button highlight: one yellow box, the rest transparent.
bool WriteHighlight(const QString& path, int height)
{
    // The height has to be that of the menu's frame. The box covers x 100 to 299 and y 100 to 199,
    // the same area as the first button, QRect(100, 100, 200, 100), in the tests that use it.
    QImage highlight(720, height, QImage::Format_ARGB32);
    highlight.fill(Qt::transparent);
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            highlight.setPixelColor(x, y, QColor(255, 220, 0));
    return highlight.save(path);
}

// A menu movie in the menu folder "Movie" and two title movies beside it,
// of the given seconds; empty paths where one could not be written.
struct MenuAndTitles {
    // The tests unpack these by position with structured bindings, so a change of order here would
    // silently swap the paths there.
    QString menuFolder, menu, one, two;
};

MenuAndTitles WriteMenuAndTitles(const QTemporaryDir& dir, int menuSeconds, int oneSeconds, int twoSeconds)
{
    MenuAndTitles m;
    m.menuFolder = dir.filePath(QStringLiteral("Movie"));
    // The menu gets a folder of its own because the imager looks for ButtonHighlight.png beside
    // the menu movie.
    QDir().mkpath(m.menuFolder);
    m.menu = WriteMovie(m.menuFolder + QStringLiteral("/DVDMenu.mpg"), menuSeconds, Qt::darkBlue);
    m.one = WriteMovie(dir.filePath(QStringLiteral("one.mpg")), oneSeconds, Qt::red);
    m.two = WriteMovie(dir.filePath(QStringLiteral("two.mpg")), twoSeconds, Qt::green);
    return m;
}

} // namespace

TEST(DvdJob, ReadsTheMenuAndEverySectionInFileOrder)
{
    const DvdJob job = DvdJob::Parse(QStringLiteral("[Infos]\r\nSelections=12\r\nmenu=/m/DVDMenu.mpg\r\n\r\n"
                                                    "[1]\r\nTopLeft=418,-20\r\nRightBottom=718,80\r\nWidth=300\r\n"
                                                    "Height=100\r\nfile=/f/b.mpg\r\nLineWidth=0\r\n\r\n"
                                                    "[0]\r\nTopLeft=1,2\r\nWidth=3\r\nHeight=4\r\nfile=/f/a.mpg\r\n"));
    // Selections is taken as written: 12 stands although only two sections follow.
    EXPECT_EQ(job.selections, 12);
    EXPECT_EQ(job.menuMovie, QStringLiteral("/m/DVDMenu.mpg"));
    ASSERT_EQ(job.sections.size(), 2);
    // Section 1 stays ahead of section 0 because the file has it first. The negative top is kept
    // too; fitting a box to the frame is left to the subpicture script.
    EXPECT_EQ(job.sections[0], (DvdSection {1, QRect(418, -20, 300, 100), QStringLiteral("/f/b.mpg")}));
    EXPECT_EQ(job.sections[1], (DvdSection {0, QRect(1, 2, 3, 4), QStringLiteral("/f/a.mpg")}));
}

TEST(DvdImager, ScriptsKeepButtonsInsideTheFrameWithEvenLinesAndTitlesInSectionOrder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
    ASSERT_TRUE(WriteFile(ini,
        Ini(QStringLiteral("/m/DVDMenu.mpg"),
            {{QRect(101, 33, 200, 101), QStringLiteral("/f/one & two.mpg")}, {QRect(-5, 470, 900, 40), QStringLiteral("/f/b.mpg")}})));
    DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    ASSERT_TRUE(imager.LoadJob(ini));
    imager.SetOutputFolder(dir.path());
    // Both scripts are made from the job and the arguments alone; the movie and picture paths here
    // name files the test never creates.
    const QString sub = imager.SubpictureScript(QStringLiteral("/h.png"), 480);
    EXPECT_TRUE(sub.contains(QStringLiteral("<button name=\"b1\" x0=\"101\" y0=\"32\" x1=\"301\" y1=\"134\"")));
    // The box runs from -5 to 895 across and from 470 to 510 down, and is cut to 0 to 720 and 470
    // to 480.
    EXPECT_TRUE(sub.contains(QStringLiteral("<button name=\"b2\" x0=\"0\" y0=\"470\" x1=\"720\" y1=\"480\"")));
    // The height argument alone picks the television standard, so the same job gives a PAL script
    // here after 480 lines were used above.
    const QString author = imager.AuthorScript(QStringLiteral("/w/MenuWithButtons.mpg"), 576);
    EXPECT_TRUE(author.contains(QStringLiteral("format=\"pal\"")));
    // The file name goes into XML, where a bare ampersand would make the script unreadable.
    EXPECT_TRUE(author.contains(QStringLiteral("one &amp; two.mpg")));
    // A button jumps to a title by its number, so the titles have to stand in section order for
    // button 2 to play the second section's movie.
    EXPECT_LT(author.indexOf(QStringLiteral("one &amp; two.mpg")), author.indexOf(QStringLiteral("/f/b.mpg")));
    EXPECT_TRUE(author.contains(QStringLiteral("<button name=\"b2\">jump title 2;</button>")));
    EXPECT_TRUE(author.contains(QStringLiteral("<post>jump cell 1;</post>")));
    // The menu is the disc's title menu, written after the titles; the disc
    // starts with it, the titles and the title set's Menu key return to it.
    EXPECT_LT(author.indexOf(QStringLiteral("/w/MenuWithButtons.mpg")), author.indexOf(QStringLiteral("<titleset>")));
    EXPECT_TRUE(author.contains(QStringLiteral("<fpc>jump vmgm menu entry title;</fpc>")));
    EXPECT_TRUE(author.contains(QStringLiteral("<pgc entry=\"root\"><pre>jump vmgm menu entry title;</pre></pgc>")));
    // One return command for each of the two titles.
    EXPECT_EQ(author.count(QStringLiteral("<post>call vmgm menu entry title;</post>")), 2);
}

TEST(DvdImager, AMissingMovieOrAStopFailsTheBuildWithoutRunningAnything)
{
    QTemporaryDir dir;
    // The menu is a real movie, which leaves the title's missing file as the reason for the first
    // failure.
    const QString menu = WriteMovie(dir.filePath(QStringLiteral("DVDMenu.mpg")), 1, Qt::blue);
    ASSERT_FALSE(menu.isEmpty());
    const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
    ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(10, 10, 50, 50), dir.filePath(QStringLiteral("gone.mpg"))}})));
    cv::FakeProcessRunner runner;
    DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    ASSERT_TRUE(imager.LoadJob(ini));
    imager.SetOutputFolder(dir.path());
    imager.SetMenuMovie(menu);
    EXPECT_FALSE(imager.Build());
    EXPECT_TRUE(imager.MovieMissing());

    // Now the title's movie exists, so only the stop can fail the second build, and MovieMissing
    // has to be cleared from the first.
    ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(10, 10, 50, 50), menu}})));
    ASSERT_TRUE(imager.LoadJob(ini));
    // The stop comes before Build is called and must still count: a build that cleared it on entry
    // would go on to start the programs.
    imager.Stop();
    EXPECT_FALSE(imager.Build());
    EXPECT_FALSE(imager.MovieMissing());
    // The list covers both builds.
    EXPECT_TRUE(runner.Runs().isEmpty());
}

// A program that reports half its work and then runs until it is stopped;
// spumux and dvdauthor run side by side.
class RunsUntilStopped final : public cv::ProcessRunner {
public:
    // The runner is registered for as long as the object lives. The test declares it before the
    // imager, so it is destroyed after it and the imager never meets a runner that is gone.
    RunsUntilStopped() { cv::SetProcessRunner(this); }
    ~RunsUntilStopped() override { cv::SetProcessRunner(nullptr); }
    cv::ProcessOutcome Run(const cv::RunRequest& request, const cv::LineHandler& onLine,
        const std::atomic<bool>* stop) override
    {
        {
            // Run is entered by two programs at once, so the map needs the lock. The inner block
            // releases it before the long wait; held any longer, it would keep the second program
            // from being recorded until the first had ended.
            QMutexLocker lock(&mutex);
            inputs.insert(request.process.program, request.inputFile);
        }
        // Both programs send this line, yet the test expects just one report of 50 percent,
        // because that report leads to the stop.
        onLine(QStringLiteral("STAT: 0:00:15.000"));
        // Without a stop the wait ends by itself after about 2000 times 5 ms, or 10 seconds, so a
        // stop that gets lost fails the test instead of hanging it. The stop pointer may be null.
        for (int i = 0; i < 2000 && !(stop && *stop); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {true, false, -1, {}, {}};
    }
    QMutex mutex;
    QMap<QString, QString> inputs; // by program
};

TEST(DvdImager, StopKillsTheRunningProgramAndFailsTheBuild)
{
    QTemporaryDir dir;
    const QString menu = WriteMovie(dir.filePath(QStringLiteral("DVDMenu.mpg")), 1, Qt::blue);
    const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
    ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(10, 10, 50, 50), menu}})));
    RunsUntilStopped runner;
    DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    ASSERT_TRUE(imager.LoadJob(ini));
    imager.SetOutputFolder(dir.path());
    imager.SetMenuMovie(menu);
    QList<std::tuple<float, int, int>> steps;
    // The step opens with a report of 0 percent, which must not trigger the stop, or no program
    // would be running yet. Reports arrive on the caller's thread, so the list needs no lock.
    imager.OnStep([&](float p, int step, int count) {
        steps.append({p, step, count});
        // The Cancel button, pressed while the first program runs.
        if (p > 0)
            imager.Stop();
    });
    EXPECT_FALSE(imager.Build());
    EXPECT_TRUE(imager.Stopped());
    // Exactly two reports: the opening of step 1 and the one that led to the stop. Nothing more
    // may be reported once the build is stopped.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0], std::make_tuple(0.0f, 1, 3));
    EXPECT_EQ(steps[1], std::make_tuple(50.0f, 1, 3));
    // QMap returns its keys sorted, so the comparison holds whichever program started first.
    EXPECT_EQ(runner.inputs.keys(), (QStringList {QStringLiteral("dvdauthor"), QStringLiteral("spumux")}));
    // No highlight beside the menu: each button's outline is highlighted.
    const QImage outline(dir.filePath(QStringLiteral("ButtonOutline.png")));
    // A picture that is missing or cannot be read loads with size 0 by 0, so this also checks that
    // it was written.
    ASSERT_EQ(outline.size(), QSize(720, 480));
    // The button covers 10 to 59 both ways: x 11 lies in its left border, while (30, 30) is well
    // inside and has to stay clear.
    EXPECT_GT(outline.pixelColor(11, 30).alpha(), 0);
    EXPECT_EQ(outline.pixelColor(30, 30).alpha(), 0);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(dir.filePath(QStringLiteral("menu.xml")))).contains(QStringLiteral("ButtonOutline.png")));
    // spumux gets the menu movie itself, not a cut-off start: HeadLength gives 0 when a movie is
    // no longer than the head it would need.
    EXPECT_EQ(runner.inputs.value(QStringLiteral("spumux")), cv::fs::ResolvePath(menu));
}

TEST(DvdImager, TwoButtonsBecomeTwoTitlesAndAMenuWithASubpicture)
{
    QTemporaryDir dir;
    const auto [menuFolder, menu, one, two] = WriteMenuAndTitles(dir, 2, 2, 4);
    ASSERT_FALSE(menu.isEmpty() || one.isEmpty() || two.isEmpty());
    ASSERT_TRUE(WriteHighlight(menuFolder + QStringLiteral("/ButtonHighlight.png"), 480));
    const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
    ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(100, 100, 200, 100), one}, {QRect(400, 100, 200, 100), two}})));
    const QString work = dir.filePath(QStringLiteral("DVDBurnTemp"));
    QDir().mkpath(work);

    // The pipe setting is left alone, so this build takes the default way.
    DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    ASSERT_TRUE(imager.LoadJob(ini));
    imager.SetOutputFolder(work);
    imager.SetMenuMovie(menu);
    int lastStep = 0;
    // Keeping the highest step, not the last one reported, lets the check below ask only whether
    // step 3 was reached.
    imager.OnStep([&](float, int step, int) { lastStep = std::max(lastStep, step); });
    ASSERT_TRUE(imager.Build()) << imager.LastError().toStdString();
    imager.FinishBuild();
    imager.Stop();
    EXPECT_EQ(lastStep, 3);
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/DVD/VIDEO_TS/VIDEO_TS.IFO")));
    EXPECT_TRUE(QDir(work + QStringLiteral("/DVD/AUDIO_TS")).exists());
    // FinishBuild takes away the menu with its subpicture but must leave the DVD folder, which is
    // read next.
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/MenuWithButtons.mpg")));

    QByteArray listing;
    cv::testing::RunTool(QStringLiteral("lsdvd"), {work + QStringLiteral("/DVD")}, &listing);
    const QString text = QString::fromUtf8(listing);
    // The two movies differ in length, 2 and 4 seconds, so titles in the wrong order would show
    // here. A third title would mean that the menu had been listed as one.
    EXPECT_TRUE(text.contains(QStringLiteral("Title: 01, Length: 00:00:02"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Title: 02, Length: 00:00:04"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Title: 03")));

    QByteArray streams;
    // VIDEO_TS.VOB holds the disc's title menu, so the subtitle stream found in it is the button
    // highlight that spumux put in.
    cv::testing::RunTool(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
            QStringLiteral("-of"), QStringLiteral("csv=p=0"), work + QStringLiteral("/DVD/VIDEO_TS/VIDEO_TS.VOB")},
        &streams);
    const QString names = QString::fromUtf8(streams);
    EXPECT_TRUE(names.contains(QStringLiteral("mpeg2video"))) << names.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("ac3"))) << names.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("dvd_subtitle"))) << names.toStdString();
}

// One job, built into a fresh work folder with the menu handed to dvdauthor
// through a pipe or as a file.
struct Built {
    bool ok = false;
    QString error;
    QString work;
};

Built BuildInto(const QString& work, const QString& ini, const QString& menu, bool piped)
{
    QDir().mkpath(work);
    DvdImager imager;
    imager.NewJob();
    imager.Prepare();
    imager.SetMenuThroughPipe(piped);
    Built b;
    b.work = work;
    // The result goes back with ok false and an empty error, which tells a job that did not load
    // from a build that failed with a message.
    if (!imager.LoadJob(ini))
        return b;
    imager.SetOutputFolder(work);
    imager.SetMenuMovie(menu);
    b.ok = imager.Build();
    b.error = imager.LastError();
    // FinishBuild is not called, so the working files may stay in the folder, and the tests' check
    // that the pipe is gone does not lean on it.
    return b;
}

// dvdauthor writes the titles while the menu is made and reads the menu
// through a pipe: the disc is the very one it makes of the finished menu
// file, and no pipe is left behind.
TEST(DvdImager, TheMenuThroughAPipeMakesTheSameDiscAsTheMenuFile)
{
    QTemporaryDir dir;
    const auto [menuFolder, menu, one, two] = WriteMenuAndTitles(dir, 3, 2, 3);
    ASSERT_FALSE(menu.isEmpty() || one.isEmpty() || two.isEmpty());
    // Both builds read this one job, so the way the menu is handed over is the only difference
    // between them.
    const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
    ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(100, 100, 200, 100), one}, {QRect(400, 100, 200, 100), two}})));
    const Built piped = BuildInto(dir.filePath(QStringLiteral("piped")), ini, menu, true);
    const Built file = BuildInto(dir.filePath(QStringLiteral("file")), ini, menu, false);
    ASSERT_TRUE(piped.ok) << piped.error.toStdString();
    ASSERT_TRUE(file.ok) << file.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(piped.work + QStringLiteral("/MenuWithButtons.pipe")));
    const QStringList names = QDir(file.work + QStringLiteral("/DVD/VIDEO_TS")).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("VIDEO_TS.VOB"))) << names.join(QLatin1Char(' ')).toStdString();
    // The lists have to match before the contents are compared, as the loop only visits names from
    // the file build and would miss an extra file in the other.
    EXPECT_EQ(QDir(piped.work + QStringLiteral("/DVD/VIDEO_TS")).entryList(QDir::Files, QDir::Name), names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray expected = ReadBytes(file.work + QStringLiteral("/DVD/VIDEO_TS/") + name);
        // ReadBytes gives empty bytes for a file it cannot open, so without this check two failed
        // reads would pass as equal.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_TRUE(ReadBytes(piped.work + QStringLiteral("/DVD/VIDEO_TS/") + name) == expected);
    }
}

// A menu spumux cannot make, while dvdauthor already waits for it, and a
// title dvdauthor cannot read, while the menu is handed over or not yet:
// the build fails with the program's error and ends.
TEST(DvdImager, EitherProgramFailingFailsTheBuildAndEndsTheOther)
{
    QTemporaryDir dir;
    const auto [menuFolder, menu, one, two] = WriteMenuAndTitles(dir, 2, 2, 1);
    ASSERT_FALSE(menu.isEmpty() || one.isEmpty());
    const QString notAMovie = dir.filePath(QStringLiteral("notes.mpg"));
    // The file exists and has 21 times 5000, or 105,000, bytes of text, so it passes as present
    // and it is dvdauthor that has to refuse it.
    ASSERT_TRUE(WriteFile(notAMovie, QByteArray("This is not a movie.\n").repeated(5000)));
    // A highlight of more colours than a subpicture holds.
    QImage many(720, 480, QImage::Format_ARGB32);
    // Red and green each run through 256 values independently, which makes 65,536 colours; a pixel
    // of a DVD subpicture has two bits, enough for four.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 720; ++x)
            many.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
    const QString highlight = menuFolder + QStringLiteral("/ButtonHighlight.png");

    struct Case {
        const char* name;
        bool badHighlight;
        bool piped;
        const char* error;
    };
    const Case cases[] = {
        {"spumux fails, piped", true, true, "spumux failed: "},
        {"spumux fails, file", true, false, "spumux failed: "},
        {"dvdauthor fails, piped", false, true, "dvdauthor failed: "},
        {"dvdauthor fails, file", false, false, "dvdauthor failed: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu folder is shared by all cases. A bad highlight left from the case before would
        // make spumux fail where dvdauthor is meant to.
        QFile::remove(highlight);
        if (c.badHighlight) {
            ASSERT_TRUE(many.save(highlight));
        }
        const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
        // Only one program gets bad input in each case: the text file is used as a title only when
        // the highlight is fine.
        ASSERT_TRUE(WriteFile(ini,
            Ini(menu, {{QRect(100, 100, 200, 100), one}, {QRect(400, 100, 200, 100), c.badHighlight ? one : notAMovie}})));
        // Each case has a work folder of its own, so output of an earlier case cannot be taken for
        // this one's.
        const Built b = BuildInto(dir.filePath(QStringLiteral("work%1").arg(++n)), ini, menu, c.piped);
        EXPECT_FALSE(b.ok);
        // When one program fails the other is ended as well, and the message has to name the one
        // that failed, not the one that was ended because of it.
        EXPECT_TRUE(b.error.startsWith(QLatin1String(c.error))) << b.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(b.work + QStringLiteral("/MenuWithButtons.pipe")));
    }
}

// The menu with its subpicture is the very file spumux makes reading the
// whole menu movie, whether spumux read only the menu's start (a movie of
// the writer's, NTSC or PAL, or one of ffmpeg's own) or had to read it all
// (a pack whose clock spumux makes up).
TEST(DvdImager, TheMenuWithButtonsIsTheFileSpumuxMakesOfTheWholeMenu)
{
    struct Case {
        const char* name;
        bool pal;
        bool ffmpegMenu;
        bool oddPack;
    };
    const Case cases[] = {
        {"writer NTSC", false, false, false},
        {"writer PAL", true, false, false},
        {"ffmpeg NTSC", false, true, false},
        {"broken clock", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString menuFolder = dir.filePath(QStringLiteral("Movie"));
        QDir().mkpath(menuFolder);
        QString menu = menuFolder + QStringLiteral("/DVDMenu.mpg");
        if (c.ffmpegMenu) {
            // This menu comes from ffmpeg's own DVD target, so the head is also found in packs
            // laid out by a different program than the movie writer.
            ASSERT_EQ(cv::testing::RunTool(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc2=size=720x480:rate=30000/1001:duration=5"), QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:sample_rate=48000:duration=5"),
                              QStringLiteral("-target"), QStringLiteral("ntsc-dvd"), menu}),
                0);
        } else {
            // Twelve seconds make the movie long enough for the head to stay under half of it, as
            // checked below.
            menu = WriteMovie(menu, 12, QColor(20, 40, 160), c.pal);
        }
        ASSERT_FALSE(menu.isEmpty());
        QByteArray bytes = ReadBytes(menu);
        // spumux is given only the start of these movies.
        const qint64 head = MenuSplice::HeadLength(menu);
        // Without these two checks the test could pass with spumux reading the whole movie each
        // time, and the joining of head and rest would go untested.
        EXPECT_GT(head, 0);
        EXPECT_LT(head, bytes.size() / 2);
        if (c.oddPack) {
            // A late pack's clock without one of its marker bits, which
            // spumux replaces by a clock of its own.
            const qsizetype at = (bytes.size() / 2048 - 20) * 2048 + 8;
            // Byte 8 of the pack is byte 4 after the start code, where ReadClock wants bit 0x04
            // set. The pack lies 20 from the end, beyond the head, so HeadLength still accepts the
            // movie and it is AppendRest that meets the broken clock and gives up.
            bytes[at] = char(uchar(bytes[at]) & ~0x04);
            ASSERT_TRUE(WriteFile(menu, bytes));
        }
        ASSERT_TRUE(WriteHighlight(menuFolder + QStringLiteral("/ButtonHighlight.png"), c.pal ? 576 : 480));
        const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
        // Both buttons play the menu movie itself, which saves writing title movies.
        ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(100, 100, 200, 100), menu}, {QRect(400, 300, 200, 100), menu}})));
        const QString work = dir.filePath(QStringLiteral("DVDBurnTemp"));
        QDir().mkpath(work);
        DvdImager imager;
        imager.NewJob();
        imager.Prepare();
        ASSERT_TRUE(imager.LoadJob(ini));
        imager.SetOutputFolder(work);
        imager.SetMenuMovie(menu);
        const bool built = imager.Build();
        // With the broken clock the menu is also a title with that same pack, so the build's
        // outcome is left open and only the menu file is judged.
        if (!c.oddPack) {
            EXPECT_TRUE(built) << imager.LastError().toStdString();
        }

        // The reference: spumux run directly on the whole menu movie, with the menu.xml the build
        // left in the work folder. Both files therefore come from one script, and this has to
        // happen before FinishBuild.
        QProcess spumux;
        spumux.setStandardInputFile(menu);
        spumux.setStandardOutputFile(dir.filePath(QStringLiteral("whole.mpg")));
        spumux.start(QStringLiteral("spumux"), {QStringLiteral("-m"), QStringLiteral("dvd"), work + QStringLiteral("/menu.xml")});
        // The wait also returns false when the program could not be started, so the exit code is
        // read only after a real run.
        ASSERT_TRUE(spumux.waitForFinished(60000));
        ASSERT_EQ(spumux.exitCode(), 0);
        const QByteArray whole = ReadBytes(dir.filePath(QStringLiteral("whole.mpg")));
        const QByteArray ours = ReadBytes(work + QStringLiteral("/MenuWithButtons.mpg"));
        // The subpicture adds packs, so the reference must be larger than the menu; this also
        // rules out comparing two empty files.
        ASSERT_GT(whole.size(), bytes.size());
        EXPECT_EQ(ours.size(), whole.size());
        EXPECT_TRUE(ours == whole);
        if (!c.oddPack) {
            // the head was handed to spumux
            EXPECT_EQ(ReadBytes(work + QStringLiteral("/MenuHead.mpg")), bytes.left(head));
        }
        imager.FinishBuild();
        // The head file was there a moment ago, so its absence is FinishBuild's work.
        EXPECT_FALSE(QFile::exists(work + QStringLiteral("/MenuHead.mpg")));
    }
}

// Each title's sound streams as the title set's IFO declares them (lsdvd)
// and as its VOB holds them (ffprobe): "format rate id" each.
struct DeclaredSound {
    QList<QStringList> perTitle;
    QStringList inVob;
};

DeclaredSound ReadSound(const QString& dvd)
{
    DeclaredSound d;
    QByteArray listing;
    cv::testing::RunTool(QStringLiteral("lsdvd"), {QStringLiteral("-x"), dvd}, &listing);
    static const QRegularExpression audio(
        QStringLiteral("^\\s*Audio: \\d+, .*Format: (\\w+), Frequency: (\\d+),.*Stream id: (0x[0-9a-fA-F]+)"));
    for (const QString& line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        // Each title line opens a list of its own even if no sound follows, so the number of lists
        // is the number of titles and a silent title shows as an empty list.
        if (line.startsWith(QLatin1String("Title: ")))
            d.perTitle.append(QStringList());
        const QRegularExpressionMatch m = audio.match(line);
        // A sound line ahead of the first title has no list to go to and is skipped.
        if (m.hasMatch() && !d.perTitle.isEmpty())
            d.perTitle.back() << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3).toLower();
    }
    // Only the parts numbered 1 to 9 hold title contents; VTS_01_0.VOB belongs to the title set's
    // menu and is left out.
    const QStringList vobs = QDir(dvd + QStringLiteral("/VIDEO_TS"))
                                 .entryList({QStringLiteral("VTS_01_[1-9].VOB")}, QDir::Files, QDir::Name);
    for (const QString& vob : vobs) {
        QByteArray streams;
        // The raised limits let ffprobe look far into the file, so a stream that starts only with
        // a later title is found as well.
        cv::testing::RunTool(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-probesize"), QStringLiteral("100M"),
                QStringLiteral("-analyzeduration"), QStringLiteral("100M"), QStringLiteral("-select_streams"),
                QStringLiteral("a"), QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,sample_rate,id"),
                QStringLiteral("-of"), QStringLiteral("csv=p=0"), dvd + QStringLiteral("/VIDEO_TS/") + vob},
            &streams);
        for (const QString& line : QString::fromUtf8(streams).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "ac3,48000,0x80"
            const QStringList f = line.trimmed().split(QLatin1Char(','));
            if (f.size() < 3)
                continue;
            // The fields are joined in the same form as the lsdvd entries, with the id in lower
            // case, so one expected string serves for both.
            const QString entry = f[0] + QLatin1Char(' ') + f[1] + QLatin1Char(' ') + f[2].toLower();
            // A stream that turns up again in the next VOB part counts once.
            if (!d.inVob.contains(entry))
                d.inVob << entry;
        }
    }
    return d;
}

// A slideshow's movie and a prepared video are made in the one DVD format;
// a player that keeps the first sound stream hears every title, on NTSC and
// PAL discs alike.
TEST(DvdImager, EveryTitleDeclaresTheOneSoundStreamItsVobHolds)
{
    for (const bool pal : {false, true}) {
        SCOPED_TRACE(pal ? "PAL" : "NTSC");
        QTemporaryDir dir;
        const QString menuFolder = dir.filePath(QStringLiteral("Movie"));
        QDir().mkpath(menuFolder);
        const QString menu = WriteMovie(menuFolder + QStringLiteral("/DVDMenu.mpg"), 1, Qt::darkBlue, pal);
        // This one does not ask for AC-3 by name, so the test also shows that the DVD format alone
        // leads to the same sound as the explicit request.
        const QString one = WriteMovie(dir.filePath(QStringLiteral("show.dvd.mpg")), 1, Qt::red, pal, false);
        const QString two = WriteMovie(dir.filePath(QStringLiteral("video.dvd.mpg")), 1, Qt::green, pal);
        ASSERT_FALSE(menu.isEmpty() || one.isEmpty() || two.isEmpty());
        const int height = pal ? 576 : 480;
        QImage highlight(720, height, QImage::Format_ARGB32);
        // An entirely transparent highlight still counts as a picture, so no outlines are drawn in
        // its place.
        highlight.fill(Qt::transparent);
        ASSERT_TRUE(highlight.save(menuFolder + QStringLiteral("/ButtonHighlight.png")));
        const QString ini = dir.filePath(QStringLiteral("dvd.ini"));
        ASSERT_TRUE(WriteFile(ini, Ini(menu, {{QRect(100, 100, 200, 100), one}, {QRect(400, 100, 200, 100), two}})));
        const QString work = dir.filePath(QStringLiteral("DVDBurnTemp"));
        QDir().mkpath(work);
        DvdImager imager;
        imager.NewJob();
        imager.Prepare();
        ASSERT_TRUE(imager.LoadJob(ini));
        imager.SetOutputFolder(work);
        imager.SetMenuMovie(menu);
        ASSERT_TRUE(imager.Build()) << imager.LastError().toStdString();
        imager.FinishBuild();
        imager.Stop();

        const DeclaredSound sound = ReadSound(work + QStringLiteral("/DVD"));
        // 0x80 is the id of the first AC-3 stream on a DVD. The whole list is compared, so a
        // second declared stream fails the test just as a wrong format does.
        const QStringList ac3{QStringLiteral("ac3 48000 0x80")};
        ASSERT_EQ(sound.perTitle.size(), 2);
        // The IFO is checked title by title, as a player chooses its stream from what is declared
        // there; the line after the loop checks what the VOB really holds.
        for (const QStringList& title : sound.perTitle)
            EXPECT_EQ(title, ac3) << title.join(QLatin1String("; ")).toStdString();
        EXPECT_EQ(sound.inVob, ac3) << sound.inVob.join(QLatin1String("; ")).toStdString();
    }
}

TEST(DvdImager, FindsTheMenusFrameHeight)
{
    QTemporaryDir dir;
    // The height comes from the movie's own data, not from its name or from a job: no imager
    // object is needed, and a path without a file gives 0.
    EXPECT_EQ(DvdImager::MenuFrameHeight(WriteMovie(dir.filePath(QStringLiteral("n.mpg")), 1, Qt::blue)), 480);
    EXPECT_EQ(DvdImager::MenuFrameHeight(WriteMovie(dir.filePath(QStringLiteral("p.mpg")), 1, Qt::blue, true)), 576);
    EXPECT_EQ(DvdImager::MenuFrameHeight(dir.filePath(QStringLiteral("none.mpg"))), 0);
}
