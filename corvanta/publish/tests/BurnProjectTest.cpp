/*
 * Tests the way from a list of collected files to a burnt disc. An Account makes real files and
 * the input that names them; CreateAutorunProject then fills a simulated burner, whose project is
 * compared with the expected files, sizes and log. The checks on names and media are plain
 * functions and run on tables of cases. The last test goes the whole way: it compares an image
 * with a saved folder copy through outside tools, and then with a burn to a file-backed drive.
 */
#include "AutoRunCollection.h"
#include "AutorunDiscProject.h"
#include "CaseClashes.h"
#include "BurnStatus.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "LibburnDiscBurner.h"
#include "ProjectSender.h"
#include "PublishFigures.h"
#include "PublishTestFiles.h"
#include "PublishedSample.h"
#include "SimulatedDiscBurner.h"
#include "mdlRaredoDiscStaging.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using publishtest::Bytes;
using publishtest::Put;
using publishtest::Tree;

namespace {

// Runs an event loop until the burner reports its end and returns the text it gave; the callers
// take an empty text as success. An event sent before this call is lost, because the connection is
// made here, and the wait then lasts the full 60 seconds. The loop is also the context of the
// connection, so the lambda cannot outlive the locals it uses.
QString WaitDone(cv::DiscBurner& burner)
{
    QString text = QStringLiteral("<no end>");
    QEventLoop loop;
    QObject::connect(&burner, &cv::DiscBurner::BurnDoneEvent, &loop, [&](const QString& t) {
        text = t;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return text;
}

// Blocks for up to 60 seconds. A program that cannot be started gives an empty text, so a
// comparison with real file names fails rather than passes.
QString Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The members are set in the order they are declared, and later paths are built from work and
// local, so those two must stay ahead of the members that use them.
struct Account {
    QString work = cv::testing::MakeTempDir(QStringLiteral("burn"));
    QString project = work + QStringLiteral("/projects/KVP00001/");
    QString local = work + QStringLiteral("/state/Corvanta/");
    QString readers = local + QStringLiteral("Readers/");
    QString log = work + QStringLiteral("/data/");
    // Splits each path after its last slash, so .../Files/one.txt gives the folder .../Files/ and
    // the file one.txt. The sizes are left empty, which makes the disc project measure the files
    // itself.
    AutorunProjectInput Input(const QStringList& paths) const
    {
        AutorunProjectInput in;
        for (const QString& p : paths) {
            const qsizetype cut = p.lastIndexOf(QLatin1Char('/')) + 1;
            in.folders << p.left(cut);
            in.files << p.mid(cut);
            // The file holds its own path, so its size is the path's length in bytes and files
            // with longer paths are larger.
            Put(p, p.toUtf8());
        }
        in.projectFolder = project;
        in.readersFolder = readers;
        in.localDataFolder = local;
        in.logFolder = log;
        QDir().mkpath(log);
        QDir().mkpath(project);
        QDir().mkpath(readers);
        in.now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
        return in;
    }
};

// Empties the project first, so a burner that has been used before starts its next run without the
// old files.
cv::SimulatedDiscBurner& DataBurner(cv::SimulatedDiscBurner& b)
{
    b.ResetProject();
    b.SetProjectType(cv::ProjectData);
    return b;
}

} // namespace

TEST(AutorunDiscProject, LogsEachFolderOnceAndEachFileInCallOrder)
{
    Account a;
    AutorunProjectInput in = a.Input({a.project + "Files/one.txt", a.project + "Files/A/two.txt",
                                      a.project + "Files/A/three.txt"});
    // A run without errors writes no log unless this is set; a failed run writes one either way.
    in.loggingMode = true;
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    ASSERT_TRUE(r.ok) << r.errorDescription.toStdString();
    const QStringList lines = r.log.split("\r\n");
    // A folder is created just before its first file: Files once at the root, A once below it, and
    // nothing new for three.txt.
    const QStringList expected{
        "CreateAutorunProject -- 2026-03-01 12:00:00",
        "",
        R"(burner.CreateDir "Files", "\")",
        R"(burner.AddFile ")" + a.project + R"(Files/one.txt", "\Files", "one.txt", 0, 0)",
        R"(burner.CreateDir "A", "\Files\")",
        R"(burner.AddFile ")" + a.project + R"(Files/A/two.txt", "\Files\A", "two.txt", 0, 0)",
        R"(burner.AddFile ")" + a.project + R"(Files/A/three.txt", "\Files\A", "three.txt", 0, 0)",
        "",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(r.logPath, a.log + "CreateAutorunProject_log.txt");
    EXPECT_EQ(Bytes(r.logPath), (r.log + "\r\n").toUtf8());
    EXPECT_EQ(b.Project().Folders(), (QStringList{"Files", "Files/A"}));
    EXPECT_EQ(r.bytesNeeded, double(b.Project().ContentBytes()));
}

TEST(AutorunDiscProject, UnequalListsFailAtOnceAndLogTheError)
{
    Account a;
    AutorunProjectInput in = a.Input({a.project + "x.txt"});
    // Two names against one folder. The counts are compared before a file is added, so the
    // burner's project stays empty.
    in.files << "y.txt";
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 1);
    EXPECT_EQ(r.errorDescription, "CDROMFiles.Count <> CDROMFolders.Count");
    EXPECT_EQ(Bytes(a.log + "CreateAutorunProject_log.txt"),
              "CreateAutorunProject -- 2026-03-01 12:00:00\r\n\r\nERROR: 1 - CDROMFiles.Count <> CDROMFolders.Count\r\n");
    EXPECT_TRUE(b.Project().Files().isEmpty());
}

TEST(AutorunDiscProject, SkipsTheRootLockAndTheUntickedPartsAndCountsTheRest)
{
    Account a;
    const QString movie = a.project + "Files/FILES00000001/SlideShowMovies/s.dvd.mpg";
    // Each path tries one rule: lock.dat is dropped at the project's root but kept deeper down,
    // ELEVATE.CMD from prjFiles and elevate.vbs land at the disc's root, and ELEVATE.CMD from
    // Files keeps its place. The movie and the readers' list fall to the two switches below.
    AutorunProjectInput in = a.Input({a.project + "lock.dat", a.project + "Files/FILES00000001/lock.dat", movie,
                                      a.local + "prjFiles/ELEVATE.CMD", a.project + "Files/ELEVATE.CMD",
                                      a.project + "Files/elevate.vbs", a.readers + "readers.knvl"});
    in.includeMovies = false;
    in.includeReaders = false;
    QList<std::pair<float, bool>> progress;
    in.progress = [&](float p, bool repaint) { progress.append({p, repaint}); };
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    ASSERT_TRUE(r.ok) << r.errorDescription.toStdString();
    QStringList onDisc;
    qint64 bytes = 0;
    for (const auto& f : b.Project().Files()) {
        onDisc << (f.folder.isEmpty() ? f.name : f.folder + "/" + f.name);
        bytes += f.size;
    }
    EXPECT_EQ(onDisc, (QStringList{"Files/FILES00000001/lock.dat", "ELEVATE.CMD", "Files/ELEVATE.CMD", "elevate.vbs"}));
    EXPECT_EQ(r.bytesNeeded, double(bytes));
    EXPECT_TRUE(r.logPath.isEmpty()); // no logging mode, no failure
    // Seven listed files give seven steps, the skipped ones counted too, so the seventh still
    // reaches 100; the eighth call sets the progress back to 0.
    ASSERT_EQ(progress.size(), 8);
    EXPECT_FLOAT_EQ(progress[6].first, 100.0f);
    EXPECT_EQ(progress.back(), (std::pair<float, bool>{0.0f, true}));

    AutorunProjectInput empty = a.Input({});
    const AutorunProjectResult none = CreateAutorunProject(DataBurner(b), empty);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.bytesNeeded, 0);
}

// The sizes the collection read are the project's: no file is measured
// again (these differ from the files' own on purpose).
TEST(AutorunDiscProject, TakesTheCollectedSizesAsTheyStand)
{
    Account a;
    AutorunProjectInput in = a.Input({a.project + "Files/FILES00000001/a.jpg", a.project + "Files/FILES00000001/b.jpg"});
    in.sizes = {1000, 2345};
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    ASSERT_TRUE(r.ok) << r.errorDescription.toStdString();
    EXPECT_EQ(r.bytesNeeded, 3345);
    ASSERT_EQ(b.Project().Files().size(), 2);
    EXPECT_EQ(b.Project().Files()[1].size, 2345);
    EXPECT_EQ(b.Project().Files()[1].name, "b.jpg");
    // Sizes that do not match the lists are not used.
    in.sizes = {1000};
    const AutorunProjectResult measured = CreateAutorunProject(DataBurner(b), in);
    // With one size for two files both are measured; the 1000 is not used for the first.
    EXPECT_EQ(measured.bytesNeeded, double(QFileInfo(a.project + "Files/FILES00000001/a.jpg").size()
                                         + QFileInfo(a.project + "Files/FILES00000001/b.jpg").size()));
}

TEST(AutorunDiscProject, ABurnerRefusalEndsWithItsCodeAndTheFile)
{
    Account a;
    AutorunProjectInput in = a.Input({a.project + "a.txt", a.project + "b.txt"});
    QFile::remove(a.project + "b.txt"); // gone after collecting
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    EXPECT_FALSE(r.ok);
    // The text carries the burner's own code, while the logged error number stays 1; the disc's
    // root shows as a single backslash.
    EXPECT_EQ(r.errorDescription, "Burner error adding file: " + QString::number(cv::BurnerSourceMissing) + "\r\nFile:"
                                      + a.project + "b.txt\r\nDestination: \\");
    EXPECT_TRUE(Bytes(r.logPath).contains("ERROR: 1 - Burner error adding file"));
}

TEST(AutorunDiscProject, NamesThatDifferOnlyInCapitalsAreAllToldBeforeTheDiscIsMade)
{
    Account a;
    const QString f = a.project + "Files/FILES00000001/";
    // Later twins are told against the first spelling met, so photo.jpg and PHOTO.JPG both pair
    // with Photo.jpg, and the pairs come in the order the list reveals them. The folders Extra and
    // extra clash although the files in them do not.
    AutorunProjectInput in = a.Input({f + "Photo.jpg", f + "photo.jpg", f + "a.txt", a.project + "Files/Extra/x.txt",
        a.project + "Files/extra/y.txt", f + "PHOTO.JPG"});
    cv::SimulatedDiscBurner b;
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 1);
    const QString photo = "Files/FILES00000001/Photo.jpg";
    EXPECT_EQ(r.errorDescription,
        CaseClashes::Message({{photo, "Files/FILES00000001/photo.jpg"}, {"Files/Extra", "Files/extra"},
            {photo, "Files/FILES00000001/PHOTO.JPG"}}));
    EXPECT_TRUE(Bytes(r.logPath).contains("ERROR: 1 - These names in the project differ only in capitals."));
    // The burner never met a twin, so no refusal of its own hid the others.
    QStringList onDisc;
    for (const auto& file : b.Project().Files())
        onDisc << file.folder + "/" + file.name;
    // The first spelling stays in the disc's project and its twins are left out, the file in the
    // second folder with them.
    EXPECT_EQ(onDisc, (QStringList {photo, "Files/FILES00000001/a.txt", "Files/Extra/x.txt"}));
}

