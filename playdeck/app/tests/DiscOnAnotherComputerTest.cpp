// The staged sample disc on a computer that never had this program or its
// build packages: a private root that holds only the libraries of the
// desktop base list (this machine's copies of them, by name, and nothing
// they need beyond the list) and the loader, with the disc mounted at /disc.
// The player and the genealogy viewer must start from the disc alone; the
// loader's own trace shows where every library came from.
#include "PlayerSample.h"
#include "ProgramOnDisplay.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

const QString kBin = QStringLiteral(CV_BIN_DIR "/");
const QString kBaseList = QStringLiteral(CV_RUN_TIME_BASE_LIST);

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool CopyFollowingLinks(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    return QFile::copy(QFileInfo(from).canonicalFilePath(), to);
}

// The files of this machine's folder at the same place in root.
void CopyFolder(const QString& folder, const QString& root)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        CopyFollowingLinks(path, root + path);
    }
}

// The time-zone rules every desktop has (tzdata) and its zone, which Qt
// reads for itself.
void CopyTimeZones(const QString& root)
{
    CopyFolder("/usr/share/zoneinfo", root);
    QFile::link("/usr/share/zoneinfo/Europe/Berlin", root + "/etc/localtime");
}

// A root with the base list's libraries at their own paths, the loader where
// programs look for it, the fonts and their configuration, and empty
// folders for /proc, /dev/null, /tmp, a home and the disc.
QString MakeBaseRoot(const QString& root, QString& why)
{
    QFile list(kBaseList);
    if (!list.open(QIODevice::ReadOnly)) {
        why = "no base set list " + kBaseList;
        return QString();
    }
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.trimmed());
        if (!path.isEmpty() && !CopyFollowingLinks(path, root + path)) {
            why = "cannot copy " + path;
            return QString();
        }
    }
    if (!CopyFollowingLinks("/lib64/ld-linux-x86-64.so.2", root + "/lib64/ld-linux-x86-64.so.2")) {
        why = "no loader";
        return QString();
    }
    for (const QString& folder : {QStringLiteral("/etc/fonts"), QStringLiteral("/usr/share/fonts/truetype/liberation2")})
        CopyFolder(folder, root);
    for (const char* folder : {"/proc", "/dev", "/tmp/run", "/tmp/grabs", "/home/user", "/disc"})
        QDir().mkpath(root + QLatin1String(folder));
    QFile(root + "/dev/null").open(QIODevice::WriteOnly);
    QFile::setPermissions(root + "/tmp/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return root;
}

