/*
 * Runs the whole program start, Main(), against a settings store in memory, a scripted prompt and
 * services that record their calls. A test first lays out its conditions (command line, stored
 * settings, a held instance lock, a service told to fail), then calls Main() and checks the
 * returned StartupEnd, the files in the data folders, the stored settings and the order of the
 * service calls. Much of what Main() changes is global, so the fixture resets it around each test,
 * and tests that go through a full start more than once reset it in between as well.
 */
#include "FakePrompt.h"
#include "FakeStartupServices.h"
#include "FreshAccount.h"
#include "HandOffFiles.h"
#include "InstallConfig.h"
#include "InstanceLock.h"
#include "Module3.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"
#include "mdlKNVL.h"
#include "mdlRaredoStartup.h"
#include "mdlSettings.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mdlRaredo;

namespace {

const QString kApp = QStringLiteral("Corvanta");

class Startup : public ::testing::Test {
protected:
    // Replaces the global settings store, the install.ini path and the preferences before a test
    // calls Main(), so that values left by an earlier test can't steer the start. A test stores
    // its own settings after this, since the store is made anew here.
    void SetUp() override
    {
        ResetStartupForTesting();
        store = std::make_shared<cv::MemorySettingsStore>();
        cv::SetSettingsStore(store);
        cv::InstallConfig::SetPathForTesting(QStringLiteral(CV_BIN_DIR "/install.ini"));
        Preferences = PreferencesRecord {};
        // Ends with a slash, while the start is expected to store InstalledPath without one.
        services.programFolder = QStringLiteral(CV_BIN_DIR "/");
        SetCommandLine(QString());
    }
    // Takes the test's store and path out of the global hooks again, so that code run after this
    // test doesn't go on using them.
    void TearDown() override
    {
        ResetStartupForTesting();
        SetCommandLine(QString());
        cv::SetSettingsStore(nullptr);
        cv::InstallConfig::SetPathForTesting(QString());
    }

    QString Data() const { return Module3::GetDataFolder(1); }
    QString Local() const { return Module3::GetDataFolder(2); }
    // Gives an empty optional for a key that was not stored, which is not the same as a stored
    // empty text. The section defaults to the program's name; the projects folder is kept in a
    // section of its own, so tests about it pass the section too.
    std::optional<QString> Stored(const QString& key, const QString& section = kApp)
    {
        return store->read(kApp, section, key);
    }
    void Store(const QString& key, const QString& value, const QString& section = kApp)
    {
        store->write(kApp, section, key, value);
    }
    // Sets the command line and no more; the test still has to call Main(). Joining puts quotes
    // round an argument with a space in it, which is why the expected contents below have them.
    void Start(const QStringList& arguments) { SetCommandLine(cv::JoinCommandLine(arguments)); }

    // Declared first, so it is built before the prompt, the services and the store and destroyed
    // after them.
    FreshAccount account;
    cv::FakePrompt prompt;
    FakeStartupServices services;
    std::shared_ptr<cv::MemorySettingsStore> store;
};

// Holds the instance lock as a running program would.
class RunningInstance {
public:
    // held becomes true only if no other instance was found and this object got the lock. Tests
    // that go on to check a hand-off assert it first: without a held lock Main() would carry out a
    // normal start. The lock lasts as long as the object, so it has to stay in scope while Main()
    // runs.
    RunningInstance() : m_lock(QStringLiteral("Corvanta")) { held = !m_lock.AnotherInstanceRuns() && m_lock.Held(); }
    bool held = false;

private:
    cv::InstanceLock m_lock;
};

// Size, time and inode together show that a file was written again even if its bytes are the same:
// writing in place moves the time, and replacing the file by a new one normally changes the inode.
struct FileState {
    qint64 size;
    qint64 mtimeNs;
    quint64 inode;
    bool operator==(const FileState&) const = default;
};

// Maps each file and folder below root, hidden ones included, to its state. The keys are paths
// with root cut off, so they begin with a slash when root has none at its end. lstat describes a
// link itself and not what it points to.
QMap<QString, FileState> Snapshot(const QString& root)
{
    QMap<QString, FileState> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st { };
        ::lstat(QFile::encodeName(path).constData(), &st);
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns become 2000000005. Two
        // writes within the same second can therefore still be told apart.
        files.insert(path.mid(root.size()),
            {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)});
    }
    return files;
}

