// The built player on the staged sample disc, started as a user starts it
// from the disc, its windows pictured as the closer shuts them.
#include "FreshHomeProcess.h"
#include "PlayerSample.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Playdeck");

TEST(PlaydeckProgram, TheSampleDiscStartsIntoItsMenuPageAndEndsCleanly)
{
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_sample");
    QDir(grabs).removeRecursively();
    QDir().mkpath(grabs);

    QProcessEnvironment env = cv::testing::FreshHomeEnvironment(cv::testing::MakeTempDir("home"));
    env.insert("CV_CLOSE_WINDOWS_AFTER_MS", "3000");
    env.insert("CV_GRAB_DIR", grabs);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, {disc.root});
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(80000);
    if (!finished)
        p.kill(), p.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();

    // The splash, then the disc's menu page; no message on the way.
    const QStringList pictures = QDir(grabs).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(pictures.isEmpty()) << errors.toStdString();
    EXPECT_TRUE(pictures.first().endsWith("frmSmallSplash.png")) << pictures.join(' ').toStdString();
    EXPECT_EQ(pictures.filter("frmPlaydeckFrontPage").size(), 1) << pictures.join(' ').toStdString();
    EXPECT_TRUE(pictures.filter("QMessageBox").isEmpty()) << pictures.join(' ').toStdString();
    const QImage page(grabs + "/" + pictures.filter("frmPlaydeckFrontPage").value(0));
    EXPECT_EQ(page.size(), QSize(720, 480));
    for (const QString& name : pictures) {
        const QImage picture(grabs + "/" + name);
        EXPECT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_GT(picture.width(), 100) << name.toStdString();
    }
}

// The player on screens of other densities, set as a desktop sets them:
// its windows as the screen shows them, in the screen's own pixels.
struct ScreenCase {
    const char* dotsPerInch;
    QSize splash;
    QSize page;
};

class PlaydeckProgramOnScreen : public ::testing::TestWithParam<ScreenCase> { };

TEST_P(PlaydeckProgramOnScreen, TheWindowsHaveTheScreensSizes)
{
    const ScreenCase& screen = GetParam();
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_sample_%1dpi").arg(screen.dotsPerInch);
    QDir(grabs).removeRecursively();
    QDir().mkpath(grabs);

    QProcessEnvironment env = cv::testing::FreshHomeEnvironment(cv::testing::MakeTempDir("home"));
    env.insert("QT_FONT_DPI", screen.dotsPerInch);
    env.insert("CV_CLOSE_WINDOWS_AFTER_MS", "3000");
    env.insert("CV_GRAB_DIR", grabs);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, {disc.root});
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(80000);
    if (!finished)
        p.kill(), p.waitForFinished(5000);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_TRUE(finished) << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();

    const QStringList pictures = QDir(grabs).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.filter("frmSmallSplash").size(), 1) << pictures.join(' ').toStdString();
    ASSERT_EQ(pictures.filter("frmPlaydeckFrontPage").size(), 1) << pictures.join(' ').toStdString();
    EXPECT_EQ(QImage(grabs + "/" + pictures.filter("frmSmallSplash").value(0)).size(), screen.splash);
    EXPECT_EQ(QImage(grabs + "/" + pictures.filter("frmPlaydeckFrontPage").value(0)).size(), screen.page);
}

// 120 dpi (large fonts): twelve twips a pixel, the splash at 80 % of its
// 5475 x 2820 twips, which is its picture's pixels again; 144 dpi: ten twips
// a pixel and no scaling; 192 dpi: a screen of twice the pixels, everything
// drawn twice as large.
INSTANTIATE_TEST_SUITE_P(Densities, PlaydeckProgramOnScreen,
    ::testing::Values(ScreenCase {"96", QSize(365, 188), QSize(720, 480)},
        ScreenCase {"120", QSize(365, 188), QSize(720, 480)}, ScreenCase {"144", QSize(548, 282), QSize(720, 480)},
        ScreenCase {"192", QSize(730, 376), QSize(1440, 960)}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.dotsPerInch) + "dpi"; });

// The player on an X server of its own, the menu page dragged with the
// pointer as a user drags it.
class Desktop {
public:
    explicit Desktop(QProcessEnvironment env)
        : m_env(std::move(env))
    {
    }
    QString Run(const QStringList& args) const { return cv::testing::RunXdotool(m_env, args); }

