/*
 * Checks the work done behind the splash window: copying folders on a first run, refreshing
 * run-time files at each start, the timing of the window and the sound volume. ConvertFiles copies
 * one tree, FirstRunWork decides from the startup state which trees are due, and
 * CopyChangedRunTimeFiles goes through AutoRunFilesList and looks after the genealogy viewer as
 * well. A temporary program folder plays the installation, while Data() and Local() are the user's
 * folders. The startup state in mdlRaredo is global, so the fixture resets it before and after
 * each test.
 */
#include "SplashWork.h"
#include "AppInfo.h"
#include "FakePrompt.h"
#include "FakeStartupServices.h"
#include "FreshAccount.h"
#include "Module3.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "mdlRaredoAutoRunFiles.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace cv::SplashWork;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

class SplashWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlRaredo::ResetStartupForTesting();
        cv::SetSettingsStore(store);
        program = cv::testing::MakeTempDir("program") + "/";
        // Both folders exist from the start, but not the ones below them; several tests depend on
        // whether prjFiles or Readers is there.
        QDir().mkpath(Local());
        QDir().mkpath(Data());
    }
    void TearDown() override
    {
        mdlRaredo::ResetStartupForTesting();
        // Cleared here so that a list set by one test does not make the next one copy files.
        mdlRaredo::AutoRunFilesList.clear();
        cv::SetSettingsStore(nullptr);
    }
    QString Data() const { return Module3::GetDataFolder(1); }
    QString Local() const { return Module3::GetDataFolder(2); }

    FreshAccount account;
    cv::FakePrompt prompt;
    mdlRaredo::FakeStartupServices services;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    QString program;
};