// Reads the files below root under their relative paths, so that trees in different places can be
// compared with ==. Folders are not listed, so an empty folder makes no difference to the result.
QMap<QString, QByteArray> TreeBytes(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(root.size()), cv::testing::ReadBytes(path));
    }
    return files;
}

// --- Second start ---------------------------------------------------------------------

struct HandOffCase {
    // Becomes the end of the test's name, where gtest accepts letters and digits but no spaces.
    const char* name;
    QStringList arguments;
    const char* file;
    // Without the line end; the test adds it.
    const char* content;
    bool reachesStepOne; // args.txt holds this start's line
};

class SecondStart : public Startup, public ::testing::WithParamInterface<HandOffCase> { };

// args.txt is filled with another start's line beforehand, so both outcomes can be seen: the plain
// list of files replaces it, and the four import cases leave it as it was.
TEST_P(SecondStart, HandsItsCommandLineOverAndEndsBeforeTheSettings)
{
    const HandOffCase& c = GetParam();
    RunningInstance running;
    ASSERT_TRUE(running.held);
    cv::testing::WriteBytes(Data() + "args.txt", "previous start\r\n");
    Start(c.arguments);

    EXPECT_EQ(Main(), StartupEnd::HandedOff);

    EXPECT_EQ(cv::testing::ReadBytes(Data() + c.file), QByteArray(c.content) + "\r\n");
    // A plain list of files goes to sendTo.dat and, with the same bytes, to sendToBak.dat. The
    // import cases must not leave a sendTo.dat at all.
    if (QByteArrayView(c.file) == "sendTo.dat")
        EXPECT_EQ(cv::testing::ReadBytes(Data() + "sendToBak.dat"), QByteArray(c.content) + "\r\n");
    else
        EXPECT_FALSE(QFileInfo::exists(Data() + "sendTo.dat"));
    EXPECT_EQ(cv::testing::ReadBytes(Data() + "args.txt"),
        c.reachesStepOne ? CommandLine().toUtf8() + "\r\n" : QByteArray("previous start\r\n"));
    // Nothing of the settings, and no window.
    EXPECT_TRUE(store->sections(kApp).isEmpty());
    EXPECT_FALSE(services.Calls().contains("ShowSplash"));
    EXPECT_FALSE(services.Calls().contains("ShowMainWindow"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Data() + "currentpgm.knvl"));
}