TEST(CaseClashes, OnlyNamesThatDifferInCapitalsClashEachPairOnce)
{
    struct Case {
        const char* name;
        QStringList paths;
        QList<std::pair<QString, QString>> clashes;
    };
    // Whole path parts are compared, so ab/c, a/bc and abc are three names. Folding has to take
    // full code points: U+10400 and U+10428 are surrogate pairs in a QString and would pass as
    // different if each half were folded alone. The Kelvin sign U+212A folds to a plain k.
    const Case cases[] = {
        {"the same path twice", {"Files/a.jpg", "Files/a.jpg"}, {}},
        {"other names", {"Files/a.jpg", "Files/b.jpg", "a.jpg"}, {}},
        {"a file and its twin", {"Files/a.jpg", "Files/A.jpg"}, {{"Files/a.jpg", "Files/A.jpg"}}},
        {"folders on the way, told once", {"Files/Extra/x", "Files/extra/y", "Files/extra/z"},
            {{"Files/Extra", "Files/extra"}}},
        {"a file and a folder", {"Files/notes", "Files/NOTES/a.txt"}, {{"Files/notes", "Files/NOTES"}}},
        {"letters beyond ASCII", {QString::fromUtf8("Files/Öl.jpg"), QString::fromUtf8("Files/öl.jpg")},
            {{QString::fromUtf8("Files/Öl.jpg"), QString::fromUtf8("Files/öl.jpg")}}},
        {"letters beyond the first plane", {QString::fromUtf8("Files/\U00010400.jpg"), QString::fromUtf8("Files/\U00010428.jpg")},
            {{QString::fromUtf8("Files/\U00010400.jpg"), QString::fromUtf8("Files/\U00010428.jpg")}}},
        {"a sign that folds to a letter", {QString::fromUtf8("Files/\u212Aey.txt"), "Files/key.txt"},
            {{QString::fromUtf8("Files/\u212Aey.txt"), "Files/key.txt"}}},
        {"the same letters in other places", {"Files/ab/c", "Files/a/bc", "Files/abc"}, {}},
    };
    for (const Case& c : cases) {
        QList<std::pair<QString, QString>> found;
        for (const CaseClashes::Clash& clash : CaseClashes::Find(c.paths))
            found.append({clash.first, clash.second});
        EXPECT_EQ(found, c.clashes) << c.name;
    }
}

