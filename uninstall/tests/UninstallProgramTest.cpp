// The program as the uninstaller starts it, run from a copy in a folder of
// its own: should it ever fall back to its program folder, only that copy's
// folder is at stake.
#include "IniSettingsStore.h"
#include "TestEnvironment.h"
#include "UninstallTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace cv::testing;

namespace {

// The defaults describe a run that never finished properly: -1 matches no expected exit code, so
// such a run fails the test.
struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

// A program folder holding the copy and what the per-user folders would
// hold, so that a fallback to it would show.
QString ProgramFolderWithDecoys()
{
    const QString dir = MakeTempDir("program");
    const QString program = dir + "/uninstall";
    // The ASSERT macros return without a value and so cannot be used in a function that returns a
    // string; a failed copy is recorded and the test goes on.
    EXPECT_TRUE(QFile::copy(QStringLiteral(CV_BIN_DIR "/uninstall"), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These names match working folders and the sample project that the uninstaller removes from
    // the product folders, so a run that took this folder for one of them would change the tree.
    WriteBytes(dir + "/JumpStarts/one.dat", "1");
    WriteBytes(dir + "/Images/one.dat", "1");
    WriteBytes(dir + "/Projects/KVP99999/project.knvl", "sample");
    WriteBytes(dir + "/install.ini", "ini");
    return dir;
}

ProgramRun Start(const QString& programFolder, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programFolder + "/uninstall", args);
    ProgramRun r;
    // This is false after 60 seconds without an end, and also when the program could not be
    // started. Both cases return the default exit code of -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits for the killed process to be gone before QProcess is destroyed.
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() means nothing, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QProcessEnvironment Unattended()
{
    // Starts from the test process's environment, so the program works on the same test home
    // unless a case changes the variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CV_SMOKE_TEST", "1");
    // Qt's offscreen platform needs no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

TEST(UninstallProgram, WithoutUsablePerUserFoldersNothingIsDeleted)
{
    struct Case {
        // Each case first removes the names in unset and then applies set; a variable in neither
        // list keeps its inherited value, as XDG_CONFIG_HOME does in "relative".
        const char* name;
        QStringList unset;
        QList<std::pair<QString, QString>> set;
    };
    const QStringList xdg {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
    const QList<Case> cases {
        {"all unset", xdg + QStringList {"HOME"}, {}},
        {"empty", {}, {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_CONFIG_HOME", ""}}},
        {"relative", {}, {{"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"}}},
        {"nowhere", xdg, {{"HOME", "/nonexistent-corvanta-home"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = ProgramFolderWithDecoys();
        const QStringList before = TreeOf(dir);
        QProcessEnvironment env = Unattended();
        for (const QString& name : c.unset)
            env.remove(name);
        for (const auto& [name, value] : c.set)
            env.insert(name, value);
        const ProgramRun r = Start(dir, {"/uninstall", "/debug"}, env);
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        // The comparison covers the program copy and install.ini as well as the decoy folders.
        EXPECT_EQ(TreeOf(dir), before);
    }
}

TEST(UninstallProgram, RemovesTheUsersSettingsAndFolders)
{
    ClearProductFolders();
    MakeProductTree();
    const QString settings = cv::IniSettingsStore::DefaultFolder();
    {
        cv::IniSettingsStore store;
        store.write("Corvanta", "Corvanta", "LastOpenProject", "3");
        store.write("Playdeck", "Preferences", "Volume", "50");
        store.write("Pull Brinmoor", "Import", "LastFile", "/home/x/family.bri");
        ASSERT_TRUE(store.writeSecret("Freshen", "Update", "Password", "s3cret"));
    }
    // The folder name ends in "/". The .mask file belongs to no application's settings, yet it has
    // to go too, or the folder could not be removed.
    ASSERT_TRUE(QFile::exists(settings + ".mask"));
    const QString dir = ProgramFolderWithDecoys();
    const QStringList before = TreeOf(dir);

    const ProgramRun r = Start(dir, {"/uninstall"}, Unattended());
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(Exists(settings));
    EXPECT_FALSE(Exists(RoamingRoot()));
    EXPECT_FALSE(Exists(LocalRoot()));
    EXPECT_EQ(TreeOf(dir), before);
}

TEST(UninstallProgram, AnUnattendedRunKeepsTheProjectsAndOnlyExplainsWithoutTheSwitch)
{
    ClearProductFolders();
    MakeProductTree();
    WriteBytes(RoamingRoot() + "/Projects/KVP00001/project.knvl", "mine");
    const QString dir = ProgramFolderWithDecoys();

    // The run without the switch comes first, because the second one removes the folders it is
    // checked against. Unattended, the explanation arrives on standard error instead of in a box.
    ProgramRun r = Start(dir, {}, Unattended());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains("This is run automatically when Corvanta is uninstalled.")) << r.errors.toStdString();
    EXPECT_TRUE(Exists(LocalRoot() + "/Images/one.dat"));

    r = Start(dir, {"/uninstall"}, Unattended());
    EXPECT_EQ(r.exitCode, 0);
    // Nobody can answer the question in this run, so KVP00001 stays and the sample with it, while
    // the working folders and loose files are gone.
    EXPECT_EQ(TreeOf(RoamingRoot()),
        (QStringList {"Projects", "Projects/KVP00001", "Projects/KVP00001/project.knvl", "Projects/KVP99999",
            "Projects/KVP99999/project.knvl"}));
    EXPECT_FALSE(Exists(LocalRoot()));
    // There is no fixture here to clean up, so the kept projects are removed by hand.
    ClearProductFolders();
}

} // namespace