// The first word picks the file. /WRF stays in the handed-over line, and a lone .CVImport path
// goes over as it is. FROMBRINMOOR depends on the path behind it: with "My Family.fdb" just the
// path is written to Import.Brinmoor, without keyword or quotes, while with "notes.txt" the whole
// line goes to launchCVImport.dat.
INSTANTIATE_TEST_SUITE_P(Words, SecondStart,
    ::testing::Values(HandOffCase {"files", {"/home/ann/a.jpg", "/home/ann/My Pictures/b.jpg"}, "sendTo.dat",
                          "/home/ann/a.jpg \"/home/ann/My Pictures/b.jpg\"", true},
        HandOffCase {"wrenfield", {"/WRF", "/home/ann/Wren Export"}, "launchWRFImport.dat",
            "/WRF \"/home/ann/Wren Export\"", false},
        HandOffCase {
            "interchange", {"/home/ann/family.CVImport"}, "launchCVImport.dat", "/home/ann/family.CVImport", false},
        HandOffCase {"brinmoorWithoutFamilyFile", {"FROMBRINMOOR", "/home/ann/notes.txt"}, "launchCVImport.dat",
            "FROMBRINMOOR /home/ann/notes.txt", false},
        HandOffCase {"brinmoorFamilyFile", {"FROMBRINMOOR", "/home/Ann/My Family.fdb"}, "Import.Brinmoor",
            "/home/Ann/My Family.fdb", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of blanks counts as no arguments, the same as an empty one. The missing MachineID shows
// that the start ended before it wrote settings.
TEST_F(Startup, SecondStartWithoutArgumentsSaysTheProgramRuns)
{
    RunningInstance running;
    for (const QString& line : {QString(), QStringLiteral("   ")}) {
        // Drops the message of the round before; otherwise the second round would count two.
        prompt.Reset();
        SetCommandLine(line);
        EXPECT_EQ(Main(), StartupEnd::HandedOff);
        ASSERT_EQ(prompt.Requests().size(), 1);
        EXPECT_EQ(prompt.Requests()[0].text, "Corvanta is already running.");
        EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Information);
        EXPECT_FALSE(QFileInfo::exists(Data() + "sendTo.dat"));
        EXPECT_FALSE(Stored("MachineID"));
    }
}

// No lock is held here, so this is a normal start. The import path is written just as in a
// hand-off, but Main() then goes on to the main window instead of ending.
TEST_F(Startup, BrinmoorFamilyFileOnAFirstStartIsKeptAndTheStartGoesOn)
{
    Start({"FROMBRINMOOR", "/Home/Ann/Reed Family.FDB"});
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    EXPECT_EQ(cv::testing::ReadBytes(Data() + "Import.Brinmoor"), "/Home/Ann/Reed Family.FDB\r\n");
    EXPECT_FALSE(QFileInfo::exists(Data() + "launchCVImport.dat"));
    EXPECT_TRUE(services.Calls().contains("ShowMainWindow"));
}

TEST_F(Startup, BrinmoorPathKeepsItsCapitals)
{
    const std::pair<QString, QString> cases[] = {
        {"FROMBRINMOOR \"C:\\Data\\Smith Family.fdb\"", "C:\\Data\\Smith Family.fdb"},
        {"frombrinmoor   /a/Reed.FDB  \r\n", "/a/Reed.FDB"},
        {"FROMBRINMOOR\t\"/x/My \"\"Best\"\" File.fdb\"", "/x/My Best File.fdb"},
    };
    for (const auto& [line, path] : cases)
        EXPECT_EQ(BrinmoorPathFromCommandLine(line), path) << line.toStdString();
}

// --- First and later starts -------------------------------------------------------------

TEST_F(Startup, FirstStartMakesTheFoldersAndTheSampleProjectAndASecondMakesNothing)
{
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);

    EXPECT_TRUE(ProjectsFolderCreated);
    EXPECT_EQ(FirstRunFolders(), QStringList({"prjFiles", "Readers", "Images", "Templates", "Sounds", "JumpStarts"}));
    for (const QString& folder :
        QStringList {Data(), Local(), Data() + "Projects", Data() + "Projects/KVP00000", Data() + "Temp"})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    for (const QString& name : FirstRunFolders())
        EXPECT_TRUE(QFileInfo(Local() + name).isDir()) << name.toStdString();
    // The sample project and the libraries, as the program folder has them.
    const QMap<QString, QByteArray> sample = TreeBytes(QStringLiteral(CV_BIN_DIR "/Sample Project"));
    // Two empty trees would compare equal, so a missing sample folder must fail here and not pass
    // in the next check.
    ASSERT_FALSE(sample.isEmpty());
    EXPECT_EQ(TreeBytes(Data() + "Projects/KVP99999"), sample);
    EXPECT_EQ(TreeBytes(Local() + "Images"), TreeBytes(QStringLiteral(CV_BIN_DIR "/Images")));
    EXPECT_EQ(TreeBytes(Local() + "Sounds"), TreeBytes(QStringLiteral(CV_BIN_DIR "/Sounds")));

    // A missing id turns into an empty text, which fails the pattern below and gives a readable
    // message.
    const QString id = Stored("MachineID").value_or(QString());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(Stored("InstalledPath"), QStringLiteral(CV_BIN_DIR));
    EXPECT_EQ(ProjectState.ProjectsFolder, Data() + "Projects/");
    // -1 means that no project is open. The folder KVP00000, checked above, is made even so.
    EXPECT_EQ(ProjectState.ProjectNumber, -1);
    // An empty command line is still written, as a bare line end.
    EXPECT_EQ(cv::testing::ReadBytes(Data() + "args.txt"), "\r\n");
    EXPECT_TRUE(ClipboardFiles != nullptr);
    // The complete list in its order, so a call that is added, dropped or moved in Main() fails
    // here. Updates are applied before the splash is shown, and the graphics window is hidden
    // after the main window has come up.
    EXPECT_EQ(services.Calls(),
        QStringList({"SetScreenScaleFactor", "MergeReaderInfoFiles", "BuildAutoRunFilesList", "ApplyUpdates",
            "ResetFaceLabelBoxes", "ShowSplash", "SetDeviceVolume 32768", "DeviceVolume", "LoadFontList",
            "ShowMainWindow", "HideGraphicsWindow", "SetupFTMDLL silent"}));
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // Second start: the same files, none of them written again, except the
    // two that every start writes.
    const QByteArray installed = cv::testing::ReadBytes(Data() + "currentpgm.knvl");
    ASSERT_FALSE(installed.isEmpty());
    QMap<QString, FileState> before = Snapshot(account.root);
    // Clears the state in memory, as a new process would begin, but leaves the disk and the
    // settings store alone. That is what makes the next Main() a second start.
    ResetStartupForTesting();
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    QMap<QString, FileState> after = Snapshot(account.root);
    EXPECT_FALSE(ProjectsFolderCreated);
    EXPECT_TRUE(FirstRunFolders().isEmpty());
    // Compares the names of files and folders, so anything added or lost by the second start shows
    // up here.
    EXPECT_EQ(after.keys(), before.keys());
    // Removed after the names were compared, so both files still have to exist in each snapshot;
    // just their changed times are let through.
    for (const char* rewritten : {"/data/Corvanta/args.txt", "/data/Corvanta/currentpgm.knvl"}) {
        before.remove(rewritten);
        after.remove(rewritten);
    }
    // Folder times change when a file inside is replaced; compare files only.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (QFileInfo(account.root + it.key()).isFile()) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(cv::testing::ReadBytes(Data() + "currentpgm.knvl"), installed);
    EXPECT_EQ(Stored("MachineID"), id);
}

// The stored value doesn't have the form of 32 hexadecimal digits that a new id has. It must be
// kept all the same: the start makes an id when there is none and doesn't replace one for its
// form.
TEST_F(Startup, ExistingMachineIdIsKept)
{
    Store("MachineID", "123456789");
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    EXPECT_EQ(Stored("MachineID"), QStringLiteral("123456789"));
}

TEST_F(Startup, MachineIdsAreRandom)
{
    EXPECT_NE(NewMachineId(), NewMachineId());
}

// There are 1440 twips to an inch, so 15 twips per pixel is 96 dpi and 12 is 120 dpi. Only 12 is
// scaled, by 12 / 15 = 0.8. The factor is not worked out for other screens: 10 would give 0.67 and
// 20 would give 1.33, yet both stay at 1.0.
TEST_F(Startup, LargeFontScreenScalesBy0Point8)
{
    const std::pair<int, float> cases[] = {{12, 0.8f}, {15, 1.0f}, {10, 1.0f}, {20, 1.0f}};
    for (const auto& [twips, factor] : cases) {
        ResetStartupForTesting();
        services.twipsPerPixelX = twips;
        EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
        EXPECT_FLOAT_EQ(services.screenScaleFactor, factor) << twips;
    }
    EXPECT_GT(services.debugModeSets, 0);
}

// The setting decides on which side OGG stands: with "1" WAV alone is native and OGG closes the
// convertible list, with "0" OGG is native and gone from the other list. The second start also
// shows that the lists are set afresh and not added to.
TEST_F(Startup, SoundTypesFollowTheRecordingFormat)
{
    Store("Audio Recording Format", "1");
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    EXPECT_EQ(mdlKNVL::NativeSoundTypes, "|WAV|");
    EXPECT_EQ(mdlKNVL::ConvertibleSoundTypes, "|MP3|MP2|MP1|G721|MPC|MP+|WMA|OGG|");

    ResetStartupForTesting();
    Store("Audio Recording Format", "0");
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    EXPECT_EQ(mdlKNVL::NativeSoundTypes, "|WAV|OGG|");
    EXPECT_EQ(mdlKNVL::ConvertibleSoundTypes, "|MP3|MP2|MP1|G721|MPC|MP+|WMA|");
}

TEST_F(Startup, StartupMessagesTraceTheStart)
{
    SetCommandLine("/startupmessages");
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    // Each run-time file the program folder lacks is named in a warning too.
    QStringList trace;
    for (const QString& t : prompt.Texts())
        if (!t.startsWith("Missing file: "))
            trace << t;
    EXPECT_EQ(trace, QStringList({"First line of code!", "Before Main Show!", "After Main Show!"}));
    for (const cv::PromptRequest& r : prompt.Requests()) {
        EXPECT_EQ(r.icon, r.text.startsWith("Missing file: ") ? cv::PromptIcon::Exclamation : cv::PromptIcon::Information);
        // QString treats a null and an empty text as equal, so either passes.
        EXPECT_EQ(r.title, QString());
    }
}

// --- Projects folder ------------------------------------------------------------------------

TEST_F(Startup, MissingProjectsFolderCanBecomeTheDefault)
{
    // Not created on purpose, so that Main() finds a stored path with no folder behind it.
    const QString gone = account.root + "/network/Projects/";
    Store("Projects Folder", gone, "Projects Folder");
    // Has to be queued before Main(), which asks its question in the middle of the run.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);

    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);

    ASSERT_EQ(prompt.Requests().size(), 1);
    const cv::PromptRequest& r = prompt.Requests()[0];
    EXPECT_EQ(r.text,
        "Projects Folder could not be found:\r\n     " + gone + "\r\n\r\nChange to default?\r\n     " + Data()
            + "Projects/");
    EXPECT_EQ(r.title, "Path not found");
    EXPECT_EQ(r.buttons, cv::PromptButtons::YesNo);
    EXPECT_EQ(r.icon, cv::PromptIcon::Exclamation);
    // The default is written back to the settings as well as used, so the next start finds a valid
    // folder and has no need to ask.
    EXPECT_EQ(Stored("Projects Folder", "Projects Folder"), Data() + "Projects/");
    EXPECT_EQ(ProjectState.ProjectsFolder, Data() + "Projects/");
}

