// Pull PAF and Pull Lindmark as a user meets them: their own process on a
// virtual X display (Xvfb), a fresh home, the main program's hand-off naming
// a project, and the keyboard (xdotool) choosing a writer-made database in
// the file dialog, then Multimedia files, Everyone, a folder per person, the
// preview, Finish and Close. Then everything they wrote is checked from the
// outside.
#include "JqPafFixtures.h"
#include "TestEnvironment.h"
#include "ProgramOnDisplay.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

using namespace jqpaftest;
using cv::testing::ReadBytes;
using cv::testing::VirtualDisplay;
using cv::testing::WaitUntilIdle;
using cv::testing::WaitFor;
using cv::testing::WriteBytes;

namespace {

struct Program {
    const char* file;
    const char* window;
    const char* dialog;
    int version;
    const char* database;
    QByteArray reload;
};

class PullJqPafProgram : public ::testing::TestWithParam<Program> { };

} // namespace

INSTANTIATE_TEST_SUITE_P(Both, PullJqPafProgram,
    ::testing::Values(Program {"Pull PAF", "^PAF Import$", "Find the PAF File", 5, "lee.paf", "PAF\r\n"},
        Program {"Pull Lindmark", "^Lindmark Import$", "Find the Lindmark File", 3000, "lee.jq", "JQ\r\n"}),
    [](const auto& info) { return info.param.version == 5 ? std::string("Paf") : std::string("Lindmark"); });

TEST_P(PullJqPafProgram, KeysThroughTheFileDialogEveryonePreviewFinishAndClose)
{
    const Program& p = GetParam();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/" + p.file;
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    // A fresh home: the media, the database naming them, a project and the
    // hand-off.
    const QString home = cv::testing::MakeTempDir("blackbox-home");
    const QString data = home + "/.local/share";
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    const QString media = home + "/Pictures/Family";
    auto file = [&](const QString& name, const QByteArray& bytes) {
        WriteFile(media + "/" + name, bytes);
        return (media + "/" + name).toUtf8();
    };
    Writer w(p.version);
    w.people = {Named("Ann", "Lee"), Named("Bob", "Lee"), Named("Cy", "Lee")};
    w.people[0].media = {{file("porch.jpg", "PORCH"), "Porch", "", 'P'}, {file("voice.wav", "VOICE"), "", "", 'S'}};
    w.people[2].media = {{file("school.jpg", "SCHOOL"), "School", "The old school", 'P'}};
    w.Build();
    const QString database = home + "/Documents/" + p.database;
    QDir().mkpath(home + "/Documents");
    ASSERT_TRUE(w.Write(database));
    QDir().mkpath(data + "/Corvanta");
    WriteBytes(data + "/Corvanta/" + p.file + ".knvl", ("ProjectFolder &{" + project + "}&\r\n").toUtf8());

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);

    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    const QString window = xdo({"search", "--sync", "--onlyvisible", "--name", p.window}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    WaitUntilIdle(importer.processId());
    xdo({"windowfocus", "--sync", window});
    // Browse has the keyboard on the first page.
    xdo({"key", "space"});
    const cv::testing::Desktop desk(env, CV_BIN_DIR "/../grabs/pull_jqpaf");
    const QString dialog = desk.WaitForWindow(p.dialog);
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog";
    ASSERT_TRUE(desk.ChooseFile(importer.processId(), dialog, p.dialog, database)) << "the dialog stayed";
    // The names load; then Multimedia files, Everyone, the kinds and folders
    // page as it stands, and the preview.
    WaitUntilIdle(importer.processId());
    xdo({"windowfocus", "--sync", window});
    xdo({"key", "--delay", "300", "Down", "space", "alt+n", "space", "alt+n", "alt+n"});
    WaitUntilIdle(importer.processId());
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";
    xdo({"key", "alt+f"});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "/reload.txt"); })) << "no import";
    WaitUntilIdle(importer.processId());
    xdo({"key", "alt+c"});
    ASSERT_TRUE(importer.waitForFinished(cv::testing::kStepLimitMs)) << "Close did not end the program";
    EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();

    // The import folder and one folder for each person with media; every
    // recorded file is there, byte for byte.
    const ParsedRecord folders = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    ASSERT_EQ(folders.ObjectBodies.size(), 3);
    QStringList titles;
    int items = 0;
    for (const QString& body : folders.ObjectBodies) {
        const ParsedRecord folder = mdlFileFormat::ParseRecord(body);
        titles << mdlFileFormat::GetField(folder, "title", "");
        const QString path = project + "/Files/" + mdlFileFormat::GetField(folder, "name", "");
        ASSERT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        const QString list = path + "/Items.knvl";
        if (!QFileInfo::exists(list))
            continue;
        for (const QString& itemBody : mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(list)).ObjectBodies) {
            const ParsedRecord item = mdlFileFormat::ParseRecord(itemBody);
            const QString copy = path + "/" + mdlFileFormat::GetField(item, "filename", "");
            const QString original = mdlFileFormat::GetField(item, "original filename", "");
            EXPECT_TRUE(original.startsWith(media)) << original.toStdString();
            EXPECT_EQ(ReadBytes(copy), ReadBytes(original)) << copy.toStdString();
            ++items;
        }
    }
    EXPECT_EQ(items, 3);
    // People come in the order of the database's name index.
    std::sort(titles.begin() + 1, titles.end());
    EXPECT_EQ(titles, QStringList({p.version == 5 ? "PAF Import" : "Lindmark Import", "Lee, Ann", "Lee, Cy"}));
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), p.reload);
    EXPECT_FALSE(QFileInfo::exists(data + "/Corvanta/" + p.file + ".knvl")) << "the hand-off is used once";
}
