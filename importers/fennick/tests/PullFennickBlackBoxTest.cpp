// Pull Fennick as a user meets it: its own process on a virtual X display
// (Xvfb), a fresh home, the main program's hand-off naming a project, and
// the keyboard (xdotool) choosing a generated database in the file dialog,
// then Everyone, a folder per person, the preview, Finish and Close. Then
// everything it wrote is checked from the outside.
#include "FennickFixtures.h"
#include "TestEnvironment.h"
#include "ProgramOnDisplay.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

using cv::testing::ReadBytes;
using cv::testing::VirtualDisplay;
using cv::testing::WaitUntilIdle;
using cv::testing::WaitFor;
using cv::testing::WriteBytes;

// Runs the built program from start to exit. Each key press waits for a visible window or an idle
// process, because keys sent too early would be lost or reach the wrong page.
TEST(PullFennickProgram, KeysThroughTheFileDialogEveryonePreviewFinishAndClose)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    // Missing tools skip the test, while a missing program fails it in the check below.
    if (xdotool.isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const QString program = QStringLiteral(CV_BIN_DIR) + "/Pull Fennick";
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    const QString home = cv::testing::MakeTempDir("blackbox-home");
    // The program is started with this fresh home, so its data directory lies below it and no real
    // settings are read or changed.
    const QString data = home + "/.local/share";
    const QString project = home + "/Corvanta Projects/Family";
    QDir().mkpath(project + "/Files");
    const QString media = home + "/Pictures/Family";
    QDir().mkpath(media);
    for (const char* name :
        {"john.jpg", "john.wav", "christening.jpg", "wedding.jpg", "family.jpg", "census.pdf", "church.jpg"})
        WriteBytes(media + '/' + name, QByteArray("bytes of ") + name);
    QDir().mkpath(home + "/Documents");
    const QString database = home + "/Documents/tree.fnkc";
    cv::testing::WriteSampleFnkc(database, media);
    QDir().mkpath(data + "/Corvanta");
    // The hand-off names the project to import into and has to be in place before the program
    // starts. The program removes it, which the last check confirms.
    WriteBytes(data + "/Corvanta/Pull Fennick.knvl", ("ProjectFolder &{" + project + "}&\r\n").toUtf8());

    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    const QProcessEnvironment env = display.Environment(home);

    QProcess importer;
    importer.setProcessEnvironment(env);
    importer.start(program, {});
    ASSERT_TRUE(importer.waitForStarted());
    // Runs xdotool in the same environment as the program, so that both use the virtual display.
    auto xdo = [&](const QStringList& args) { return cv::testing::RunXdotool(env, args); };
    // The database is asked for first.
    const cv::testing::Desktop desk(env, CV_BIN_DIR "/../grabs/pull_fennick");
    const QString title = "Find your Fennick data (an FNK file):";
    const QString dialog = desk.WaitForWindow(title);
    if (dialog.isEmpty()) {
        desk.Grab("root", "no_file_dialog");
        importer.waitForFinished(0); // notices an end that no event loop has seen
    }
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog; shown: " << desk.ShownTitles().toStdString() << "; "
                                   << (importer.state() == QProcess::NotRunning
                                              ? "the program ended with " + std::to_string(importer.exitCode())
                                              : std::string("the program runs"))
                                   << ": " << importer.readAllStandardError().toStdString();
    ASSERT_TRUE(desk.ChooseFile(importer.processId(), dialog, title, database)) << "the dialog stayed";
    const QString window
        = xdo({"search", "--sync", "--onlyvisible", "--name", "^Fennick 4 Import$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty()) << "the window did not come up";
    // The names load; then Everyone, the kinds and folders page as it stands
    // (a folder for each person), and the preview.
    WaitUntilIdle(importer.processId());
    xdo({"windowfocus", "--sync", window});
    // The first alt+n leaves the page with Everyone, the second leaves the kinds and folders page
    // and starts the preview. The delay gives each page time to come up.
    xdo({"key", "--delay", "300", "alt+n", "alt+n"});
    // Without this wait the next check could pass merely because the preview had not got that far.
    WaitUntilIdle(importer.processId());
    EXPECT_FALSE(QFileInfo::exists(project + "/Files/Folders.knvl")) << "a preview writes nothing";
    xdo({"key", "alt+f"});
    // The appearance of reload.txt is taken as the sign that the import has run. The program may
    // still be busy then, so the test waits for it to be idle before it presses Close.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(project + "/reload.txt"); })) << "no import";
    WaitUntilIdle(importer.processId());
    xdo({"key", "alt+c"});
    ASSERT_TRUE(importer.waitForFinished(cv::testing::kStepLimitMs)) << "Close did not end the program";
    EXPECT_EQ(importer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();

    const ParsedRecord folders = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project + "/Files/Folders.knvl"));
    QStringList titles;
    int items = 0;
    for (const QString& body : folders.ObjectBodies) {
        const ParsedRecord folder = mdlFileFormat::ParseRecord(body);
        titles << mdlFileFormat::GetField(folder, "title", "");
        const QString path = project + "/Files/" + mdlFileFormat::GetField(folder, "name", "");
        ASSERT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        const QString list = path + "/Items.knvl";
        // The top folder "Fennick Import" holds no files itself when each person has a folder, so
        // a missing list is not an error.
        if (!QFileInfo::exists(list))
            continue;
        for (const QString& itemBody : mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(list)).ObjectBodies) {
            const ParsedRecord item = mdlFileFormat::ParseRecord(itemBody);
            const QString copy = path + "/" + mdlFileFormat::GetField(item, "filename", "");
            const QString original = mdlFileFormat::GetField(item, "original filename", "");
            EXPECT_TRUE(original.startsWith(media)) << original.toStdString();
            // Compares with the path stored in the item and not with a fixed name, so this also
            // proves that the recorded original exists and is the right one.
            EXPECT_EQ(ReadBytes(copy), ReadBytes(original)) << copy.toStdString();
            ++items;
        }
    }
    // Two in Families, three in John's folder and one each in Places and Sources.
    EXPECT_EQ(items, 7);
    std::sort(titles.begin(), titles.end());
    // No key ticked families, sources or places, so their folders show that the page has them
    // ticked from the start. Sorting first keeps the check independent of the order in the folder
    // list.
    EXPECT_EQ(titles, QStringList({"Families", "Fennick Import", "Places", "Smith, John Jr (\"Jack\")", "Sources"}));
    EXPECT_EQ(ReadBytes(project + "/reload.txt"), "Fennick\r\n");
    EXPECT_FALSE(QFileInfo::exists(data + "/Corvanta/Pull Fennick.knvl")) << "the hand-off is used once";
}