// Each path tells whether it, or a folder on its way, clashed: the disc
// leaves those out, so every file in a clashing folder must say so.
TEST(CaseClashes, EveryPathInAClashingFolderClashes)
{
    // The first spelling stays good: Files/Extra/u still passes after extra has clashed. The six
    // clashes counted below fit a comparison of each path and the folders on its way: extra and
    // extra/y, Extra/X, files and files/Other, and TOP.TXT.
    const std::pair<QString, bool> steps[] = {
        {"Files/Extra/x", false},
        {"Files/Extra/y", false},
        {"Files/extra/y", true},
        {"Files/extra/z", true},
        {"Files/extra/w", true},
        {"Files/Other/a", false},
        {"Files/extra/v", true},
        {"Files/Extra/u", false},
        {"Files/Extra/X", true},
        {"files/Other/b", true},
        {"top.txt", false},
        {"TOP.TXT", true},
    };
    CaseClashes::Places places;
    QList<CaseClashes::Clash> clashes;
    for (const auto& [path, clash] : steps)
        EXPECT_EQ(places.Add(path, clashes), clash) << path.toStdString();
    EXPECT_EQ(clashes.size(), 6);
}

TEST(BurnStatus, BlankDiscRequiredThresholds)
{
    // Both limits belong to the upper answer: 650,000,000 bytes already allows a DVD and
    // 750,000,000 asks for one.
    EXPECT_EQ(BlankDiscRequired(0), "Blank CD (DVD not necessary)");
    EXPECT_EQ(BlankDiscRequired(649999999), "Blank CD (DVD not necessary)");
    EXPECT_EQ(BlankDiscRequired(650000000), "Blank CD or DVD");
    EXPECT_EQ(BlankDiscRequired(749999999), "Blank CD or DVD");
    EXPECT_EQ(BlankDiscRequired(750000000), "Blank DVD");
}