// After the No comes a second message with advice, and the start ends before the splash. The
// stored path stays as it was, so a later start tries the same folder again once the network is
// back.
TEST_F(Startup, RefusingTheDefaultProjectsFolderEndsTheStart)
{
    Store("Projects Folder", account.root + "/network/Projects", "Projects Folder");
    prompt.QueueAnswer(cv::PromptAnswer::No);

    EXPECT_EQ(Main(), StartupEnd::Refused);

    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[1].text, "Please check your network connections and try again.");
    EXPECT_EQ(prompt.Requests()[1].icon, cv::PromptIcon::Exclamation);
    EXPECT_FALSE(services.Calls().contains("ShowSplash"));
    EXPECT_FALSE(services.Calls().contains("ShowMainWindow"));
    EXPECT_EQ(Stored("Projects Folder", "Projects Folder"), account.root + "/network/Projects");
}

TEST_F(Startup, StoredProjectsFolderIsUsedWithItsSlash)
{
    const QString mine = account.root + "/my projects";
    // The folder has to exist, or Main() would ask about changing to the default.
    QDir().mkpath(mine);
    Store("Projects Folder", mine, "Projects Folder");
    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);
    EXPECT_EQ(ProjectState.ProjectsFolder, mine + "/");
    // The error-log folder of "no project yet" lies in the chosen folder; the
    // sample project always goes to the data folder's.
    EXPECT_TRUE(QFileInfo(mine + "/KVP00000").isDir());
    EXPECT_TRUE(QFileInfo::exists(Data() + "Projects/KVP99999/project.knvl"));
}