struct RunInRoot {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// The command that runs the program (a path inside the root) with arguments
// in a private mount namespace chrooted into root, with the disc folder
// mounted at /disc and each of the host's sockets given (a desktop's own
// display or sound server, shared into the root) at the same path in the
// root, in an environment of nothing but the variables given. The loader
// writes its trace to /tmp/ld.<pid>.
QStringList PrivateRootCommand(const QString& root, const QString& disc, const QString& program,
    const QStringList& arguments, const QStringList& environment, const QStringList& sockets = {})
{
    // The leak check of the tests, its suppressions copied into the root.
    QString leakOptions = qEnvironmentVariable("LSAN_OPTIONS");
    const QRegularExpressionMatch suppressions = QRegularExpression("suppressions=([^:]*)").match(leakOptions);
    if (suppressions.hasMatch()) {
        QFile::remove(root + "/leak-suppressions.supp");
        QFile::copy(suppressions.captured(1), root + "/leak-suppressions.supp");
        leakOptions.replace(suppressions.capturedStart(1), suppressions.capturedLength(1), "/leak-suppressions.supp");
    }
    QStringList command {"env", "-i", "HOME=/home/user", "XDG_RUNTIME_DIR=/tmp/run", "LSAN_OPTIONS=" + leakOptions,
        "LD_DEBUG=libs", "LD_DEBUG_OUTPUT=/tmp/ld"};
    command += environment;
    command << QStandardPaths::findExecutable("chroot") << root << program;
    command += arguments;
    for (const QString& socket : sockets) {
        QDir().mkpath(root + QFileInfo(socket).path());
        QFile(root + socket).open(QIODevice::WriteOnly);
    }
    QString script = QStringLiteral("set -e; mount --bind /dev/null \"$1/dev/null\"; mount --rbind /proc \"$1/proc\"; "
                                    "mount --bind \"$2\" \"$1/disc\"; root=\"$1\"; shift 2; "
                                    "while [ \"$1\" != -- ]; do mount --bind \"$1\" \"$root$1\"; shift; done; "
                                    "shift; exec \"$@\"");
    QStringList args {"-m", "--", "/bin/sh", "-c", script, "sh", root, disc};
    args += sockets;
    args << "--";
    // Without root a user namespace of our own gives the mounts and the chroot.
    if (::geteuid() != 0)
        args.prepend("-r");
    return args + command;
}

// The program run to its end in the private root on the offscreen platform;
// each window in front is pictured into /tmp/grabs and closed after a few
// seconds. With sound, the tests' sound server is shared into the root.
RunInRoot RunInPrivateRoot(const QString& root, const QString& disc, const QString& program,
    const QStringList& arguments, bool sound = false, const QStringList& moreEnvironment = {})
{
    QStringList environment {"QT_QPA_PLATFORM=offscreen", "CV_CLOSE_WINDOWS_AFTER_MS=3000", "CV_GRAB_DIR=/tmp/grabs"};
    environment += moreEnvironment;
    QStringList sockets;
    if (sound) {
        const QString server = QStringLiteral(CV_SOUND_SERVER);
        environment << "PULSE_SERVER=" + server;
        sockets << server.mid(server.indexOf(QLatin1Char(':')) + 1);
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable("unshare"), PrivateRootCommand(root, disc, program, arguments, environment, sockets));
    RunInRoot r;
    r.started = p.waitForStarted(30000);
    r.finished = r.started && p.waitForFinished(240000);
    if (!r.finished)
        p.kill();
    p.waitForFinished(10000);
    r.exitCode = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Every shared object the loader started in the root's traces, by path.
QStringList LoadedObjects(const QString& root)
{
    QStringList loaded;
    for (const QString& name : QDir(root + "/tmp").entryList({"ld.*"}, QDir::Files)) {
        QFile trace(root + "/tmp/" + name);
        if (!trace.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : trace.readAll().split('\n')) {
            const int at = line.indexOf("calling init: ");
            if (at >= 0)
                loaded << QDir::cleanPath(QString::fromUtf8(line.mid(at + 14).trimmed()));
        }
    }
    loaded.removeDuplicates();
    return loaded;
}

class DiscOnAnotherComputer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("unshare").isEmpty() || QStandardPaths::findExecutable("chroot").isEmpty())
            GTEST_SKIP() << "needs unshare and chroot (Debian util-linux, coreutils)";
        if (!QFileInfo::exists(kBin + "PrjFiles/lib"))
            GTEST_SKIP() << "the build collected no run-time set (needs patchelf)";
        QString why;
        root = MakeBaseRoot(cv::testing::MakeTempDir("baseroot"), why);
        ASSERT_FALSE(root.isEmpty()) << why.toStdString();
        base = QString::fromUtf8([] {
            QFile f(kBaseList);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }()).split('\n', Qt::SkipEmptyParts);
        // The root's libraries are the base list's names and nothing more.
        QFile names(QStringLiteral(CV_DESKTOP_BASE_LIST));
        ASSERT_TRUE(names.open(QIODevice::ReadOnly));
        const QString listed = QString::fromUtf8(names.readAll());
        ASSERT_GT(base.size(), 10);
        for (const QString& path : base)
            ASSERT_TRUE(listed.contains(QRegularExpression("^" + QRegularExpression::escape(QFileInfo(path).fileName())
                + "$", QRegularExpression::MultilineOption)))
                << path.toStdString() << " is not on the base list";
    }

    // Each object from the disc or the base set; the Qt libraries, the
    // picture libraries and the sound decoder from the disc's own folder,
    // and so is libXau, which only libxcb of the base set needs.
    void ExpectOnlyTheDiscAndTheBaseSet(const QStringList& loaded, const char* platform = "libqoffscreen.so")
    {
        ASSERT_GT(loaded.size(), 20);
        for (const QString& path : loaded)
            EXPECT_TRUE(path.startsWith("/disc/") || base.contains(path) || path == "/lib64/ld-linux-x86-64.so.2")
                << path.toStdString();
        for (const char* library :
            {"libQt6Core.so.6", "libQt6Widgets.so.6", "libjpeg.so.62", "libXau.so.6", "libglib-2.0.so.0", platform}) {
            const QStringList found = loaded.filter(QLatin1Char('/') + QLatin1String(library));
            ASSERT_FALSE(found.isEmpty()) << library;
            EXPECT_TRUE(found.first().startsWith("/disc/PrjFiles/lib/")) << found.first().toStdString();
        }
    }

    // The disc's player shows its splash and its menu page, and its viewer
    // opens the disc's family file, from the disc alone.
    void PlayAndOpenTheFamilyFile(const QString& disc, const QString& familyFile)
    {
        const RunInRoot player = RunInPrivateRoot(root, disc, "/disc/PrjFiles/Playdeck", {});
        ASSERT_TRUE(player.finished) << player.output.toStdString();
        EXPECT_EQ(player.exitCode, 0) << player.output.toStdString();
        EXPECT_FALSE(player.output.contains("error while loading shared libraries")) << player.output.toStdString();
        const QStringList pictures = QDir(root + "/tmp/grabs").entryList({"*.png"}, QDir::Files, QDir::Name);
        ASSERT_EQ(pictures.filter("frmPlaydeckFrontPage").size(), 1) << player.output.toStdString();
        EXPECT_EQ(QImage(root + "/tmp/grabs/" + pictures.filter("frmPlaydeckFrontPage").first()).size(), QSize(720, 480));
        // Without a sound device in the root the player plays silently and
        // needs no multimedia plugin.
        ExpectOnlyTheDiscAndTheBaseSet(LoadedObjects(root));

        // The pictures are kept for a person to look at, by test.
        const QString kept = QStringLiteral(CV_GRAB_DIR "/disc_in_root/")
            + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QLatin1Char('/');
        QDir(kept).removeRecursively();
        QDir().mkpath(kept);
        QFile::copy(root + "/tmp/grabs/" + pictures.filter("frmPlaydeckFrontPage").first(),
            kept + pictures.filter("frmPlaydeckFrontPage").first());
        QDir(root + "/tmp/grabs").removeRecursively();
        for (const QString& name : QDir(root + "/tmp").entryList({"ld.*"}, QDir::Files))
            QFile::remove(root + "/tmp/" + name);
        // The viewer's settings as a Windows installation left them, in its
        // code page: the viewer reads them through the disc's code-page
        // converter and writes them back in UTF-8 when it stores its own.
        const QString settings = root + "/home/user/.config/stirpexlite.ini";
        WriteFile(settings, QByteArray("[General]\r\n; Stammbaum M\xfcller \x96 \x8cuvres, \x80 1880\r\n"));
        const RunInRoot viewer = RunInPrivateRoot(root, disc, "/disc/Readers/StirpexLite", {"/disc/" + familyFile});
        ASSERT_TRUE(viewer.finished) << viewer.output.toStdString();
        EXPECT_EQ(viewer.exitCode, 0) << viewer.output.toStdString();
        const QStringList windows = QDir(root + "/tmp/grabs").entryList({"*.png"}, QDir::Files, QDir::Name);
        EXPECT_FALSE(windows.filter("TMainForm").isEmpty()) << windows.join(' ').toStdString() << "\n"
                                                            << viewer.output.toStdString();
        for (const QString& name : windows.filter("TMainForm"))
            QFile::copy(root + "/tmp/grabs/" + name, kept + name);
        EXPECT_FALSE(viewer.output.contains("could not", Qt::CaseInsensitive)) << viewer.output.toStdString();
        const QByteArray stored = ReadFile(settings);
        EXPECT_TRUE(stored.contains("\r\n; Stammbaum Müller – Œuvres, € 1880\r\n")) << stored.toStdString();
        ExpectOnlyTheDiscAndTheBaseSet(LoadedObjects(root));
    }

    // The sample disc staged from the build's own program folder, as the
    // start-up and publishing stage it, into a folder of the name given.
    static PlayerSample::Disc StageSample(const QString& name)
    {
        PlayerSample::Options options;
        options.programFolder = kBin;
        return PlayerSample::Make(cv::testing::MakeTempDir(name), cv::testing::MakeTempDir(name + "work"), options);
    }

    QString root;
    QStringList base;
};

