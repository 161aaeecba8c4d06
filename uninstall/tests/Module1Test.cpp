/*
 * Runs Module1::Main with different command lines against product folders built in the test home,
 * then checks what is left on disk, in the settings store and in the recorded messages. The
 * Uninstall fixture puts a memory store, a FakePrompt and its own projects question in place of
 * the real ones. That question notes the folder it was asked about and copies the test's answer
 * into Module1::ConfirmFlag, the channel the real form uses too. The last test works without the
 * fixture and checks how the product folders are derived from the environment.
 */
#include "Module1.h"
#include "FakePrompt.h"
#include "Module3.h"
#include "ProductFolders.h"
#include "ProjectsQuestion.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "UninstallTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace cv::testing;

namespace {

// Removes one product folder whole, so that a link can take its place.
void ClearProductFoldersOf(const QString& root)
{
    QDir(root).removeRecursively();
}

const QString kExplanation = QStringLiteral("This is run automatically when Corvanta is uninstalled.");

// GoogleTest builds a new fixture object for each test, so asked starts empty and answer starts
// false. The folders, the store, the question and the flags are global, so SetUp and TearDown have
// to put them right.
class Uninstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearProductFolders();
        // Two applications are stored so that a test can tell an emptied store from one that lost
        // only the product's own entry.
        store = std::make_shared<cv::MemorySettingsStore>();
        store->write("Corvanta", "Corvanta", "LastOpenProject", "3");
        store->write("Playdeck", "Preferences", "Volume", "50");
        cv::SetSettingsStore(store);
        // Both flags are globals that outlive a test; a value left by an earlier one would change
        // the messages or the fate of the projects.
        Module1::DebugFlag = false;
        Module1::ConfirmFlag = false;
        // The lambda captures this, so TearDown must take it out again before the fixture object
        // is destroyed.
        cv::uninstall::SetProjectsQuestion([this](const QString& folder) {
            asked << folder;
            Module1::ConfirmFlag = answer;
        });
    }
    void TearDown() override
    {
        cv::uninstall::SetProjectsQuestion({});
        cv::SetSettingsStore(nullptr);
        ClearProductFolders();
    }

    std::shared_ptr<cv::MemorySettingsStore> store;
    QStringList asked;
    bool answer = false;
    cv::FakePrompt prompt;
};

TEST_F(Uninstall, WithoutTheSwitchOnlyExplains)
{
    // "/UNINSTALL" and "/Uninstall" are among the refused lines: the switch counts in lower case
    // only, unlike /debug, which is accepted in any capitals.
    for (const char* line : {"", "/UNINSTALL", "uninstall", "/debug", "-uninstall /Uninstall"}) {
        SCOPED_TRACE(line);
        MakeProductTree();
        // The two listings are joined into one snapshot, so a single comparison after the run
        // covers both product folders.
        const QStringList before = TreeOf(RoamingRoot()) + TreeOf(LocalRoot());
        prompt.Reset();
        EXPECT_EQ(Module1::Main(QString::fromLatin1(line)), 0);
        ASSERT_EQ(prompt.Requests().size(), 1);
        EXPECT_EQ(prompt.Requests().at(0).text, kExplanation);
        EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Information);
        EXPECT_EQ(TreeOf(RoamingRoot()) + TreeOf(LocalRoot()), before);
        EXPECT_EQ(store->applications(), (QStringList {"Corvanta", "Playdeck"}));
    }
}

TEST_F(Uninstall, RemovesSettingsWorkingFoldersAndTheSampleProjectWithoutAsking)
{
    // Projects folders that hold no project of the user's.
    for (const char* sample : {"KVP99999", "kvp99999", ""}) {
        SCOPED_TRACE(sample);
        ClearProductFolders();
        MakeProductTree();
        // MakeProductTree has put the sample in as KVP99999. Taking it out leaves an empty
        // Projects folder, which the first two rounds refill under their own spelling and the last
        // round, with its empty name, leaves empty.
        QDir(RoamingRoot() + "/Projects/KVP99999").removeRecursively();
        if (*sample)
            WriteBytes(RoamingRoot() + "/Projects/" + QLatin1String(sample) + "/project.knvl", "sample");
        // The main program makes this folder in other capitals.
        QDir(LocalRoot() + "/prjFiles").rename(LocalRoot() + "/prjFiles", LocalRoot() + "/PrjFiles");

        EXPECT_EQ(Module1::Main("/uninstall"), 0);
        EXPECT_FALSE(Exists(RoamingRoot())) << TreeOf(RoamingRoot()).join(' ').toStdString();
        EXPECT_FALSE(Exists(LocalRoot())) << TreeOf(LocalRoot()).join(' ').toStdString();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(prompt.Requests().isEmpty());
        EXPECT_TRUE(store->applications().isEmpty());
        // The run has emptied the store; without a new entry the next round's check for an empty
        // store would prove nothing.
        store->write("Corvanta", "Corvanta", "LastOpenProject", "3");
    }
}