// --- Last project ---------------------------------------------------------------------------

struct LastProjectCase {
    const char* name;
    const char* stored; // nullptr: never stored
    bool openLastProject;
    // What SetProject answers; it has no effect in the cases where the call isn't made.
    bool opens;
    const char* expectedCall; // nullptr: SetProject not called
    // The number expected after the start, -1 when no project is open.
    qint32 projectNumber;
};

class LastProject : public Startup, public ::testing::WithParamInterface<LastProjectCase> { };

// SetProject is called only if the preference is on and the stored text is a number from 0 up, so
// "0" opens a project while "-1", "four" and an empty text don't. If SetProject refuses, the
// number stays at -1 and the main window still comes up without a message.
TEST_P(LastProject, ReopensOnlyAStoredNumberWhenAsked)
{
    const LastProjectCase& c = GetParam();
    // With nullptr the key stays absent, which is a different case from the stored empty text.
    if (c.stored)
        Store("LastOpenProject", c.stored);
    Store("Open Last Project", c.openLastProject ? "TRUE" : "FALSE");
    services.setProjectResult = c.opens;

    EXPECT_EQ(Main(), StartupEnd::MainWindowShown);

    QStringList setProject;
    // The number follows the name in the recorded call, as in "SetProject 4", so calls are picked
    // by how they begin.
    for (const QString& call : services.Calls())
        if (call.startsWith("SetProject"))
            setProject << call;
    EXPECT_EQ(setProject, c.expectedCall ? QStringList {c.expectedCall} : QStringList {});
    EXPECT_EQ(ProjectState.ProjectNumber, c.projectNumber);
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_TRUE(services.Calls().contains("ShowMainWindow"));
}

