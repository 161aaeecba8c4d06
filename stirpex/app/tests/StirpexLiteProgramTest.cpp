// StirpexLite as a user meets it: its own process on a virtual X display
// (Xvfb) and a fresh home, started on a Raredo Tree Maker file that was cut
// in half. It says the file is damaged and shows what could be read of it.
#include "FtmFileWriter.h"
#include "ProgramOnDisplay.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using cv::testing::WaitFor;

TEST(StirpexLiteProgram, ADamagedRaredoTreeMakerFileIsNamedAndShown)
{
    const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"});
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString program = QStringLiteral(CV_BIN_DIR "/StirpexLite");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    const QString home = cv::testing::MakeTempDir("blackbox-home");
    QDir().mkpath(home + "/Documents");
    const QString file = home + "/Documents/smith.ftw";
    ftmtest::FtmFileBuilder family;
    family.people = {ftmtest::Named("Ann Smith"), ftmtest::Named("Bob Smith")};
    ASSERT_TRUE(family.Write(file));
    cv::testing::WriteBytes(file, ftmtest::CutInHalf(cv::testing::ReadBytes(file)));

    cv::testing::ProgramOnDisplay viewer(home, CV_BIN_DIR "/../grabs/stirpexlite");
    ASSERT_FALSE(viewer.DisplayName().isEmpty()) << "Xvfb did not start";
    ASSERT_TRUE(viewer.Start(program, {file}));
    const cv::testing::Desktop desk = viewer.Desk();
    // A fresh account's first start asks and helps first; the file's title
    // comes once it is read and shown, and its message after that.
    const QString mainTitle = "Brackwater Stirpex Lite 1.09 - " + file;
    ASSERT_TRUE(WaitFor([&] {
        viewer.Settle();
        for (const QString& w : desk.Windows("Quick Help"))
            desk.Keys(w, {"Escape"});
        for (const QString& w : desk.Windows("Brackwater Stirpex Lite - Updates and News"))
            desk.Keys(w, {"alt+n"});
        if (!desk.Windows(mainTitle).isEmpty())
            return true;
        for (const QString& w : desk.Windows("Brackwater Stirpex Lite")) // the default viewer question
            desk.Keys(w, {"Escape"});
        return false;
    })) << "the file was never shown; shown: "
        << desk.ShownTitles().toStdString();
    const QString box = desk.WaitForWindow("Stirpex Lite"); // the program's own boxes
    if (box.isEmpty())
        desk.Grab("root", "no_message");
    ASSERT_FALSE(box.isEmpty()) << "no message; shown: " << desk.ShownTitles().toStdString();
    viewer.Settle();
    EXPECT_FALSE(desk.Grab(box, "damaged_ftw_message").isNull());
    desk.Keys(box, {"Return"});
    EXPECT_TRUE(desk.WindowGone(box, "Stirpex Lite"));
    const QString main = desk.WaitForWindow(mainTitle);
    ASSERT_FALSE(main.isEmpty()) << "the file did not stay open";
    viewer.Settle();
    desk.Grab(main, "damaged_ftw_shown");
    desk.Keys(main, {"alt+f", "x"}); // File > Exit
    ASSERT_TRUE(viewer.WaitForEnd()) << "File > Exit did not end the program";
    viewer.ExpectCleanExit();
}
