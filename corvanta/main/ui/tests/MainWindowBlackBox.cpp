// Corvanta as a user meets it on a fresh account: its own process on a
// virtual X display (Xvfb), driven by pointer and keys (xdotool). The tip of
// the day is answered, a new project is made, the organizer shows its empty
// placard, and a first menu is designed (a blank page rather than a jump
// start, 500 x 400, one text) and saved; then the program is left through
// File > Exit. What it wrote is checked from the outside.
#include "ProgramOnDisplay.h"
#include "TestEnvironment.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using cv::testing::WaitFor;

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Corvanta");

} // namespace

TEST(MainWindowBlackBox, NewProjectBuildAndAFirstMenuOnAFreshHome)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(QFileInfo(kProgram).isExecutable());

    const QString home = cv::testing::MakeTempDir("blackbox-main");
    cv::testing::ProgramOnDisplay corvanta(home, QStringLiteral(CV_GRAB_DIR "/blackbox_main"));
    // No update check on this run: it would ask the network.
    corvanta.WriteIni(".config/Corvanta/Corvanta.ini", "Corvanta/Auto Update How Often", 0);
    ASSERT_FALSE(corvanta.DisplayName().isEmpty()) << "Xvfb did not start";
    const cv::testing::Desktop desk = corvanta.Desk();
    ASSERT_TRUE(corvanta.Start(kProgram, {}));

    // Each window is answered once the program waits for the user.
    const auto settle = [&] { corvanta.Settle(); };
    const QString tip = desk.WaitForWindow("Tip of the Day");
    ASSERT_FALSE(tip.isEmpty()) << "no tip of the day";
    settle();
    desk.Keys(tip, {"Return"});
    ASSERT_TRUE(desk.Gone("Tip of the Day"));
    const QString main = desk.WaitForWindow("Corvanta");
    ASSERT_FALSE(main.isEmpty());
    const QSize mainSize = desk.Size(main);
    ASSERT_EQ(mainSize.width(), 900);
    const int menuBar = mainSize.height() - 560;

    // File > New Project (Ctrl+N): a title, then OK.
    desk.Keys(main, {"ctrl+n"});
    const QString details = desk.WaitForWindow("New Project");
    ASSERT_FALSE(details.isEmpty()) << "no project details dialog";
    settle();
    desk.Focus(details);
    desk.Type("Family Trip");
    desk.Grab(details, "new_project");
    desk.Click(details, 295, 304);
    const QString projects = home + "/.local/share/Corvanta/Projects/";
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(projects + "KVP00001/project.knvl"); }))
        << "no project made";
    ASSERT_TRUE(desk.Gone("New Project"));
    settle();

    // Build Project opens the organizer on the new, empty project.
    desk.Click(main, 150, menuBar + 196);
    const QString organizer = desk.WaitForWindow("Project Builder -- Family Trip");
    ASSERT_FALSE(organizer.isEmpty()) << "the organizer did not open";
    settle();
    const QSize organizerSize = desk.Size(organizer);
    const QImage builder = desk.Grab(organizer, "organizer");
    EXPECT_FALSE(builder.isNull());
    desk.Click(organizer, organizerSize.width() - 98, organizerSize.height() - 16);
    ASSERT_TRUE(desk.Gone("Project Builder -- Family Trip")) << "Close Project Builder did not close it";
    settle();

    // Design Menu: start blank, keep the presentation size, add a text, save.
    desk.Click(main, 150, menuBar + 266);
    const QString start = desk.WaitForWindow("Getting Started");
    ASSERT_FALSE(start.isEmpty()) << "no getting-started dialog";
    settle();
    desk.Grab(start, "getting_started");
    // The jump-start templates are offered first; the blank page is the
    // second choice.
    desk.Click(start, 52, 105);
    settle();
    desk.Keys(start, {"alt+o"});
    const QString size = desk.WaitForWindow("Image Size");
    ASSERT_FALSE(size.isEmpty()) << "no image size dialog";
    settle();
    desk.Grab(size, "image_size");
    desk.Keys(size, {"alt+o"});
    const QString designer = desk.WaitForWindow("Presentation Menu");
    ASSERT_FALSE(designer.isEmpty()) << "the designer did not open";
    settle();
    desk.Click(designer, 45, 362);
    settle();
    desk.Grab(designer, "designer_text");
    desk.Click(designer, 40, 50); // the Save tool
    const QString page = projects + "KVP00001/FrontPg/";
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(page + "Image.knvl") && QFileInfo::exists(page + "FrontPage.jpg");
    })) << "Save wrote no page";

    // File > Exit with nothing unsaved ends the program at once, the
    // designer closed first.
    desk.Keys(main, {"alt+f", "x"});
    ASSERT_TRUE(corvanta.WaitForEnd(60000)) << "File > Exit did not end the program";
    corvanta.ExpectCleanExit();

    const QString text = QString::fromUtf8(cv::testing::ReadBytes(page + "Image.knvl"));
    EXPECT_TRUE(text.startsWith("!~{Form")) << text.toStdString();
    EXPECT_TRUE(text.contains("!~{Text Object")) << text.toStdString();
    EXPECT_TRUE(text.contains("(enter text below)")) << text.toStdString();
    const QImage saved(page + "FrontPage.jpg");
    EXPECT_EQ(saved.size(), QSize(500, 400));
}
