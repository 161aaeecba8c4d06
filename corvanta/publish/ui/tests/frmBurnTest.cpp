/*
 * Runs the burn window from opening to closing against a simulated burner, with a sample project
 * staged in a temporary folder. The fixture collects the project's files into a publish source,
 * and the window is then set up in a fixed order: initialise, choose ISO mode or a movie, choose
 * the kind of disc, begin. News from the burner arrives through the event loop and the window's
 * polls run on a fake clock, so the tests pump both and then read labels, buttons and the burner's
 * project. Settings, prompt answers and media are prepared before the step that reads them.
 */
#include "AutoRunCollection.h"
#include "DiscBurner.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "PictureBox.h"
#include "PublishedSample.h"
#include "SettingsStore.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"
#include "WindowLook.h"
#include "frmBurn.h"
#include "mdlRaredoDiscStaging.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The folder named by CV_GRAB_DIR is created on demand, and a picture of the same name is written
// over.
void Grab(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("CV_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
}

// Lets the window's queued notifications and real timers run until the
// condition holds; the longest single pass of the event loop is recorded.
qint64 g_longestPass = 0;
cv::FakeClock* g_clock = nullptr; // the window's timers run on it
// Each pass also moves the fake clock by 10 ms, so the window's timers fire while a test waits: 50
// passes make up the 500 ms of one Timer1 poll. The condition is checked before the timeout, and
// false means that the time ran out.
bool Until(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    QElapsedTimer total;
    total.start();
    while (!condition()) {
        if (total.elapsed() > timeoutMs)
            return false;
        QElapsedTimer pass;
        pass.start();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (g_clock)
            g_clock->Advance(10);
        // The measured pass covers the event loop and the timer callbacks but not the sleep below,
        // so a long figure means that the window's own work held up the thread.
        g_longestPass = qMax(g_longestPass, pass.elapsed());
        QThread::msleep(5);
    }
    return true;
}

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    // The limit lies a second beyond the wanted time, so the condition normally ends the wait and
    // the result needs no check.
    Until([&] { return t.elapsed() >= ms; }, ms + 1000);
}

// The getters hand out references to these lists, so the source has to outlive the window that
// reads them. CDROMSizes is not overridden here, which leaves the window with the base class's
// answer.
struct Source final : PublishSource {
    QStringList folders, files, jpegs;
    bool movies = true, readers = true, front = false;
    const QStringList& CDROMFolders() const override { return folders; }
    const QStringList& CDROMFiles() const override { return files; }
    bool IncludeMovies() const override { return movies; }
    bool IncludeReaders() const override { return readers; }
    const QStringList& JPEGFileList() const override { return jpegs; }
    bool IncludeFrontPage() const override { return front; }
};

// Maps each file's full path to its bytes, hidden files included. Comparing two snapshots
// therefore shows a file that was added, removed or altered, but not an empty folder.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(path, f.readAll());
    }
    return files;
}

class BurnWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = cv::testing::MakeTempDir("burnwin");
        account = PublishedSample::MakeSampleAccount(work);
        // The quick-load file and Autorun.inf are written before the collection is loaded, so they
        // already exist when the folder is read.
        mdlRaredo::CreateItemQuickLoadFile(account.projectFolder + "Files/");
        mdlRaredo::CreateAutorunInfFile(account.projectFolder, account.localDataFolder, "Sample Project");
        AutoRunCollection c;
        c.Load({account.projectFolder, account.localDataFolder}, false);
        source.folders = c.CDROMFolders;
        source.files = c.CDROMFiles;
        folders = {account.projectFolder, account.localDataFolder + "Readers/", account.localDataFolder,
                   work + "/data/", account.projectFolder + "FrontPg/", work + "/dvdwork/"};
        // The data folder has to exist because the window writes its burn diagnostics and the
        // staged Video CD movie there.
        QDir().mkpath(folders.data);
        burner.SetImageFolder(work);
        // The blanks around SIMUL are deliberate: the drive list is expected to show the name
        // trimmed. F can write nothing, which gives the list an entry without burning
        // capabilities.
        burner.AddDevice({"E", " SIMUL ", "DVD Writer", cv::CapWriteCdR | cv::CapWriteDvdR, {{16, 22160}}});
        burner.AddDevice({"F", "READER", "DVD-ROM", 0, {}});
        window = std::make_unique<frmBurn>(burner);
        window->FoldersSource = [this] { return folders; };
        g_longestPass = 0;
        g_clock = &clock;
    }
    void TearDown() override
    {
        // The window goes while the burner and the clock it uses still exist, and the global
        // pointer is cleared afterwards so that no later wait steps a destroyed clock.
        window.reset();
        g_clock = nullptr;
    }

    // Goes through the window's set-up calls in the order they are needed. A failed assertion here
    // returns from this helper only; the calling test carries on.
    void Open(BurnKind kind, bool iso = false, const QString& movie = QString())
    {
        window->Initialize_stuff();
        if (kind == BurnKind::AutoRunDisc)
            window->SetupISOMode(iso);
        else
            window->SetVideoFilename(movie);
        window->SetWhatToBurn(kind);
        window->Begin(&source);
        // ProjectCreated is expected to be true for auto-run and picture discs and false for the
        // other kinds, so the wait checks for the value that fits the kind.
        ASSERT_TRUE(Until([&] { return window->isVisible() && !window->Loading && window->ProjectCreated == (kind == BurnKind::AutoRunDisc || kind == BurnKind::JpegPictureDisc) ; }, 10000));
    }
    // Lets the burner's queued news in, then one poll of Timer1.
    void Tick()
    {
        // Queued burner news is delivered first, so the poll that follows sees the medium as it is
        // now.
        Pump(50);
        clock.Advance(500);
        QApplication::processEvents();
    }

    cv::FakeClock clock {QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
    QString work;
    PublishedSample::Account account;
    Source source;
    BurnFolders folders;
    cv::FakePrompt prompt;
    cv::SimulatedDiscBurner burner;
    // Declared last, so it is destroyed before the burner, source and folders it refers to.
    std::unique_ptr<frmBurn> window;
};

} // namespace

TEST_F(BurnWindow, ListsTheDevicesAndChoosesTheStoredDefault)
{
    // Stored before Open, because the window picks its drive from this setting while opening.
    cv::Settings().write(mdlSettings::SettingsSection(), "Burner", "Default Drive", "F");
    Open(BurnKind::AutoRunDisc);
    ASSERT_EQ(window->cboDrives->count(), 2);
    EXPECT_EQ(window->cboDrives->itemText(0), "E: -- DVD Burner  (SIMUL)");
    EXPECT_EQ(window->cboDrives->itemText(1), "F: -- (no burning capabilities)  (READER)");
    EXPECT_EQ(window->cboDrives->currentIndex(), 1);
    EXPECT_EQ(burner.Device(), "F");
    EXPECT_EQ(window->lblRequired->text(), "Blank CD (DVD not necessary)");
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "Burning device not ready -- insert a blank disc");
    EXPECT_FALSE(window->cmdBurn->isEnabled());

    // A stored drive that is not there: the first, and its letter is kept.
    cv::Settings().write(mdlSettings::SettingsSection(), "Burner", "Default Drive", "Q");
    // Open waits for a visible window; hiding it first keeps the earlier showing from meeting that
    // condition.
    window->hide();
    Open(BurnKind::AutoRunDisc);
    EXPECT_EQ(window->cboDrives->currentIndex(), 0);
    // Q matches no device, so the choice falls to index 0 and the stored letter changes from Q to
    // E.
    EXPECT_EQ(cv::Settings().read(mdlSettings::SettingsSection(), "Burner", "Default Drive").value_or(""), "E");
}