TEST_F(Uninstall, AStrayFileInProjectsBringsUpTheQuestionAndOnlyYesDeletes)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // The round answered with No leaves Projects standing, so the Yes round has to start from
        // cleared folders.
        ClearProductFolders();
        asked.clear();
        MakeProductTree();
        // A loose file is no project folder, yet it is the user's own, so it is enough to bring up
        // the question that the sample alone does not.
        WriteBytes(RoamingRoot() + "/Projects/notes.txt", "mine");
        answer = yes;

        Module1::Main("/uninstall");
        // The list must hold exactly this one entry, so the question comes once per run. The path
        // of a product folder ends in "/", which is why "Projects" is appended directly.
        EXPECT_EQ(asked, QStringList {cv::uninstall::GetProductFolder(1).path + "Projects"});
        // The answer concerns only the projects; the local folder goes either way.
        EXPECT_FALSE(Exists(LocalRoot()));
        if (yes) {
            EXPECT_FALSE(Exists(RoamingRoot()));
        } else {
            // The projects and the folder holding them stay; the working
            // folders and the loose files beside them are gone.
            EXPECT_EQ(TreeOf(RoamingRoot()),
                (QStringList {
                    "Projects", "Projects/KVP99999", "Projects/KVP99999/project.knvl", "Projects/notes.txt"}));
        }
        EXPECT_TRUE(prompt.Requests().isEmpty());
    }
}

TEST_F(Uninstall, WithoutAnyoneToAskTheProjectsStay)
{
    cv::uninstall::SetProjectsQuestion({});
    MakeProductTree();
    WriteBytes(RoamingRoot() + "/Projects/KVP00001/project.knvl", "mine");
    // If this old true survived until the projects are dealt with, it would pass for a Yes and
    // KVP00001 would be lost.
    Module1::ConfirmFlag = true; // left from before: cleared before asking
    Module1::Main("/uninstall");
    EXPECT_TRUE(Exists(RoamingRoot() + "/Projects/KVP00001/project.knvl"));
    // Once the projects are kept, the sample stays along with them.
    EXPECT_TRUE(Exists(RoamingRoot() + "/Projects/KVP99999/project.knvl"));
}

TEST_F(Uninstall, LinksAreRemovedAndTheirTargetsStay)
{
    MakeProductTree();
    const QString outside = MakeTempDir("outside");
    WriteBytes(outside + "/folder/keep.jpg", "keep");
    WriteBytes(outside + "/file.jpg", "keep");
    WriteBytes(outside + "/sounds/keep.wav", "keep");
    ASSERT_TRUE(QFile::link(outside + "/folder", LocalRoot() + "/Images/linked folder"));
    ASSERT_TRUE(QFile::link(outside + "/file.jpg", LocalRoot() + "/Images/sub/linked.jpg"));
    // Nothing exists at the target, so QFileInfo::exists() is false for this link. A deletion that
    // relied on it would pass the link over and then fail to remove Images.
    ASSERT_TRUE(QFile::link(outside + "/gone", LocalRoot() + "/Images/broken"));
    ASSERT_TRUE(QFile::link(outside + "/file.jpg", RoamingRoot() + "/loose.jpg"));
    // A working folder that is itself a link.
    QDir(LocalRoot() + "/Sounds").removeRecursively();
    ASSERT_TRUE(QFile::link(outside + "/sounds", LocalRoot() + "/Sounds"));
    // Read-only targets keep their mode: nothing is changed through a link.
    QFile::setPermissions(outside + "/file.jpg", QFile::ReadOwner);

    Module1::Main("/uninstall");
    EXPECT_FALSE(Exists(LocalRoot()));
    EXPECT_FALSE(Exists(RoamingRoot()));
    EXPECT_EQ(TreeOf(outside), (QStringList {"file.jpg", "folder", "folder/keep.jpg", "sounds", "sounds/keep.wav"}));
    // Changing permissions through a link changes the target. Had the run made loose.jpg or
    // linked.jpg writable before removing them, the owner's write bit would now be set on
    // file.jpg.
    EXPECT_EQ(QFile::permissions(outside + "/file.jpg") & QFile::WriteOwner, 0);
}