TEST_F(DiscOnAnotherComputer, ThePublishedFolderPlaysFromItsOwnLibraries)
{
    const PlayerSample::Disc disc = StageSample("disc");
    ASSERT_TRUE(disc.staged);
    EXPECT_TRUE(QFileInfo(disc.prjFiles + "Playdeck").isExecutable());
    EXPECT_TRUE(QFileInfo(disc.root + "Readers/StirpexLite").isExecutable());
    EXPECT_TRUE(QFileInfo(disc.prjFiles + "qt.conf").isFile());
    PlayAndOpenTheFamilyFile(disc.root, disc.familyFile);
}

// Qt takes collation, case mapping by locale, code-page converters and
// time-zone names from ICU, whose data the disc carries without what Qt
// never asks for. Asked of the disc's libraries alone, in a Swedish user's
// locale, every service answers as this machine's whole ICU does, and the
// answers are the right ones.
TEST_F(DiscOnAnotherComputer, QtsTextServicesAnswerFromTheDiscAsFromTheWholeUnicodeData)
{
    const QString probe = QStringLiteral(CV_DISC_TEXT_PROBE);
    ASSERT_TRUE(CopyFollowingLinks(probe, root + "/probe/cv_disc_text_probe"));
    QFile::setPermissions(root + "/probe/cv_disc_text_probe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CopyTimeZones(root);
    // The program folder's "PrjFiles" is what every disc carries.
    const RunInRoot inRoot = RunInPrivateRoot(root, kBin, "/probe/cv_disc_text_probe", {"/tmp/answers.txt"}, false,
        {"LANG=sv_SE.UTF-8", "LD_LIBRARY_PATH=/disc/PrjFiles/lib"});
    ASSERT_TRUE(inRoot.finished) << inRoot.output.toStdString();
    ASSERT_EQ(inRoot.exitCode, 0) << inRoot.output.toStdString();
    const QStringList loaded = LoadedObjects(root);
    for (const char* library : {"libQt6Core.so.6", "libicuuc.so.72", "libicui18n.so.72", "libicudata.so.72"}) {
        const QStringList found = loaded.filter(QLatin1Char('/') + QLatin1String(library));
        ASSERT_EQ(found.size(), 1) << library;
        EXPECT_TRUE(found.first().startsWith("/disc/PrjFiles/lib/")) << found.first().toStdString();
    }

    const QString here = cv::testing::MakeTempDir("answers") + "/answers.txt";
    QProcess whole;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "sv_SE.UTF-8");
    env.remove("LC_ALL");
    env.remove("LC_COLLATE");
    whole.setProcessEnvironment(env);
    whole.setProcessChannelMode(QProcess::MergedChannels);
    whole.start(probe, {here});
    ASSERT_TRUE(whole.waitForFinished(120000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAll().toStdString();

    const QStringList fromDisc = QString::fromUtf8(ReadFile(root + "/tmp/answers.txt")).split('\n');
    const QStringList fromWhole = QString::fromUtf8(ReadFile(here)).split('\n');
    ASSERT_GT(fromWhole.size(), 100);
    ASSERT_EQ(fromDisc.size(), fromWhole.size());
    for (qsizetype i = 0; i < fromWhole.size(); ++i)
        EXPECT_EQ(fromDisc[i], fromWhole[i]);

    const struct {
        const char* answer;
        const char* holds;
    } right[] = {
        {"sort sv_SE", "Olsen|Zetterberg|Åberg|Ängström|Öberg|Ødegaard"},
        {"sort de_DE", "Aasen|Åberg|Ängström|Čapek"},
        {"locale-aware sort", "Olsen|Zetterberg|Åberg|Ängström|Öberg|Ødegaard"},
        {"natural sort en_US", "|Folder 9|folder 10|folder-2|"},
        {"upper tr_TR", "İSTANBUL IİIİ STRASSE"},
        {"upper el_GR", " ΑΡΧΗ ΑΛΦΑ "},
        {"decode windows-1252", "e282ac"}, // 0x80, the euro sign
        {"decode html charset", "Šč"},
        {"zone Europe/Berlin de_DE", "Mitteleuropäische Normalzeit|MEZ|"},
    };
    for (const auto& c : right) {
        const QStringList lines = fromDisc.filter(QRegularExpression("^" + QRegularExpression::escape(c.answer) + ": "));
        ASSERT_EQ(lines.size(), 1) << c.answer;
        EXPECT_TRUE(lines.first().contains(QString::fromUtf8(c.holds))) << lines.first().toStdString();
    }
}

// With the desktop's sound server shared into the root the player plays
// through Qt's FFmpeg media plugin: the plugin and the FFmpeg libraries it
// shares with the player, both from the disc, and still nothing from outside
// the disc and the base set.
TEST_F(DiscOnAnotherComputer, ThePlayersSoundGoesThroughTheDiscsOwnFFmpeg)
{
    const PlayerSample::Disc disc = StageSample("sounddisc");
    ASSERT_TRUE(disc.staged);
    const RunInRoot player = RunInPrivateRoot(root, disc.root, "/disc/PrjFiles/Playdeck", {}, true);
    ASSERT_TRUE(player.finished) << player.output.toStdString();
    EXPECT_EQ(player.exitCode, 0) << player.output.toStdString();
    const QStringList loaded = LoadedObjects(root);
    ExpectOnlyTheDiscAndTheBaseSet(loaded);
    for (const char* library : {"/disc/PrjFiles/lib/plugins/multimedia/libffmpegmediaplugin.so",
             "/disc/PrjFiles/lib/libavcodec.so.59", "/disc/PrjFiles/lib/libavformat.so.59",
             "/disc/PrjFiles/lib/libpulse.so.0"})
        EXPECT_TRUE(loaded.contains(QString::fromLatin1(library))) << library << "\n" << loaded.join('\n').toStdString();
}

// The same disc as an ISO image of the burner's own making (Rock Ridge keeps
// the programs' modes), read back with xorriso as a desktop mounts it.
TEST_F(DiscOnAnotherComputer, TheIsoImagePlaysFromItsOwnLibraries)
{
    if (QStandardPaths::findExecutable("xorriso").isEmpty())
        GTEST_SKIP() << "needs xorriso (Debian xorriso)";
    const PlayerSample::Disc disc = StageSample("isodisc");
    ASSERT_TRUE(disc.staged);

    cv::SimulatedDiscBurner burner;
    burner.ResetProject();
    burner.SetProjectType(cv::ProjectData);
    QDirIterator folders(disc.root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList made;
    while (folders.hasNext())
        made << QDir(disc.root).relativeFilePath(folders.next());
    std::sort(made.begin(), made.end(), [](const QString& a, const QString& b) { return a.count('/') < b.count('/'); });
    for (const QString& folder : made) {
        const qsizetype cut = folder.lastIndexOf('/');
        const QString parent = cut < 0 ? QString("\\") : "\\" + QString(folder.left(cut)).replace('/', '\\') + "\\";
        burner.CreateDir(folder.mid(cut + 1), parent);
        ASSERT_EQ(burner.GetLastError(), 0) << folder.toStdString();
    }
    QDirIterator files(disc.root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(disc.root).relativeFilePath(QFileInfo(path).path());
        const QString folder = relative == "." ? QString("\\") : "\\" + QString(relative).replace('/', '\\');
        burner.AddFile(path, folder, QFileInfo(path).fileName(), 0, 0);
        ASSERT_EQ(burner.GetLastError(), 0) << path.toStdString();
    }
    const QString iso = cv::testing::MakeTempDir("iso") + "/disc.iso";
    QString done = "<no end>";
    QEventLoop loop;
    QObject::connect(&burner, &cv::DiscBurner::BurnDoneEvent, &loop, [&](const QString& text) {
        done = text;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    burner.PrepareToWriteImage();
    burner.WriteImage(iso);
    loop.exec();
    ASSERT_EQ(done, QString());

    const QString mounted = cv::testing::MakeTempDir("isomounted");
    QProcess extract;
    extract.setProcessChannelMode(QProcess::MergedChannels);
    extract.start("xorriso", {"-osirrox", "on", "-indev", iso, "-extract", "/", mounted});
    ASSERT_TRUE(extract.waitForFinished(120000));
    ASSERT_EQ(extract.exitCode(), 0) << extract.readAll().toStdString();
    EXPECT_TRUE(QFileInfo(mounted + "/PrjFiles/Playdeck").isExecutable());
    EXPECT_TRUE(QFileInfo(mounted + "/Readers/StirpexLite").isExecutable());
    EXPECT_TRUE(QFileInfo(mounted + "/autorun.sh").isExecutable());
    PlayAndOpenTheFamilyFile(mounted + "/", disc.familyFile);
}

// The published folder on a desktop's own display, shared into the root:
// the player comes up on the X server, a click on the menu page's folder
// button (as a user's pointer gives it) opens the viewer on that folder's
// items, and Esc on the page ends the player; still nothing is loaded from
// outside the disc and the base set.
TEST_F(DiscOnAnotherComputer, ThePlayerOpensAFolderOnTheDesktopsDisplay)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const PlayerSample::Disc disc = StageSample("xdisc");
    ASSERT_TRUE(disc.staged);
    const cv::testing::VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    // Only this display's socket is shared, on a file of its own name.
    const QString socket = "/tmp/.X11-unix/X" + display.Name().mid(1);
    ASSERT_TRUE(QFileInfo::exists(socket)) << socket.toStdString();

    QProcess player;
    player.setProcessChannelMode(QProcess::MergedChannels);
    player.start(QStandardPaths::findExecutable("unshare"),
        PrivateRootCommand(root, disc.root, "/disc/PrjFiles/Playdeck", {},
            {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name()}, {socket}));
    ASSERT_TRUE(player.waitForStarted(30000));
    // The root's commands end in the player itself (each one execs the next).
    const qint64 pid = player.processId();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Name());
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_in_root");
    QDir(grabs).removeRecursively();
    const cv::testing::Desktop desk(env, grabs);
    auto windows = [&] {
        return desk.Run({"search", "--onlyvisible", "--pid", QString::number(pid)}, 10000)
            .split('\n', Qt::SkipEmptyParts);
    };
    auto output = [&] { return QString::fromLocal8Bit(player.readAll()).toStdString(); };

    QString page;
    cv::testing::WaitFor(
        [&] {
            for (const QString& id : windows())
                if (desk.Size(id) == QSize(720, 480))
                    page = id;
            return !page.isEmpty();
        },
        240000);
    ASSERT_FALSE(page.isEmpty()) << "no menu page on the display\n" << output();
    cv::testing::WaitUntilIdle(pid);
    desk.Grab(page, "menu-page");

    // "Family Portraits" opens its folder.
    desk.Click(page, 510, 155);
    QString viewer;
    cv::testing::WaitFor(
        [&] {
            for (const QString& id : windows())
                if (id != page && desk.Size(id).width() > 400 && desk.Size(id).height() > 300)
                    viewer = id;
            return !viewer.isEmpty();
        },
        240000);
    ASSERT_FALSE(viewer.isEmpty()) << "no viewer after the folder button\n" << output();
    cv::testing::WaitUntilIdle(pid);
    const QImage shown = desk.Grab(viewer, "folder");
    ASSERT_FALSE(shown.isNull());
    // The folder's items, one line each, down the viewer's left pane: light
    // text on its dark ground (a line of the pane's frame holds only a few
    // light pixels).
    int lines = 0;
    bool inLine = false;
    for (int y = shown.height() / 20; y < shown.height() * 6 / 10; ++y) {
        int light = 0;
        for (int x = 0; x < shown.width() / 3; ++x)
            light += qGray(shown.pixel(x, y)) > 150 ? 1 : 0;
        if (light > 6 && !inLine)
            ++lines;
        inLine = light > 6;
    }
    EXPECT_GE(lines, 10) << "the sample's first folder holds twelve items";

    desk.Keys(page, {"Escape"});
    ASSERT_TRUE(player.waitForFinished(240000)) << output();
    const std::string said = output();
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(player.exitCode(), 0) << said;
    EXPECT_EQ(QString::fromStdString(said).indexOf("error while loading shared libraries"), -1) << said;
    ExpectOnlyTheDiscAndTheBaseSet(LoadedObjects(root), "libqxcb.so");
}

// The disc's genealogy viewer checks for updates and news, on the desktop's
// display shared into the root, against an HTTPS server on the loopback
// address whose certificate the root's own authority list trusts: the
// question answered Yes, the viewer fetches the update file through the
// disc's libcurl and OpenSSL, shows it and keeps a copy.
TEST_F(DiscOnAnotherComputer, TheViewersUpdateCheckGoesThroughTheDiscsOwnCurl)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import", "openssl", "python3"});
        !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString work = cv::testing::MakeTempDir("https");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days",
                                 "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                 work + "/key.pem", "-out", work + "/cert.pem"});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAll().toStdString();
    // Where the desktop keeps the authorities it trusts, as the disc's
    // libcurl looks for them.
    ASSERT_TRUE(CopyFollowingLinks(work + "/cert.pem", root + "/etc/ssl/certs/ca-certificates.crt"));
    // Whether the check is due is a matter of the user's calendar.
    CopyTimeZones(root);
    const QByteArray update = "STIRPEXLITE=1.10\r\nitem0=News\r\nsubitem0-0=Release notes|https://example.org/notes\r\n";
    WriteFile(work + "/stirpexlite.inf", update);

    QProcess server;
    server.start("python3", {QStringLiteral(CV_PLAYDECK_APP_TEST_DATA "/https_server.py"), work + "/cert.pem",
                                work + "/key.pem", "/stirpexlite.inf", work + "/stirpexlite.inf"});
    ASSERT_TRUE(server.waitForStarted(30000));
    ASSERT_TRUE(server.waitForReadyRead(60000)) << server.readAllStandardError().toStdString();
    const int port = server.readLine().trimmed().toInt();
    ASSERT_GT(port, 0);
    server.setReadChannel(QProcess::StandardError); // its log of requests from here on
    // The check is due (never made) and asks first; the file association's
    // question is answered and the first help put away already.
    WriteFile(root + "/home/user/.config/stirpexlite.ini",
        "[General]\nGEDAssoc=F\nCheckUpdates=T\n[Help]\nDispInitHelp=F\n[Internet]\nUpdateFile=https://127.0.0.1:"
            + QByteArray::number(port) + "/stirpexlite.inf\n");

    const cv::testing::VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QString socket = "/tmp/.X11-unix/X" + display.Name().mid(1);
    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(QStandardPaths::findExecutable("unshare"),
        PrivateRootCommand(root, kBin, "/disc/Readers/StirpexLite", {},
            {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name()}, {socket}));
    ASSERT_TRUE(viewer.waitForStarted(30000));
    const qint64 pid = viewer.processId();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Name());
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/stirpex_in_root");
    QDir(grabs).removeRecursively();
    const cv::testing::Desktop desk(env, grabs);
    auto output = [&] { return QString::fromLocal8Bit(viewer.readAll()).toStdString(); };

    const QString question = desk.WaitForWindow("Brackwater Stirpex Lite - Updates and News", QString(), 240000);
    ASSERT_FALSE(question.isEmpty()) << desk.ShownTitles().toStdString() << "\n" << output();
    cv::testing::WaitUntilIdle(pid);
    desk.Grab(question, "question");
    desk.Keys(question, {"y"});
    const QString updates = desk.WaitForWindow("Brackwater Stirpex Lite Updates", QString(), 240000);
    ASSERT_FALSE(updates.isEmpty()) << desk.ShownTitles().toStdString() << "\n" << output();
    cv::testing::WaitUntilIdle(pid);
    desk.Grab(updates, "updates");
    // The dialog fetches as it is shown.
    QString asked;
    while (!asked.endsWith('\n') && (server.bytesAvailable() > 0 || server.waitForReadyRead(60000)))
        asked += QString::fromUtf8(server.readAll());
    EXPECT_EQ(asked, "GET /stirpexlite.inf StirpexLite/1.09\n");
    EXPECT_EQ(ReadFile(root + "/home/user/.cache/stirpexlite/stirpexlite.inf"), update);

    desk.Keys(updates, {"Escape"});
    const QString main = desk.WaitForWindow("Brackwater Stirpex Lite 1.09", QString(), 240000);
    EXPECT_FALSE(main.isEmpty()) << desk.ShownTitles().toStdString();
    cv::testing::WaitUntilIdle(pid);
    desk.Grab(main, "main");
    desk.Keys(main, {"alt+f", "x"});
    if (!viewer.waitForFinished(240000))
        viewer.kill();
    viewer.waitForFinished(10000);
    server.closeWriteChannel();
    server.waitForFinished(10000);
    const std::string said = output();
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(viewer.exitCode(), 0) << said;
    const QStringList loaded = LoadedObjects(root);
    ExpectOnlyTheDiscAndTheBaseSet(loaded, "libqxcb.so");
    for (const char* library : {"/disc/PrjFiles/lib/libcurl.so.4", "/disc/PrjFiles/lib/libssl.so.3",
             "/disc/PrjFiles/lib/libcrypto.so.3"})
        EXPECT_TRUE(loaded.contains(QString::fromLatin1(library))) << library << "\n" << loaded.join('\n').toStdString();
}

} // namespace