TEST_F(BurnWindow, BurnsABlankDvdAndCountsIt)
{
    burner.SetMedium("E", {cv::MediumBlank, "DVD-R", 4.7e9, 0, 4.7e9});
    // Taken after the set-up has staged the project, so the later comparison covers just what the
    // burn does to it.
    const auto before = Snapshot(account.projectFolder);
    Open(BurnKind::AutoRunDisc);
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "DVD-R is ready to burn!");
    ASSERT_TRUE(window->cmdBurn->isEnabled());
    EXPECT_EQ(window->BytesNeeded, burner.GetImageSize());
    Grab(*window, "burn-ready");
    window->cmdBurn->click();
    EXPECT_EQ(window->cmdCancel->text(), "&Cancel");
    ASSERT_TRUE(Until([&] { return window->lblStatus2->isVisible(); }));
    EXPECT_EQ(window->lblStatus2->text(), "Burn finished!  You may burn another or just close the window.");
    EXPECT_EQ(window->Label3->text(), "1");
    EXPECT_TRUE(window->Label2->isVisible());
    EXPECT_EQ(window->cmdCancel->text(), "&Close");
    Grab(*window, "burn-finished");
    EXPECT_EQ(burner.BurnCount(), 1);
    EXPECT_EQ(Snapshot(account.projectFolder), before);

    // The diagnostics of that burn: 51 labelled lines, replaced by the next.
    const QString dump = folders.data + "DVDBurn.txt";
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], "GetDeviceCapabilities - " + QString::number(cv::CapWriteCdR | cv::CapWriteDvdR));
    EXPECT_EQ(lines[25], "Device - E");
    EXPECT_EQ(lines[47], "OptionVolumeLabel - CORVANTA");
    // The size is kept for the second burn. Had the new diagnostics been appended, the file would
    // have grown instead of keeping this size.
    const qint64 size = QFileInfo(dump).size();
    // The simulated burn leaves the disc written, so the next poll refuses it until a new blank is
    // put in.
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "Already-burned disc is in the drive -- insert a blank disc");
    burner.SetMedium("E", {cv::MediumBlank, "DVD-R", 4.7e9, 0, 4.7e9});
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "DVD-R is ready to burn!");
    window->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return window->Label3->text() == "2"; }));
    EXPECT_EQ(QFileInfo(dump).size(), size);

    // Close hides at the next poll.
    window->cmdCancel->click();
    // In disc mode Close takes effect in a timer poll, so the wait has to keep the clock moving.
    EXPECT_TRUE(Until([&] { return !window->isVisible(); }, 15000));
}