TEST(BurnStatus, MediumCases)
{
    // For rewritable discs the rows fit a room of the fourth value less the fifth: the CD-RW
    // leaves 7e8 - 1e8 = 6e8 for 5e8 and is ready, while the second DVD+RW leaves 4.7e9 - 4.6e9 =
    // 1e8 for 2e8 and is refused, with erasing offered. The megabytes in the text are rounded up:
    // 690,000,000 bytes are 658.04, shown as 659.
    struct Case {
        int kind;
        MediumView m;
        double needed;
        int projectType;
        QString text;
        bool burn;
        bool erase;
    } cases[] = {
        {1, {0, "DVD+R", 4.7e9, 4.7e9, 0}, 0, 3, "Please replace this DVD+R with a CD.", false, false},
        {2, {0, "CD-R", 0, 7e8, 0}, 9e8, 4, "CD-R is ready to burn!", true, false}, // no space check
        {3, {0, "CD-R", 7e8, 7e8, 0}, 0, 5, "Please replace this CD-R with a DVD.", false, false},
        {0, {0, "DVD-R", 702000000, 4.7e9, 0}, 700000000, 2, "DVD-R is ready to burn!", true, false},
        {0, {0, "CD-R", 690000000, 7e8, 0}, 700000000, 2, "This disc has 659 MB available, while 668 MB is needed.", false, false},
        {0, {0, "CD-RW", 0, 7e8, 1e8}, 5e8, 2, "CD-RW is ready to burn!", true, false},
        {5, {2, "DVD+RW", 0, 4.7e9, 1e9}, 1e6, 2, "DVD+RW is ready to burn!", true, true},
        {0, {2, "DVD+RW", 0, 4.7e9, 4.6e9}, 2e8, 2, "Already-burned disc is in the drive -- insert a blank disc", false, true},
        {0, {1, "DVD-R", 1e9, 4.7e9, 1e9}, 1, 2, "Already-burned disc is in the drive -- insert a blank disc", false, false},
        {0, {3, "", 0, 0, 0}, 1, 2, "Unknown Status", false, false},
        {0, {-1, "", 0, 0, 0}, 1, 2, "Burning device not ready -- insert a blank disc", false, false},
        {4, {0, "DVD+R", 4.7e9, 4.7e9, 0}, 0, 8, "DVD+R is ready to burn!", true, false},
    };
    for (const Case& c : cases) {
        const MediumVerdict v = CheckMedium(c.kind, c.m, c.needed, c.projectType, 0);
        EXPECT_TRUE(v.hasText) << c.text.toStdString();
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.burnEnabled, c.burn) << c.text.toStdString();
        EXPECT_EQ(v.showErase, c.erase) << c.text.toStdString();
    }
    // A blank DVD-R for a bridge Video DVD under Auto-select goes pure UDF.
    const MediumView dvdR{0, "DVD-R", 4.7e9, 4.7e9, 0};
    EXPECT_TRUE(CheckMedium(4, dvdR, 0, cv::ProjectUdfIso, 0).rebuildAsUdf);
    // This call and the next change one argument each, the last one to 2 and then the project
    // type, and either change ends the rebuild.
    EXPECT_FALSE(CheckMedium(4, dvdR, 0, cv::ProjectUdfIso, 2).rebuildAsUdf);
    EXPECT_FALSE(CheckMedium(4, dvdR, 0, cv::ProjectUdf, 0).rebuildAsUdf);
    EXPECT_FALSE(CheckMedium(0, {7, "", 0, 0, 0}, 0, 2, 0).hasText);
}