TEST_F(Uninstall, ProductFoldersThatAreLinksAreRemovedAsLinksNeverEntered)
{
    struct Case {
        const char* name;
        bool roamingLinked;
        bool localLinked;
        bool projectsLinked;
    };
    // The flags say which real folder gives way to a link. With "both linked" the two roots lead
    // to the same documents folder.
    const Case cases[] = {
        {"local folder linked", false, true, false},
        {"data folder linked", true, false, false},
        {"both linked", true, true, false},
        {"projects folder linked", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProductFolders();
        MakeProductTree();
        // What the links point at: a documents folder and a home with the
        // names the product uses.
        const QString documents = MakeTempDir("Documents2");
        WriteBytes(documents + "/letter.doc", "keep");
        WriteBytes(documents + "/Images/scan.jpg", "keep");
        WriteBytes(documents + "/Projects/KVP00001/project.knvl", "keep");
        WriteBytes(documents + "/Temp/draft.txt", "keep");
        const QStringList before = TreeOf(documents);
        if (c.localLinked) {
            // QFile::link does not replace an existing entry, so the real folder has to go first.
            ClearProductFoldersOf(LocalRoot());
            ASSERT_TRUE(QFile::link(documents, LocalRoot()));
        }
        if (c.roamingLinked) {
            ClearProductFoldersOf(RoamingRoot());
            ASSERT_TRUE(QFile::link(documents, RoamingRoot()));
        }
        if (c.projectsLinked) {
            QDir(RoamingRoot() + "/Projects").removeRecursively();
            ASSERT_TRUE(QFile::link(documents + "/Projects", RoamingRoot() + "/Projects"));
        }
        // With Yes ready as the answer, a question asked by mistake would lead to deletion and so
        // show up in the documents tree as well as in asked.
        answer = true;
        Module1::Main("/uninstall");
        EXPECT_EQ(TreeOf(documents), before);
        EXPECT_FALSE(Exists(LocalRoot()));
        EXPECT_FALSE(Exists(RoamingRoot()));
        // Even with only Projects linked, the KVP00001 behind the link does not count as a project
        // found.
        EXPECT_TRUE(asked.isEmpty());
        // Number 1 is the folder under the data home, the one RoamingRoot names. Its link is gone
        // after the run, so it no longer reports as one.
        EXPECT_EQ(cv::uninstall::GetProductFolder(1).isLink, false);
    }
}

TEST_F(Uninstall, NothingOutsideTheProductFoldersIsDeleted)
{
    MakeProductTree();
    // Refusals are told only in debug mode, and the messages are how this test sees them.
    Module1::DebugFlag = true;
    const QString outside = MakeTempDir("outside");
    WriteBytes(outside + "/keep.txt", "keep");
    WriteBytes(outside + "/sub/keep.txt", "keep");
    ASSERT_TRUE(QFile::link(outside, LocalRoot() + "/Images/out"));
    const QString root = cv::uninstall::GetProductFolder(2).path;

    // The paths try different ways out: plainly outside, through the link Images/out, up with
    // "..", and relative. From a root of /s/Corvanta/, "Images/../../x" climbs past Images and
    // Corvanta and ends at /s/x.
    for (const QString& path : QStringList {outside, outside + "/sub", root + "Images/out/sub", root + "Images/../../x",
             root + "Images/out/keep.txt", QString("relative/Images")}) {
        SCOPED_TRACE(path.toStdString());
        prompt.Reset();
        Module1::DeleteFolder(path, false);
        Module1::TryToDeleteOneFile(path + "/keep.txt");
        // The first text announces the DeleteFolder call; its refusal and that of
        // TryToDeleteOneFile follow at 1 and 2.
        ASSERT_GE(prompt.Texts().size(), 3);
        EXPECT_TRUE(prompt.Texts().at(1).startsWith("Problem in DeleteFolder:\n\n"))
            << prompt.Texts().at(1).toStdString();
        EXPECT_TRUE(prompt.Texts().at(2).startsWith("Problem in TryToDeleteOneFile:\n\n"));
    }
    EXPECT_EQ(TreeOf(outside), (QStringList {"keep.txt", "sub", "sub/keep.txt"}));
}

TEST_F(Uninstall, HiddenFilesStayWithTheFoldersAboveThem)
{
    MakeProductTree();
    WriteBytes(LocalRoot() + "/Images/sub/.hidden", "h");
    // Thumbs.db has no leading dot, so a Unix file system does not treat it as hidden; it is
    // expected to be spared by its name.
    WriteBytes(LocalRoot() + "/Templates/Thumbs.db", "t");
    Module1::Main("/uninstall");
    // Only the hidden files and the folders leading to them remain; one.dat and two.dat beside
    // them are gone.
    EXPECT_EQ(TreeOf(LocalRoot()),
        (QStringList {"Images", "Images/sub", "Images/sub/.hidden", "Templates", "Templates/Thumbs.db"}));
    EXPECT_FALSE(Exists(RoamingRoot()));
}

TEST_F(Uninstall, DebugInAnyCapitalsTellsWhatHappens)
{
    // Nothing there: each missing folder costs its two messages.
    for (const char* line : {"/uninstall /debug", "/DEBUG /uninstall", "x/DeBuG/uninstall"}) {
        SCOPED_TRACE(line);
        prompt.Reset();
        Module1::Main(QString::fromLatin1(line));
        const QStringList texts = prompt.Texts();
        const QString jump = cv::uninstall::GetProductFolder(2).path + "JumpStarts";
        ASSERT_GE(texts.size(), 3);
        // JumpStarts is the first folder the run turns to, so its announcement and two problems
        // open the list.
        EXPECT_EQ(texts.at(0), "DeleteFolder " + jump);
        EXPECT_EQ(texts.at(1), "Problem in NoReadOnly:\n\nFile not found\n\n" + jump);
        EXPECT_EQ(texts.at(2), "Problem in DeleteFolder:\n\nPath not found\n\n" + jump);
        EXPECT_EQ(prompt.Requests().at(0).icon, cv::PromptIcon::Information);
        EXPECT_EQ(prompt.Requests().at(1).icon, cv::PromptIcon::None);
    }
    prompt.Reset();
    // The same process has just run with /debug; silence here means the mode does not carry over
    // to a run without it.
    Module1::Main("/uninstall");
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST(UninstallFolders, UnknownPerUserFoldersAreNeverTargets)
{
    // Taken while the environment is still intact, to be tried again below once it no longer
    // yields a folder.
    const QString knownRoot = cv::uninstall::GetProductFolder(1).path;
    ASSERT_TRUE(cv::uninstall::GetProductFolder(1).known);
    ASSERT_TRUE(cv::uninstall::GetProductFolder(2).known);
    struct Case {
        const char* name;
        bool homeUnset;
        const char* home;
        bool xdgUnset;
        const char* xdg;
    };
    // HOME or the XDG variables unset, empty or relative: the data-folder
    // service would answer the program folder.
    for (const Case& c : {Case {"all unset", true, "", true, ""}, Case {"empty", false, "", false, ""},
             Case {"relative", false, "home", false, "share"}, Case {"blank", false, "  ", false, " "}}) {
        SCOPED_TRACE(c.name);
        // The guards end with each round, so every case starts from the test home's own values.
        EnvGuard home("HOME", c.home, c.homeUnset);
        EnvGuard data("XDG_DATA_HOME", c.xdg, c.xdgUnset);
        EnvGuard state("XDG_STATE_HOME", c.xdg, c.xdgUnset);
        EnvGuard config("XDG_CONFIG_HOME", c.xdg, c.xdgUnset);
        EXPECT_FALSE(cv::uninstall::GetProductFolder(1).known);
        EXPECT_FALSE(cv::uninstall::GetProductFolder(2).known);
        EXPECT_FALSE(cv::uninstall::IsInsideProductFolders(cv::ProgramFolder() + "JumpStarts"));
        // This path was inside a product folder a moment ago. It is refused now because the check
        // goes by the current environment, not by a remembered root.
        EXPECT_FALSE(cv::uninstall::IsInsideProductFolders(knownRoot + "JumpStarts"));
        EXPECT_TRUE(cv::uninstall::UserSettingsFolder().isEmpty());
    }
    // Only HOME: the folders below it.
    EnvGuard data("XDG_DATA_HOME", "", true);
    // A relative value counts as unset, so the state folder falls back to .local/state below HOME.
    EnvGuard state("XDG_STATE_HOME", "relative");
    EnvGuard config("XDG_CONFIG_HOME", "", true);
    // The product folder comes with links in its path resolved, hence canonicalPath(); the
    // settings folder on the next line is compared with the home as it is spelled.
    EXPECT_EQ(cv::uninstall::GetProductFolder(2).path, QDir(TestHome()).canonicalPath() + "/.local/state/Corvanta/");
    EXPECT_EQ(cv::uninstall::UserSettingsFolder(), TestHome() + "/.config/Corvanta/");
}

} // namespace
