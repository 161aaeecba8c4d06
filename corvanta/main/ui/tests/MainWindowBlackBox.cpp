// Corvanta as a user meets it on a fresh account: its own process on a
// virtual X display (Xvfb), driven by pointer and keys (xdotool). The tip of
// the day is answered, a new project is made, the organizer shows its empty
// placard, Import starts the folder importer, and a first menu is designed
// (a blank page rather than a jump start, 500 x 400, one text) and saved;
// then the program is left through File > Exit. What it wrote is checked
// from the outside.
#include "CorvantaUser.h"
#include "TestEnvironment.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using cv::testing::WaitFor;

TEST(MainWindowBlackBox, NewProjectBuildAndAFirstMenuOnAFreshHome)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool", "import"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(QFileInfo(cv::testing::kCorvanta).isExecutable());

    const QString home = cv::testing::MakeTempDir("blackbox-main");
    cv::testing::ProgramOnDisplay corvanta(home, QStringLiteral(CV_GRAB_DIR "/blackbox_main"));
    ASSERT_FALSE(corvanta.DisplayName().isEmpty()) << "Xvfb did not start";
    const cv::testing::Desktop desk = corvanta.Desk();
    ASSERT_TRUE(cv::testing::StartCorvanta(corvanta));

    // Each window is answered once the program waits for the user.
    const auto settle = [&] { corvanta.Settle(); };
    const cv::testing::CorvantaUser user(desk, home, settle);
    QString main;
    int menuBar = 0;
    ASSERT_NO_FATAL_FAILURE(user.AnswerTheTip(main, menuBar));
    ASSERT_NO_FATAL_FAILURE(user.NewProject(main, "Family Trip", "new_project"));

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

    // Import (a folder of media): the organizer comes up again and starts
    // the folder importer, which asks for the folder; Esc leaves it.
    desk.Click(main, 815, menuBar + 50);
    const QString pull = desk.WaitForWindow("Import From Folder");
    ASSERT_FALSE(pull.isEmpty()) << "Import started no folder importer";
    EXPECT_FALSE(desk.WaitForWindow("Project Builder -- Family Trip").isEmpty());
    settle();
    desk.Grab(pull, "import_media");
    desk.Keys(pull, {"Escape"});
    EXPECT_TRUE(desk.Gone("Import From Folder")) << "Esc left the folder importer open";
    const QString builderAgain = desk.WaitForWindow("Project Builder -- Family Trip");
    desk.Click(builderAgain, organizerSize.width() - 98, organizerSize.height() - 16);
    ASSERT_TRUE(desk.Gone("Project Builder -- Family Trip"));
    settle();

    // Design Menu: start blank, keep the presentation size, add a text, save.
    QString designer;
    ASSERT_NO_FATAL_FAILURE(user.DesignBlankMenu(main, menuBar, {"getting_started", "image_size", ""}, designer));
    desk.Click(designer, 45, 362);
    settle();
    desk.Grab(designer, "designer_text");
    desk.Click(designer, 40, 50); // the Save tool
    const QString page = user.FirstProject() + "FrontPg/";
    ASSERT_TRUE(WaitFor([&] {
        return QFileInfo::exists(page + "Image.knvl") && QFileInfo::exists(page + "FrontPage.jpg");
    })) << "Save wrote no page";

    // File > Exit with nothing unsaved ends the program at once, the
    // designer closed first.
    desk.Keys(main, {"alt+f", "x"});
    ASSERT_TRUE(corvanta.WaitForEnd()) << "File > Exit did not end the program";
    corvanta.ExpectCleanExit();

    const QString text = QString::fromUtf8(cv::testing::ReadBytes(page + "Image.knvl"));
    EXPECT_TRUE(text.startsWith("!~{Form")) << text.toStdString();
    EXPECT_TRUE(text.contains("!~{Text Object")) << text.toStdString();
    EXPECT_TRUE(text.contains("(enter text below)")) << text.toStdString();
    const QImage saved(page + "FrontPage.jpg");
    EXPECT_EQ(saved.size(), QSize(500, 400));
}