TEST_F(BurnWindow, FailuresEachShowTheirMessageAndTheNextUseStillCloses)
{
    const auto before = Snapshot(account.projectFolder);
    // A disc too small.
    burner.SetMedium("E", {cv::MediumBlank, "CD-R", 1000, 0, 1000});
    Open(BurnKind::AutoRunDisc);
    Tick();
    // The 1000 bytes free are shown as 1 MB and not as 0. The rest of the text is not compared
    // beyond its opening words.
    EXPECT_TRUE(window->lblStatus->text().startsWith("This disc has 1 MB available, while ")) << window->lblStatus->text().toStdString();
    EXPECT_FALSE(window->cmdBurn->isEnabled());

    // A drive failure during the burn.
    burner.SetMedium("E", {cv::MediumNotReady, "", 0, 0, 0});
    // The small disc and the next one are both blank, and a poll acts on a changed status. The
    // not-ready state polled in between makes the second blank disc count as news.
    Tick();
    burner.SetMedium("E", {cv::MediumBlank, "DVD-R", 4.7e9, 0, 4.7e9});
    Tick();
    // Affects the next burn alone, so the later attempts in this test are not failed by it.
    burner.FailNextBurn("Write error at sector 1234");
    window->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return window->lblStatus2->isVisible(); }));
    EXPECT_EQ(window->lblStatus2->text(), "Error burning disc: Write error at sector 1234");
    EXPECT_EQ(window->cmdCancel->text(), "&Close");
    Tick(); // the medium is looked at again
    EXPECT_TRUE(window->cmdBurn->isEnabled());

    // A file deleted after collecting: the prepare refuses, the controls come back.
    const QString gone = source.folders.last() + source.files.last();
    const QByteArray kept = cv::testing::ReadBytes(gone);
    QFile::remove(gone);
    window->cmdBurn->click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().front().contains(gone)) << prompt.Texts().front().toStdString();
    EXPECT_TRUE(window->cmdBurn->isEnabled());
    EXPECT_TRUE(window->cboDrives->isEnabled());
    EXPECT_EQ(window->cmdCancel->text(), "&Close");
    // Puts the same bytes back, because the snapshot at the end must equal the first one.
    cv::testing::WriteBytes(gone, kept);

    // Cancel in the middle of a slow burn.
    burner.SetCallDelayMs(3000);
    // Cleared here so that the figure checked below covers the slow burn and not the steps before
    // it.
    g_longestPass = 0;
    QElapsedTimer click;
    click.start();
    window->cmdBurn->click();
    // Nothing waits for the drive's 3 s; the figures go to the test's record.
    ::testing::Test::RecordProperty("burnClickMs", int(click.elapsed()));
    // The drive needs 3000 ms for a call, so a click that waited for it could not return within
    // 1000 ms.
    EXPECT_LT(click.elapsed(), 1000);
    Pump(300);
    // Cancel during a burn has two effects in turn: the stop is reported as an error text, and
    // then the window hides.
    window->cmdCancel->click();
    ASSERT_TRUE(Until([&] { return window->lblStatus2->text() == "Error burning disc: The burn was stopped."; }));
    EXPECT_EQ(window->lblStatus2->text(), "Error burning disc: The burn was stopped.");
    EXPECT_TRUE(Until([&] { return !window->isVisible(); }, 15000));
    ::testing::Test::RecordProperty("longestEventPassMs", int(g_longestPass));
    EXPECT_LT(g_longestPass, 1000);
    // Neither the failed burn, the refused one nor the stopped one is counted.
    EXPECT_EQ(burner.BurnCount(), 0);
    EXPECT_EQ(Snapshot(account.projectFolder), before);

    // The next use polls and Close hides it again.
    burner.SetCallDelayMs(0);
    // The same window is opened again after the stop, which shows that no cancel or closing state
    // is carried over into the next use.
    Open(BurnKind::AutoRunDisc);
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "DVD-R is ready to burn!");
    window->cmdCancel->click();
    EXPECT_TRUE(Until([&] { return !window->isVisible(); }, 15000));
}

TEST_F(BurnWindow, WritesTheIsoFileAndAsksBeforeReplacingOne)
{
    const QString iso = work + "/out/project.iso";
    QDir().mkpath(work + "/out");
    // The file name box is filled from this setting, so it is saved before the window opens.
    mdlSettings::SaveStringSetting("ISO Filename", iso);
    Open(BurnKind::AutoRunDisc, true);
    EXPECT_EQ(window->windowTitle(), "Save Auto-Run Corvanta Presentation as ISO File");
    EXPECT_EQ(window->cmdBurn->text(), "Create &ISO");
    EXPECT_EQ(window->Label1->text(), "ISO Filename");
    EXPECT_EQ(window->txtISO->text(), iso);
    // isVisibleTo asks about the list's own state relative to the window, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(window->cboDrives->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblStatus->text(), "Enter ISO filename and then click \"Create ISO\"");
    // No medium was set for the drive; writing an image file does not depend on a disc being
    // ready.
    EXPECT_TRUE(window->cmdBurn->isEnabled());
    Grab(*window, "burn-iso-ready");
    window->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return window->lblStatus->text() == "ISO Finished!"; }));
    Grab(*window, "burn-iso-finished");
    // The image is read back with the isoinfo tool, independently of the code that wrote it. The
    // tool must be installed, since without it the listing is empty and the check below fails.
    const QString listing = [&] {
        QProcess p;
        p.start("isoinfo", {"-i", iso, "-d"});
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }();
    EXPECT_TRUE(listing.contains("Volume id: CORVANTA"));
    const QByteArray first = cv::testing::ReadBytes(iso);

    // Asked again: No keeps the file as it was.
    cv::testing::WriteBytes(iso, "mine");
    // The answer is queued ahead of the click because the question is asked while the click is
    // being handled.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    window->cmdBurn->click();
    EXPECT_EQ(prompt.Texts(), QStringList{"ISO File already exists.  Overwrite?"});
    // Gives a write that had started in spite of the No time to show itself before the bytes are
    // compared.
    Pump(200);
    EXPECT_EQ(cv::testing::ReadBytes(iso), "mine");
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    window->ProgressPercent = 0;
    // The label still reads "ISO Finished!" from the first run; unless it is cleared, the wait
    // below would be met at once.
    window->lblStatus->setText("");
    window->cmdBurn->click();
    ASSERT_TRUE(Until([&] { return window->lblStatus->text() == "ISO Finished!"; }));
    EXPECT_EQ(cv::testing::ReadBytes(iso), first); // the same project, the same image

    // A second activation does not rebuild the project.
    const int files = int(burner.Project().Files().size());
    // The extra file serves as a marker: a rebuild would drop it and bring the count back to the
    // old number, so files + 1 proves that the project was left alone.
    burner.AddFile(iso, "\\", "extra.iso", 0, 0);
    window->Activate();
    EXPECT_EQ(burner.Project().Files().size(), files + 1);

    // Close in ISO mode hides at once.
    window->cmdCancel->click();
    EXPECT_FALSE(window->isVisible());
}