TEST_F(SplashWorkTest, CopiesAFolderTreeReplacingSameNamesAndKeepingOthers)
{
    WriteBytes(program + "Images/a.png", "new a");
    WriteBytes(program + "Images/Sub/b.png", "b");
    WriteBytes(program + "Images/Sub/Deeper/c.png", "c");
    QDir().mkpath(program + "Images/Empty/Nothing");
    WriteBytes(program + "Images/.hidden", "h");
    WriteBytes(program + "Images/Thumbs.db", "t");
    WriteBytes(Local() + "Images/a.png", "old a");
    WriteBytes(Local() + "Images/keep.txt", "mine");

    QList<std::pair<qint64, qint64>> progress;
    // The third argument is false for an ordinary folder, which is named by the second and goes to
    // Local(). With true the sample project is meant and the name stays empty.
    ConvertFiles(program, "Images", false, [&](qint64 done, qint64 count) { progress << std::pair {done, count}; });

    EXPECT_EQ(ReadBytes(Local() + "Images/a.png"), "new a");
    EXPECT_EQ(ReadBytes(Local() + "Images/keep.txt"), "mine");
    EXPECT_EQ(ReadBytes(Local() + "Images/Sub/b.png"), "b");
    EXPECT_EQ(ReadBytes(Local() + "Images/Sub/Deeper/c.png"), "c");
    // Folders without files, hidden files and Thumbs.db are left out, both from the copy and from
    // the count below.
    EXPECT_FALSE(QFileInfo::exists(Local() + "Images/Empty"));
    EXPECT_FALSE(QFileInfo::exists(Local() + "Images/.hidden"));
    EXPECT_FALSE(QFileInfo::exists(Local() + "Images/Thumbs.db"));
    // The total is known before the first file is done: a.png, Sub/b.png and Sub/Deeper/c.png make
    // three, and the last report is 3 of 3.
    const QList<std::pair<qint64, qint64>> expected = {{1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(SplashWorkTest, SampleProjectAlwaysGoesToTheDataFoldersProjects)
{
    // The user's own projects folder points somewhere else and must be ignored; the check at the
    // end shows that it was not even created.
    ProjectState.ProjectsFolder = account.root + "/elsewhere/";
    WriteBytes(program + "Sample Project/project.knvl", "p");
    WriteBytes(program + "Sample Project/Files/FILES00000001/x.jpg", "x");
    ConvertFiles(program, QString(), true, nullptr);
    EXPECT_EQ(ReadBytes(Data() + "Projects/KVP99999/project.knvl"), "p");
    EXPECT_EQ(ReadBytes(Data() + "Projects/KVP99999/Files/FILES00000001/x.jpg"), "x");
    EXPECT_FALSE(QFileInfo::exists(account.root + "/elsewhere"));
}

TEST_F(SplashWorkTest, MissingSourceCopiesNothing)
{
    // Passing no progress function is allowed, here and in FirstRunWork.
    ConvertFiles(program, "Templates", false, nullptr);
    ConvertFiles(program, QString(), true, nullptr);
    EXPECT_FALSE(QFileInfo::exists(Local() + "Templates"));
    EXPECT_FALSE(QFileInfo::exists(Data() + "Projects/KVP99999"));
    // A missing source is a normal case and not an error, so nothing is logged either.
    EXPECT_FALSE(QFileInfo::exists(Data() + "errorlog.txt"));
}

TEST_F(SplashWorkTest, FailedCopyEndsThatFolderSilentlyAndKeepsWhatWasCopied)
{
    WriteBytes(program + "Images/a.png", "a");
    WriteBytes(program + "Images/Sub/b.png", "b");
    // A file with the name of the folder to be made lets the copy fail after a.png, which comes
    // first.
    WriteBytes(Local() + "Images/Sub", "a file where a folder belongs");

    ConvertFiles(program, "Images", false, nullptr);

    EXPECT_EQ(ReadBytes(Local() + "Images/a.png"), "a");
    EXPECT_TRUE(prompt.Requests().isEmpty());
    const QString log = QString::fromUtf8(ReadBytes(Data() + "errorlog.txt"));
    EXPECT_TRUE(log.contains("An error occurred in ConvertFiles.")) << log.toStdString();
    // The log entry names the folder being copied on a line of its own, since no message tells the
    // user about it.
    EXPECT_TRUE(log.contains("\r\n\r\nImages\r\n")) << log.toStdString();
}

TEST_F(SplashWorkTest, FirstRunWorkCopiesOnlyWhatThisStartCreated)
{
    WriteBytes(program + "Sample Project/project.knvl", "p");
    WriteBytes(program + "Images/a.png", "a");
    WriteBytes(program + "Sounds/Chimes/c.wav", "c");
    // The two lines play a start that found the projects folder in place and had to create only
    // Sounds. Images is missing in the target too, but is not in the list and so is not copied.
    mdlRaredo::ProjectsFolderCreated = false;
    mdlRaredo::FirstRunFolders() = {"Sounds"};

    FirstRunWork(program, nullptr);

    EXPECT_FALSE(QFileInfo::exists(Data() + "Projects/KVP99999"));
    EXPECT_FALSE(QFileInfo::exists(Local() + "Images"));
    EXPECT_EQ(ReadBytes(Local() + "Sounds/Chimes/c.wav"), "c");
}

TEST_F(SplashWorkTest, RunTimeFilesAreCopiedWhenMissingOrChanged)
{
    WriteBytes(program + "one.dll", "one");
    WriteBytes(program + "two.dll", "new two");
    WriteBytes(Local() + "prjFiles/two.dll", "old two");
    {
        // The block closes the file before the copy starts. The time can only be set on an open
        // file, and it is put one hour back because "old two" and "new two" have the same size.
        QFile old(Local() + "prjFiles/two.dll");
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    WriteBytes(program + "PrjFiles/lib/libx.so.1", "library");
    // The mark ~!~ stands before, between and after the names. The five entries are a new file, a
    // changed one, one that is nowhere, one that points out of the folder, and one in a subfolder
    // that is found below PrjFiles.
    mdlRaredo::AutoRunFilesList = "~!~one.dll~!~two.dll~!~missing.dll~!~../escape.dll~!~lib/libx.so.1~!~";

    CopyChangedRunTimeFiles(program);

    EXPECT_EQ(ReadBytes(Local() + "prjFiles/one.dll"), "one");
    // Same size, other time: replaced all the same.
    EXPECT_EQ(ReadBytes(Local() + "prjFiles/two.dll"), "new two");
    EXPECT_EQ(ReadBytes(Local() + "prjFiles/lib/libx.so.1"), "library");
    // The copy takes over the time of its source. Later starts compare these times to tell whether
    // a file has changed.
    EXPECT_EQ(QFileInfo(Local() + "prjFiles/one.dll").lastModified(), QFileInfo(program + "one.dll").lastModified());
    EXPECT_FALSE(QFileInfo::exists(Local() + "prjFiles/missing.dll"));
    // The ".." entry must leave nothing beside prjFiles.
    EXPECT_FALSE(QFileInfo::exists(Local() + "escape.dll"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(SplashWorkTest, AChangedPlayerReplacesThePerUserCopyAtStart)
{
    // Read, write and run for the owner, read and run for the rest. The player has to be
    // executable, and the checks below expect its copy to be so too.
    const QFile::Permissions program755 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    WriteBytes(program + "Playdeck", "player 1");
    QFile::setPermissions(program + "Playdeck", program755);
    mdlRaredo::AutoRunFilesList = "~!~Playdeck~!~";
    // Made by hand, because CopyChangedRunTimeFiles reports an error when this folder is missing.
    QDir().mkpath(Local() + "prjFiles");
    CopyChangedRunTimeFiles(program);
    ASSERT_EQ(ReadBytes(Local() + "prjFiles/Playdeck"), "player 1");
    EXPECT_TRUE(QFileInfo(Local() + "prjFiles/Playdeck").isExecutable());

    // Unchanged: the copy is left as it is.
    const QDateTime copied = QFileInfo(Local() + "prjFiles/Playdeck").lastModified();
    CopyChangedRunTimeFiles(program);
    EXPECT_EQ(QFileInfo(Local() + "prjFiles/Playdeck").lastModified(), copied);

    // An update brings a new player of the same size: the next start copies it.
    WriteBytes(program + "Playdeck", "player 2");
    QFile::setPermissions(program + "Playdeck", program755);
    QFile touched(program + "Playdeck");
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // "player 2" is as long as "player 1", so only the time can show the change. It is set 60
    // seconds ahead, since two quick writes could otherwise end up with the same time.
    ASSERT_TRUE(touched.setFileTime(copied.addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    CopyChangedRunTimeFiles(program);
    EXPECT_EQ(ReadBytes(Local() + "prjFiles/Playdeck"), "player 2");
    EXPECT_TRUE(QFileInfo(Local() + "prjFiles/Playdeck").isExecutable());

    // An update installed a newer player straight into the per-user folder:
    // the program folder's older disc copy does not take its place again.
    WriteBytes(Local() + "prjFiles/Playdeck", "player 3, from an update");
    QFile updated(Local() + "prjFiles/Playdeck");
    ASSERT_TRUE(updated.open(QIODevice::ReadWrite));
    // Now the user's copy is 60 seconds newer than the program's (120 against 60). The sizes
    // differ as well, but the newer copy wins and stays.
    ASSERT_TRUE(updated.setFileTime(copied.addSecs(120), QFileDevice::FileModificationTime));
    updated.close();
    CopyChangedRunTimeFiles(program);
    EXPECT_EQ(ReadBytes(Local() + "prjFiles/Playdeck"), "player 3, from an update");
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(SplashWorkTest, TheInstalledGenealogyViewerIsKeptInTheReadersFolder)
{
    WriteBytes(program + "StirpexLite", "viewer 2");
    QFile::setPermissions(program + "StirpexLite", QFile::permissions(program + "StirpexLite") | QFile::ExeOwner);
    // An empty list: the viewer is handled without being named in it.
    mdlRaredo::AutoRunFilesList = "~!~";
    CopyChangedRunTimeFiles(program);
    EXPECT_FALSE(QFileInfo::exists(Local() + "Readers")); // no Readers folder, nothing made

    // An older copy of the same size: written within the same millisecond
    // as the installed one it would count as that one, so its time is set.
    WriteBytes(Local() + "Readers/StirpexLite", "viewer 1");
    QFile older(Local() + "Readers/StirpexLite");
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    ASSERT_TRUE(older.setFileTime(QFileInfo(program + "StirpexLite").lastModified().addSecs(-60),
        QFileDevice::FileModificationTime));
    older.close();
    CopyChangedRunTimeFiles(program);
    EXPECT_EQ(ReadBytes(Local() + "Readers/StirpexLite"), "viewer 2");
    EXPECT_TRUE(QFileInfo(Local() + "Readers/StirpexLite").isExecutable());
}

// The build leaves the disc's stripped copies of the player and the viewer
// in the program folder's "PrjFiles" and "Readers" folders: those, not the
// programs beside them, are what a disc gets.
TEST_F(SplashWorkTest, TheDiscCopiesOfThePlayerAndTheViewerAreTaken)
{
    for (const char* name : {"Playdeck", "StirpexLite", "PrjFiles/Playdeck", "Readers/StirpexLite"}) {
        // Each file contains its own path, so the checks below can tell which of the two
        // candidates was copied.
        WriteBytes(program + name, QByteArray("program ") + name);
        QFile::setPermissions(program + name, QFile::permissions(program + name) | QFile::ExeOwner);
    }
    mdlRaredo::AutoRunFilesList = "~!~Playdeck~!~";
    QDir().mkpath(Local() + "prjFiles");
    // The viewer is only refreshed where a Readers folder exists, so it has to be there first.
    QDir().mkpath(Local() + "Readers");
    CopyChangedRunTimeFiles(program);
    EXPECT_EQ(ReadBytes(Local() + "prjFiles/Playdeck"), "program PrjFiles/Playdeck");
    EXPECT_EQ(ReadBytes(Local() + "Readers/StirpexLite"), "program Readers/StirpexLite");
    EXPECT_TRUE(QFileInfo(Local() + "Readers/StirpexLite").isExecutable());
}

TEST_F(SplashWorkTest, RunTimeFileThatCannotBeCopiedIsShown)
{
    WriteBytes(program + "one.dll", "one");
    mdlRaredo::AutoRunFilesList = "~!~one.dll~!~";
    // No prjFiles folder to copy into.
    CopyChangedRunTimeFiles(program);
    // Unlike a failed folder copy, which only goes to the log, this failure is shown to the user.
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("An error occurred in Timer1."));
    // The message ends with the file and the folder it was meant for, which tells what was being
    // copied.
    EXPECT_TRUE(prompt.Requests()[0].text.endsWith("one.dll\r\n" + Local()));
}

TEST_F(SplashWorkTest, DeveloperWordOnlyAsTheWholeCommandLine)
{
    // Each row holds the command line, the expected ShowMs and the expected TickMs. Other case or
    // a further word after it gives the ordinary 4000 and 250.
    const std::tuple<QString, int, int> cases[]
        = {{"OpenUpWide", 100, 1000}, {"openupwide", 4000, 250}, {"OpenUpWide x", 4000, 250}, {"", 4000, 250}};
    for (const auto& [line, show, tick] : cases) {
        EXPECT_EQ(ShowMs(line), show) << line.toStdString();
        EXPECT_EQ(TickMs(line), tick) << line.toStdString();
    }
}

TEST_F(SplashWorkTest, ClosingTimeHoldsAcrossTheTickCounterWrapping)
{
    // The arguments are the start, the present counter and the time to wait. 4999 - 1000 is 3999,
    // one too few; 5000 - 1000 is exactly 4000 and counts as reached.
    EXPECT_FALSE(ClosingTimeReached(1000, 4999, 4000));
    EXPECT_TRUE(ClosingTimeReached(1000, 5000, 4000));
    // A signed counter can begin below zero: 3900 - (-100) is 4000, so the difference decides and
    // not the size of the two values.
    EXPECT_TRUE(ClosingTimeReached(-100, 3900, 4000));
}

TEST_F(SplashWorkTest, VersionCaption)
{
    EXPECT_EQ(VersionCaption(), QString("VERSION %1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision()));
}

TEST_F(SplashWorkTest, VolumeComesFromTheLastOneSet)
{
    // Nothing stored gives 32768, and 99999 is cut down to 65535. A stored "0" is a real value and
    // must not be taken for a missing one.
    const std::pair<const char*, qint32> cases[] = {{nullptr, 32768}, {"1000", 1000}, {"0", 0}, {"99999", 65535}};
    for (const auto& [stored, volume] : cases) {
        // Clears the value of the previous row, without which the row with nullptr would not start
        // from an empty store.
        store->removeKey("Corvanta", "Corvanta", "LastVolumeSet");
        if (stored)
            store->write("Corvanta", "Corvanta", "LastVolumeSet", stored);
        // -1 is none of the expected volumes, so the check of CurrentVolume passes only if the two
        // calls below really set it.
        mdlRaredo::CurrentVolume = -1;
        SetVolumeFromSettings();
        ReadVolumeBack();
        EXPECT_EQ(services.deviceVolume, volume);
        EXPECT_EQ(mdlRaredo::CurrentVolume, volume);
    }
}

TEST_F(SplashWorkTest, VolumeThatCannotBeReadBackKeepsTheProgramsVolume)
{
    // Makes the fake fail at the call of this name. The 1234 set next must survive, since a failed
    // reading gives no volume to put in its place.
    services.failAt = "DeviceVolume";
    mdlRaredo::CurrentVolume = 1234;
    ReadVolumeBack();
    EXPECT_EQ(mdlRaredo::CurrentVolume, 1234);
}

} // namespace
