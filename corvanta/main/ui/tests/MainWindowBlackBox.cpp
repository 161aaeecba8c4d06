// Corvanta as a user meets it on a fresh account: its own process on a
// virtual X display (Xvfb), driven by pointer and keys (xdotool). The tip of
// the day is answered, a new project is made, the organizer shows its empty
// placard, and a first menu is designed (a blank page rather than a jump
// start, 500 x 400, one text) and saved; then the program is left through
// File > Exit. What it wrote is checked from the outside.
#include "FreshHomeProcess.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using cv::testing::VirtualDisplay;
using cv::testing::WaitFor;
using cv::testing::WaitUntilIdle;

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Corvanta");

class Desktop {
public:
    explicit Desktop(QProcessEnvironment env) : m_env(std::move(env)) { }

    QString Run(const QStringList& args, int limitMs = 60000) const
    {
        return cv::testing::RunXdotool(m_env, args, limitMs);
    }

    // The first shown window whose whole title is `title`; empty when none
    // came within the limit.
    QString WaitForWindow(const QString& title) const
    {
        QString id;
        WaitFor([&] {
            id = Run({"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(title) + '$'}, 10000)
                     .section('\n', 0, 0);
            return !id.isEmpty();
        });
        return id;
    }

    bool Gone(const QString& title) const
    {
        return WaitFor([&] {
            return Run({"search", "--onlyvisible", "--name", '^' + QRegularExpression::escape(title) + '$'}, 10000)
                .isEmpty();
        });
    }

    QSize Size(const QString& window) const
    {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                                              .match(Run({"getwindowgeometry", window}));
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    }

    void Keys(const QString& window, const QStringList& keys) const
    {
        Run({"windowfocus", "--sync", window});
        Run(QStringList {"key", "--delay", "100"} + keys);
    }

    void Type(const QString& window, const QString& text) const
    {
        Run({"windowfocus", "--sync", window});
        Run({"type", "--delay", "40", text});
    }

    void Click(const QString& window, int x, int y) const
    {
        Run({"mousemove", "--window", window, "--sync", QString::number(x), QString::number(y)});
        Run({"click", "1"});
    }

    // The window as the screen shows it, kept among the test's pictures.
    QImage Grab(const QString& window, const QString& name) const
    {
        const QString path = QStringLiteral(CV_GRAB_DIR "/blackbox_main/") + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("import"), {"-window", window, path});
        p.waitForFinished(30000);
        return QImage(path);
    }

private:
    QProcessEnvironment m_env;
};

} // namespace

TEST(MainWindowBlackBox, NewProjectBuildAndAFirstMenuOnAFreshHome)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty()
        || QStandardPaths::findExecutable("import").isEmpty())
        GTEST_SKIP() << "needs Xvfb, xdotool and import (Debian xvfb, xdotool, imagemagick)";
    ASSERT_TRUE(QFileInfo(kProgram).isExecutable());

    const QString home = cv::testing::MakeTempDir("blackbox-main");
    {
        // No update check on this run: it would ask the network.
        const QString ini = home + "/.config/Corvanta/Corvanta.ini";
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Corvanta/Auto Update How Often", 0);
    }
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = cv::testing::FreshHomeEnvironment(home);
    env.insert("DISPLAY", display.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    const Desktop desk(env);

    QProcess corvanta;
    corvanta.setProcessEnvironment(env);
    corvanta.start(kProgram, {});
    ASSERT_TRUE(corvanta.waitForStarted());
    const auto finish = [&] {
        if (corvanta.state() != QProcess::NotRunning)
            corvanta.kill(), corvanta.waitForFinished(10000);
    };

    // Each window is answered once the program waits for the user.
    const auto settle = [&] { WaitUntilIdle(corvanta.processId()); };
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
    desk.Type(details, "Family Trip");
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
    const bool ended = corvanta.waitForFinished(60000);
    const QString errors = QString::fromLocal8Bit(corvanta.readAllStandardError());
    finish();
    ASSERT_TRUE(ended) << "File > Exit did not end the program";
    EXPECT_EQ(corvanta.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(corvanta.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();

    const QString text = QString::fromUtf8(cv::testing::ReadBytes(page + "Image.knvl"));
    EXPECT_TRUE(text.startsWith("!~{Form")) << text.toStdString();
    EXPECT_TRUE(text.contains("!~{Text Object")) << text.toStdString();
    EXPECT_TRUE(text.contains("(enter text below)")) << text.toStdString();
    const QImage saved(page + "FrontPage.jpg");
    EXPECT_EQ(saved.size(), QSize(500, 400));
}