// Ready to burn and ready to write an image file, the window reads whole:
// no caption cut or over another, the help as its icon.
TEST_F(BurnWindow, BothModesShowWholeCaptionsAndTheHelpIcon)
{
    for (const bool iso : {false, true}) {
        SCOPED_TRACE(iso ? "ISO file" : "disc");
        if (iso)
            mdlSettings::SaveStringSetting("ISO Filename", work + "/project.iso");
        Open(BurnKind::AutoRunDisc, iso);
        Tick();
        EXPECT_FALSE(window->imgHelpSmall->pixmap().isNull());
        const QStringList faults = cv::testing::CaptionFaults(*window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        EXPECT_TRUE(cv::testing::LetterTiles(*window).isEmpty());
        Grab(*window, iso ? "burn-iso-look" : "burn-disc-look");
        window->cmdCancel->click();
        // Each mode starts from a fresh window. The new one is built before the assignment
        // destroys the old one, so for a moment both exist on the same burner.
        window = std::make_unique<frmBurn>(burner);
        // The folder source belongs to the window object, so the replacement needs its own before
        // it is opened.
        window->FoldersSource = [this] { return folders; };
    }
}

TEST_F(BurnWindow, PictureDiscGivesASecondPictureOfOneNameANumber)
{
    QDir().mkpath(work + "/a");
    QDir().mkpath(work + "/b");
    cv::testing::WriteBytes(work + "/a/photo.jpg", QByteArray(1000, 'a'));
    cv::testing::WriteBytes(work + "/b/photo.jpg", QByteArray(2000, 'b'));
    // This picture's own name equals, apart from letter case, the name that the second photo.jpg
    // is given.
    cv::testing::WriteBytes(work + "/b/PHOTO (2).jpg", QByteArray(3000, 'c'));
    source.jpegs = {work + "/a/photo.jpg", work + "/b/photo.jpg", work + "/b/PHOTO (2).jpg"};
    burner.SetMedium("E", {cv::MediumBlank, "CD-R", 7e8, 0, 7e8});
    Open(BurnKind::JpegPictureDisc);
    QStringList names;
    for (const auto& f : burner.Project().Files())
        names << f.name;
    // Names are settled in list order and compared without regard to case. The second photo.jpg
    // becomes "photo (2).jpg"; "PHOTO (2).jpg" then collides with it and gets a number of its own,
    // "PHOTO (2) (2).jpg".
    EXPECT_EQ(names, (QStringList{"photo.jpg", "photo (2).jpg", "PHOTO (2) (2).jpg"}));
    // The need is the plain sum of the pictures, 1000 + 2000 + 3000, with nothing added for the
    // file system.
    EXPECT_EQ(window->BytesNeeded, 6000);
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "CD-R is ready to burn!");
}

