// Pull Raredo Tree Maker as a user meets it: its own process on a virtual X
// display (Xvfb), a fresh home, the main program's hand-off naming a project
// and a Raredo Tree Maker file, and the keyboard (xdotool) taking it through
// Everyone, the folders, the preview and Finish. Then everything it wrote is
// checked from the outside.
#include "FtmFixture.h"
#include "mdlFileFormat.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;
using namespace ftmtest;

using cv::testing::VirtualDisplay;
using cv::testing::WaitFor;

namespace {

// What a folder holds, names and sizes: the program is done with a step when
// this stops changing.
QString FolderState(const QString& folder)
{
    QString state;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        state += f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char('\n');
    return state;
}

// Waits until the folder has held the same files for quietMs (a loaded
// machine takes longer, so no fixed pause is enough), within a step's limit.
void WaitUntilSettled(const QString& folder, int quietMs = 1500)
{
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QString last = FolderState(folder);
    while (quiet.elapsed() < quietMs && total.elapsed() < cv::testing::kStepLimitMs) {
        QThread::msleep(100);
        const QString now = FolderState(folder);
        if (now != last) {
            last = now;
            quiet.restart();
        }
    }
}



} // namespace

TEST(PullFTMProgram, KeysThroughEveryoneFoldersPreviewAndFinish)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/Pull Raredo Tree Maker";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    const QString home = cv::testing::MakeTempDir("blackbox-home");
    const QString data = home + "/.local/share";
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    FtmFileBuilder b;
    Person p;
    p.name = "Ann Lee";
    p.note = Chars(31);
    p.items = {Picture("C:\\Pics\\porch.jpg", "Porch"), Picture("C:\\Pics\\garden.jpg"),
        Embedded("letter.txt", "Dear all")};
    b.people = {p};
    const QString tree = home + "/Documents/lee.ftw";
    QDir().mkpath(home + "/Documents");
    ASSERT_TRUE(b.Write(tree));
    QDir().mkpath(data + "/Corvanta");
    WriteBytes(data + "/Corvanta/Pull Raredo Tree Maker.knvl",
        ("ProjectFolder &{" + project + "}&\r\ntheFile &{" + tree + "}&\r\n").toUtf8());

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);

    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    const QString window
        = xdo({"search", "--sync", "--onlyvisible", "--name", "^Raredo Tree Maker Import$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    // The handed file is analysed by itself.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(data + "/Corvanta/tempImport/1_AUX.DB"); })) << "no analysis";
    WaitUntilSettled(data + "/Corvanta/tempImport");
    xdo({"windowfocus", "--sync", window});
    xdo({"key", "--delay", "400", "alt+n", "alt+n", "alt+n"});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(data + "/Corvanta/tempData.dat"); })) << "no preview";
    WaitUntilSettled(data + "/Corvanta");
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";
    xdo({"key", "alt+f"});
    ASSERT_TRUE(importer.waitForFinished(cv::testing::kStepLimitMs)) << "Finish did not end the program";
    EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();

    const ParsedRecord folders = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    ASSERT_EQ(folders.ObjectBodies.size(), 3) << "the import, Scrapbook and Ann Lee";
    const QString person = project + "/Files/FILES00000003";
    const ParsedRecord items = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(person + "/Items.knvl"));
    ASSERT_EQ(items.ObjectBodies.size(), 4);
    for (const char* name : {"porch.jpg", "garden.jpg"}) {
        EXPECT_TRUE(QFileInfo::exists(person + "/" + name)) << name;
        EXPECT_TRUE(QFileInfo::exists(person + "/THUMBS/" + QString(name) + ".KNVL_LargeThumb.jpg")) << name;
        EXPECT_TRUE(QFileInfo::exists(person + "/THUMBS/" + QString(name) + ".KNVL_SmallThumb.jpg")) << name;
    }
    EXPECT_EQ(ReadBytes(person + "/letter.txt"), "Dear all");
    EXPECT_EQ(ReadBytes(person + "/Note.txt"), (Chars(31) + "\r\n").toUtf8());
    EXPECT_EQ(ReadBytes(project + "/Files/FILES00000001/lee.ftw"), ReadBytes(tree));
    EXPECT_EQ(ReadBytes(project + "/FTM_data.knvl"),
        "FTWFile &{FILES00000001\\lee.ftw}&\r\nScrapbookFolder &{FILES00000002}&\r\n");
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "FTM\r\n");
    EXPECT_FALSE(QFileInfo::exists(data + "/Corvanta/tempImport")) << "the extracted streams are gone";
    EXPECT_FALSE(QFileInfo::exists(data + "/Corvanta/Pull Raredo Tree Maker.knvl")) << "the hand-off is used once";
}