TEST(BurnStatus, DriveEntriesAndDiagnostics)
{
    // One DVD right is enough to be called a DVD burner, even beside a CD right, and spaces around
    // the last part are trimmed.
    EXPECT_EQ(DriveEntryText("E", cv::CapWriteCdR | cv::CapWriteDvdR, " V "), "E: -- DVD Burner  (V)");
    EXPECT_EQ(DriveEntryText("G", cv::CapWriteCdRw, "V"), "G: -- CD Burner  (V)");
    EXPECT_EQ(DriveEntryText("F", 0, "V"), "F: -- (no burning capabilities)  (V)");

    cv::SimulatedDiscBurner b;
    b.AddDevice({"E", "SIMUL", "Writer", cv::CapWriteDvdR, {{16, 22160}}});
    b.SetDevice("E"); // no medium: the lines are still all there
    b.Options().volumeLabel = "CORVANTA";
    const QStringList lines = BurnerDiagnostics(b).split("\r\n");
    // 51 lines of figures, each with a line end, and the empty piece behind the last one. The
    // numbers below are places in this list, so a new line shifts those after it.
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[0], "GetDeviceCapabilities - 2048");
    EXPECT_EQ(lines[13], "GetMediumInfoStatus - -1");
    EXPECT_EQ(lines[25], "Device - E");
    EXPECT_EQ(lines[34], "Name - burner");
    EXPECT_EQ(lines[47], "OptionVolumeLabel - CORVANTA");
    EXPECT_EQ(lines[50], "TriggerVerify - 0");
}