TEST_F(BurnWindow, AMovieDiscWaitsForTheMovieScanAndCountsTheMovie)
{
    const QString movie = work + "/slides.dvd.mpg";
    cv::testing::WriteBytes(movie, QByteArray(4096, 'm'));
    burner.SetMedium("E", {cv::MediumBlank, "CD-R", 7e8, 0, 7e8});
    // The set-up calls are written out instead of using Open, because the wait here must also
    // cover WaitingForScan.
    window->Initialize_stuff();
    window->SetVideoFilename(movie);
    window->SetWhatToBurn(BurnKind::DvdMovieDisc);
    window->Begin(&source);
    ASSERT_TRUE(Until([&] { return !window->WaitingForScan && !window->Loading && window->isVisible(); }));
    EXPECT_EQ(window->lblRequired->text(), "Blank DVD");
    // Written as the UDF/ISO bridge, and said so.
    EXPECT_EQ(window->lblVideoDVDType->text(), "UDF/ISO");
    EXPECT_EQ(window->BytesNeeded, 4096);
    ASSERT_EQ(burner.Project().Files().size(), 1);
    EXPECT_EQ(burner.Project().Files().front().name, "slides.dvd.mpg");
    // An empty folder name places the movie in the root of the disc.
    EXPECT_EQ(burner.Project().Files().front().folder, "");
    Tick();
    // The CD-R has far more room than the 4096 bytes needed; it is refused for its kind, not its
    // size.
    EXPECT_EQ(window->lblStatus->text(), "Please replace this CD-R with a DVD.");
}

TEST_F(BurnWindow, AVideoCdMovieIsStagedOnceAndNeverOntoItself)
{
    const QString movie = work + "/show.vcd.mpg";
    cv::testing::WriteBytes(movie, QByteArray(2048, 'v'));
    burner.SetMedium("E", {cv::MediumBlank, "DVD+R", 4.7e9, 0, 4.7e9});
    window->Initialize_stuff();
    window->SetVideoFilename(movie);
    window->SetWhatToBurn(BurnKind::VideoCd);
    window->Begin(&source);
    ASSERT_TRUE(Until([&] { return !window->WaitingForScan && !window->Loading && window->isVisible(); }));
    // The movie is copied into the data folder under a fixed name before it is burned.
    EXPECT_EQ(cv::testing::ReadBytes(folders.data + "VCDMovie.mpg"), QByteArray(2048, 'v'));
    EXPECT_EQ(window->lblRequired->text(), "Blank CD");
    EXPECT_EQ(window->BytesNeeded, 2048);
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "Please replace this DVD+R with a CD.");
    window->hide();

    // The staging file itself, named in other letters: kept as it is.
    const QString same = folders.data + "vcdmovie.MPG";
    // The name now differs from the staging name in letter case alone. On a case-sensitive file
    // system these are two names, so the window has to ignore case to recognise its own staging
    // file.
    QFile::rename(folders.data + "VCDMovie.mpg", same);
    window->Initialize_stuff();
    window->SetVideoFilename(same);
    window->SetWhatToBurn(BurnKind::VideoCd);
    window->Begin(&source);
    ASSERT_TRUE(Until([&] { return !window->WaitingForScan && !window->Loading && window->isVisible(); }));
    EXPECT_EQ(cv::testing::ReadBytes(same), QByteArray(2048, 'v'));
    // A second copy under the usual spelling would mean that the movie had been staged onto
    // itself.
    EXPECT_FALSE(QFile::exists(folders.data + "VCDMovie.mpg"));
    ASSERT_EQ(burner.Project().Files().size(), 1);
    EXPECT_EQ(burner.Project().Files().front().source, same);
}