INSTANTIATE_TEST_SUITE_P(Values, LastProject,
    ::testing::Values(LastProjectCase {"neverStored", nullptr, true, true, nullptr, -1},
        LastProjectCase {"none", "-1", true, true, nullptr, -1},
        LastProjectCase {"opens", "4", true, true, "SetProject 4", 4},
        LastProjectCase {"zeroOpens", "0", true, true, "SetProject 0", 0},
        LastProjectCase {"refused", "4", true, false, "SetProject 4", -1},
        LastProjectCase {"preferenceOff", "4", false, true, nullptr, -1},
        LastProjectCase {"notANumber", "four", true, true, nullptr, -1},
        LastProjectCase {"empty", "", true, true, nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures -----------------------------------------------------------------------------

struct FailureCase {
    // Both the service told to fail and the start of its recorded call.
    const char* service;
    int step;
};

class StepFailure : public Startup, public ::testing::WithParamInterface<FailureCase> { };

// A failing service must end the start with one message that closes with the step number, and the
// same text must be in errorlog.txt. The failing call is itself recorded and has to be the last
// one, which shows that Main() went no further.
TEST_P(StepFailure, IsLoggedWithItsStepAndEndsTheStart)
{
    services.failAt = GetParam().service;
    EXPECT_EQ(Main(), StartupEnd::Failed);

    ASSERT_EQ(prompt.Requests().size(), 1);
    const QString text = prompt.Requests()[0].text;
    EXPECT_TRUE(text.startsWith("An error occurred in Main.")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("LogNumber: " + QString::number(GetParam().step))) << text.toStdString();
    EXPECT_TRUE(QString::fromUtf8(cv::testing::ReadBytes(Data() + "errorlog.txt")).contains(text));
    EXPECT_TRUE(services.Calls().last().startsWith(GetParam().service));
    // Step 22 is the main window's own call, recorded once although it fails. Failures at earlier
    // steps must not reach it.
    EXPECT_EQ(services.Calls().count("ShowMainWindow"), GetParam().step == 22 ? 1 : 0);
    // Must be cleared by a failure as well, even one that comes after the splash was shown.
    EXPECT_FALSE(SplashAtStartUp);
}

// The numbers are those that Main() puts into its message, so renumbering its steps means changing
// them here. The scale factor is set before the first numbered step and is therefore reported as
// 0.
INSTANTIATE_TEST_SUITE_P(Steps, StepFailure,
    ::testing::Values(FailureCase {"SetScreenScaleFactor", 0}, FailureCase {"MergeReaderInfoFiles", 8},
        FailureCase {"BuildAutoRunFilesList", 9}, FailureCase {"ApplyUpdates", 14}, FailureCase {"ShowSplash", 17},
        FailureCase {"ShowMainWindow", 22}));

// A SetProject that fails is not the same as one that refuses: refusing leaves the start running
// with no project, failing ends it before the main window.
TEST_F(Startup, FailureToReopenTheLastProjectIsStepTwentyOne)
{
    Store("LastOpenProject", "7");
    Store("Open Last Project", "TRUE");
    services.failAt = "SetProject";
    EXPECT_EQ(Main(), StartupEnd::Failed);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.endsWith("LogNumber: 21"));
    EXPECT_FALSE(services.Calls().contains("ShowMainWindow"));
}

// The folders come before the first service, hence the empty call list. Just the last message is
// checked, so others may come before it.
TEST_F(Startup, DataFolderThatCannotBeMadeEndsTheStartAtStepZero)
{
    // A file where the data folder's parent should be.
    cv::testing::WriteBytes(account.root + "/data", "not a folder");
    EXPECT_EQ(Main(), StartupEnd::Failed);
    ASSERT_FALSE(prompt.Requests().isEmpty());
    EXPECT_TRUE(prompt.Requests().last().text.endsWith("LogNumber: 0"));
    EXPECT_TRUE(services.Calls().isEmpty());
}

// Handing over to the running program counts as success for the caller, while a refused projects
// folder gives the same code as an error.
TEST_F(Startup, ExitCodes)
{
    EXPECT_EQ(ExitCodeOf(StartupEnd::MainWindowShown), 0);
    EXPECT_EQ(ExitCodeOf(StartupEnd::HandedOff), 0);
    EXPECT_EQ(ExitCodeOf(StartupEnd::Refused), 1);
    EXPECT_EQ(ExitCodeOf(StartupEnd::Failed), 1);
}

} // namespace