TEST(AutorunDiscProject, TheSampleProjectsIsoHoldsItsSavedFolderCopy)
{
    cv::FakePrompt prompt;
    // One fixed time for the whole test, since the two images are compared byte for byte at the
    // end.
    cv::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    const QString work = cv::testing::MakeTempDir("isosample");
    const PublishedSample::Account acc = PublishedSample::MakeSampleAccount(work);
    const QString p = acc.projectFolder;
    // The disc leaves out the lock file at the root, so the lists below agree only if the sender
    // does so too.
    Put(p + "lock.dat");
    mdlRaredo::CreateItemQuickLoadFile(p + "Files/");
    mdlRaredo::CreateAutorunInfFile(p, acc.localDataFolder, "Sample Project");
    AutoRunCollection collection;
    collection.Load({p, acc.localDataFolder}, false);

    ProjectSender::Options options;
    options.projectFolder = p;
    options.localDataFolder = acc.localDataFolder;
    options.destination = cv::testing::MakeTempDir("isosaved") + "/";
    options.requiredMegabytes = PublishFigures::WholeMegabytes(collection.SpaceNeeded);
    ASSERT_EQ(ProjectSender::Send(collection, options, {}).outcome, ProjectSender::Outcome::Sent);

    AutorunProjectInput in;
    in.folders = collection.CDROMFolders;
    in.files = collection.CDROMFiles;
    in.projectFolder = p;
    in.localDataFolder = acc.localDataFolder;
    in.readersFolder = acc.localDataFolder + "Readers/";
    in.logFolder = work + "/";
    cv::SimulatedDiscBurner b;
    b.Options().volumeLabel = "CORVANTA";
    const AutorunProjectResult r = CreateAutorunProject(DataBurner(b), in);
    ASSERT_TRUE(r.ok) << r.errorDescription.toStdString();
    const QString iso = work + "/image.iso";
    b.PrepareToWriteImage();
    b.WriteImage(iso);
    ASSERT_EQ(WaitDone(b), QString());

    // This list is not sorted here, unlike the two compared with it, so Tree has to return its
    // names in sorted order.
    QStringList saved;
    for (const QString& f : Tree(options.destination))
        saved << "/" + f;
    QStringList found;
    for (const QString& line : Tool("xorriso", {"-indev", iso, "-find", "/", "-type", "f"}).split('\n'))
        if (line.startsWith("'/"))
            found << line.mid(1, line.size() - 2);
    found.sort();
    EXPECT_EQ(found, saved);
    QStringList joliet;
    QString dir;
    // The Joliet tree has names of its own, so it gets the same comparison. isoinfo names a folder
    // once, after 21 characters of heading, and then lists its entries; a file's line starts with
    // a dash and its name stands behind the closing bracket.
    for (const QString& line : Tool("isoinfo", {"-i", iso, "-l", "-J"}).split('\n')) {
        if (line.startsWith("Directory listing of "))
            dir = line.mid(21);
        else if (line.startsWith("-")) // a file's line
            joliet << dir + line.section(QRegularExpression("\\]\\s+"), 1).trimmed();
    }
    joliet.sort();
    EXPECT_EQ(joliet, saved);
    EXPECT_TRUE(Tool("isoinfo", {"-i", iso, "-d"}).contains("Volume id: CORVANTA"));
    EXPECT_EQ(r.bytesNeeded, double(b.Project().ContentBytes()));

    // Burnt to a file-backed drive, the same collection is that image.
    cv::LibburnDiscBurner drive(false);
    const QString disc = work + "/drive.img";
    drive.SetDevice(drive.AddPseudoDrive(disc));
    drive.WaitForDriveThread();
    // The label is part of the image, so it has to match the one given to the simulated burner.
    drive.Options().volumeLabel = "CORVANTA";
    drive.ResetProject();
    drive.SetProjectType(cv::ProjectData);
    ASSERT_TRUE(CreateAutorunProject(drive, in).ok);
    drive.PrepareToBurn();
    ASSERT_EQ(drive.GetLastError(), 0);
    drive.Burn();
    // Catches a burn that did not start; how it ended comes with the event that WaitDone picks up.
    ASSERT_EQ(drive.GetLastError(), 0);
    ASSERT_EQ(WaitDone(drive), QString());
    EXPECT_EQ(Bytes(disc), Bytes(iso));
}