// Both UDF types are written as the bridge, so the caption says UDF/ISO.
TEST_F(BurnWindow, AVideoDvdIsABridgeDiscAndTheCaptionSaysSoOnADvdMinusRToo)
{
    // The Video DVD content is taken from the work folder, so a minimal VIDEO_TS is put there
    // before the window opens.
    cv::testing::WriteBytes(folders.dvdWork + "DVD/VIDEO_TS/VIDEO_TS.IFO", QByteArray(2048, 'i'));
    mdlSettings::SaveIntSetting("Video DVD", 0);
    struct Case {
        QString medium;
        int type;
        QString shown;
    };
    // The project type differs between the two media, ProjectUdfIso for DVD+R and ProjectUdf for
    // DVD-R, while the caption must stay the same. A caption taken straight from the type would
    // fail on the second case.
    for (const Case& c : {Case{"DVD+R", cv::ProjectUdfIso, "UDF/ISO"}, Case{"DVD-R", cv::ProjectUdf, "UDF/ISO"}}) {
        burner.SetMedium("E", {cv::MediumBlank, c.medium, 4.7e9, 0, 4.7e9});
        burner.SetDevice("E");
        Open(BurnKind::VideoDvd);
        Tick();
        EXPECT_EQ(burner.GetProjectType(), c.type) << c.medium.toStdString();
        EXPECT_EQ(window->lblVideoDVDType->text(), c.shown);
        EXPECT_EQ(window->lblRequired->text(), "Blank DVD");
        EXPECT_EQ(window->lblStatus->text(), c.medium + " is ready to burn!");
        // Checked on both passes: the list must hold VIDEO_TS once, so the second opening may not
        // add to the first one's project.
        EXPECT_EQ(burner.Project().Folders(), QStringList{"VIDEO_TS"});
        window->hide();
    }
}

TEST_F(BurnWindow, AWrittenRewritableDiscIsErasedAndThenReady)
{
    // A closed disc with all 4.7e9 bytes used and none free; being rewritable, it is offered for
    // erasing.
    burner.SetMedium("E", {cv::MediumClosed, "DVD+RW", 4.7e9, 4.7e9, 0});
    Open(BurnKind::AutoRunDisc);
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "Already-burned disc is in the drive -- insert a blank disc");
    ASSERT_TRUE(window->cmdErase->isVisibleTo(window.get()));
    // The help icon keeps a gap of 8 pixels to the leftmost button shown. right() is the last
    // pixel inside the icon, hence the + 1: for a button at x = 200 it ends at 191, and 191 + 1 =
    // 200 - 8.
    EXPECT_EQ(window->imgHelpSmall->geometry().right() + 1, window->cmdErase->x() - 8);
    window->cmdErase->click();
    // The erase runs on after the click, so the test waits for the burner to be idle and then
    // polls for the new status.
    ASSERT_TRUE(Until([&] { return !burner.Busy(); }));
    Tick();
    EXPECT_EQ(window->lblStatus->text(), "DVD+RW is ready to burn!");
    EXPECT_FALSE(window->cmdErase->isVisibleTo(window.get()));
    // With the erase button gone, the icon moves over to the burn button and keeps the same gap.
    EXPECT_EQ(window->imgHelpSmall->geometry().right() + 1, window->cmdBurn->x() - 8);
    EXPECT_FALSE(window->lblStatus2->isVisible()); // the end of an erase is not a burn
    EXPECT_EQ(window->DiscsBurned, 0);
}

TEST_F(BurnWindow, F5LooksAtTheMediumEvenWhenItsStatusDidNotChange)
{
    burner.SetMedium("E", {cv::MediumBlank, "CD-R", 1000, 0, 1000});
    Open(BurnKind::AutoRunDisc);
    Tick();
    EXPECT_TRUE(window->lblStatus->text().startsWith("This disc has 1 MB available"));
    // Another blank disc: the same status, so the poll says nothing new.
    burner.SetMedium("E", {cv::MediumBlank, "DVD-R", 4.7e9, 0, 4.7e9});
    Tick();
    // The old text still stands although the larger disc is in, because both discs report the same
    // blank status.
    EXPECT_TRUE(window->lblStatus->text().startsWith("This disc has 1 MB available"));
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent calls the window directly, so the new text must be there on return, without a
    // clock step or a poll.
    QApplication::sendEvent(window.get(), &f5);
    // QWidget's default key handling would mark the event as ignored; still accepted, it shows
    // that the window used the key itself.
    EXPECT_TRUE(f5.isAccepted());
    EXPECT_EQ(window->lblStatus->text(), "DVD-R is ready to burn!");
    EXPECT_TRUE(window->cmdBurn->isEnabled());
}