    // The shown window of that size; empty when none came within the limit.
    QString WaitForWindow(QSize size) const
    {
        QString found;
        cv::testing::WaitFor([&] {
            const QStringList ids = Run({"search", "--onlyvisible", "--name", "^Playdeck$"}).split('\n');
            for (const QString& id : ids)
                if (!id.isEmpty() && Geometry(id).size() == size)
                    found = id;
            return !found.isEmpty();
        });
        return found;
    }

    QRect Geometry(const QString& window) const
    {
        const QString text = Run({"getwindowgeometry", window});
        const QRegularExpressionMatch at = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(text);
        const QRegularExpressionMatch size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(text);
        if (!at.hasMatch() || !size.hasMatch())
            return QRect();
        return QRect(at.captured(1).toInt(), at.captured(2).toInt(), size.captured(1).toInt(),
            size.captured(2).toInt());
    }

    // The pointer to a point of the screen, the left button pressed, moved
    // by delta in steps, released there.
    void Drag(QPoint from, QPoint delta, qint64 pid) const
    {
        Run({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())});
        cv::testing::WaitUntilIdle(pid, 300);
        Run({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            const QPoint to = from + delta * step / 6;
            Run({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
            cv::testing::WaitUntilIdle(pid, 200);
        }
        Run({"mouseup", "1"});
        cv::testing::WaitUntilIdle(pid, 300);
    }

private:
    QProcessEnvironment m_env;
};

// The picture of the whole screen, kept among the test's pictures.
void GrabScreen(const QProcessEnvironment& env, const QString& name)
{
    if (QStandardPaths::findExecutable("import").isEmpty())
        return;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("import", {"-window", "root", QStringLiteral(CV_GRAB_DIR "/") + name + ".png"});
    p.waitForFinished(30000);
}

// On screens of 96 and 120 dots per inch.
class PlaydeckProgramOnDisplay : public ::testing::TestWithParam<const char*> { };

TEST_P(PlaydeckProgramOnDisplay, TheMenuPageIsDraggedByItsPictureButNotByAButton)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian xvfb, xdotool)";
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    cv::testing::VirtualDisplay display;
    ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = cv::testing::FreshHomeEnvironment(cv::testing::MakeTempDir("home"));
    env.insert("DISPLAY", display.Name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_FONT_DPI", GetParam());
    const Desktop desk(env);
    const QString shot = QStringLiteral("playdeck_drag_%1dpi").arg(GetParam());

    QProcess player;
    player.setProcessEnvironment(env);
    player.start(kProgram, {disc.root});
    ASSERT_TRUE(player.waitForStarted(10000));
    const auto stop = [&] {
        if (player.state() != QProcess::NotRunning)
            player.kill(), player.waitForFinished(10000);
    };
    // The splash in its picture's pixels on either screen, then the page.
    EXPECT_FALSE(desk.WaitForWindow(QSize(365, 188)).isEmpty());
    const QString page = desk.WaitForWindow(QSize(720, 480));
    if (page.isEmpty())
        stop();
    ASSERT_FALSE(page.isEmpty()) << "no menu page";
    cv::testing::WaitUntilIdle(player.processId());
    const QRect before = desk.Geometry(page);

    // On the page's background (its top left corner) the window follows.
    desk.Drag(before.topLeft() + QPoint(30, 30), QPoint(90, 60), player.processId());
    const QRect dragged = desk.Geometry(page);
    EXPECT_EQ(dragged.topLeft() - before.topLeft(), QPoint(90, 60));
    EXPECT_EQ(dragged.size(), before.size());
    GrabScreen(env, shot);

    // Pressed on "Family Portraits" and released beside the page, nothing
    // moves and nothing opens.
    desk.Drag(dragged.topLeft() + QPoint(510, 155), QPoint(300, 0), player.processId());
    EXPECT_EQ(desk.Geometry(page).topLeft(), dragged.topLeft());
    EXPECT_EQ(desk.Run({"search", "--onlyvisible", "--name", "."}), page);

    // Esc ends the player.
    desk.Run({"windowfocus", "--sync", page});
    desk.Run({"key", "Escape"});
    const bool ended = player.waitForFinished(30000);
    if (!ended)
        stop();
    const QString errors = QString::fromLocal8Bit(player.readAllStandardError());
    ASSERT_TRUE(ended) << errors.toStdString();
    EXPECT_EQ(player.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Densities, PlaydeckProgramOnDisplay, ::testing::Values("96", "120"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param) + "dpi"; });

} // namespace
