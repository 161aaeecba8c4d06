// The built player on the staged sample disc, started as a user starts it
// from the disc, its windows pictured as the closer shuts them.
#include "PlayerSample.h"
#include "ProgramOnDisplay.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(CV_BIN_DIR "/Playdeck");

// The player started on the staged sample disc as a user starts it from the
// disc (dotsPerInch, when given, set as a desktop sets it), run to its end:
// the closer shuts each window after 3 s and keeps its picture in grabs,
// emptied first. errors: what it wrote on its error output.
void PlaySampleDisc(const QString& grabs, const QString& dotsPerInch, QString& errors)
{
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    QDir(grabs).removeRecursively();
    QDir().mkpath(grabs);

    cv::testing::ProgramOnFreshHome player(cv::testing::MakeTempDir("home"));
    if (!dotsPerInch.isEmpty())
        player.Environment().insert("QT_FONT_DPI", dotsPerInch);
    player.Environment().insert("CV_CLOSE_WINDOWS_AFTER_MS", "3000");
    player.Environment().insert("CV_GRAB_DIR", grabs);
    const bool finished = player.Start(kProgram, {disc.root}) && player.WaitForEnd();
    errors = player.Errors();
    ASSERT_TRUE(finished) << errors.toStdString();
    player.ExpectCleanExit();
}

TEST(PlaydeckProgram, TheSampleDiscStartsIntoItsMenuPageAndEndsCleanly)
{
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_sample");
    QString errors;
    ASSERT_NO_FATAL_FAILURE(PlaySampleDisc(grabs, QString(), errors));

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
    const QString grabs = QStringLiteral(CV_GRAB_DIR "/playdeck_sample_%1dpi").arg(screen.dotsPerInch);
    QString errors;
    ASSERT_NO_FATAL_FAILURE(PlaySampleDisc(grabs, QString::fromLatin1(screen.dotsPerInch), errors));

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

// The pointer to a point of the screen, the left button pressed, moved by
// delta in steps, released there.
void Drag(const cv::testing::Desktop& desk, QPoint from, QPoint delta, qint64 pid)
{
    desk.Run({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())});
    cv::testing::WaitUntilIdle(pid, 300);
    desk.Run({"mousedown", "1"});
    for (int step = 1; step <= 6; ++step) {
        const QPoint to = from + delta * step / 6;
        desk.Run({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
        cv::testing::WaitUntilIdle(pid, 200);
    }
    desk.Run({"mouseup", "1"});
    cv::testing::WaitUntilIdle(pid, 300);
}

// On screens of 96 and 120 dots per inch.
class PlaydeckProgramOnDisplay : public ::testing::TestWithParam<const char*> { };

TEST_P(PlaydeckProgramOnDisplay, TheMenuPageIsDraggedByItsPictureButNotByAButton)
{
    if (const QString missing = cv::testing::MissingTools({"Xvfb", "xdotool"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const PlayerSample::Disc disc
        = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
    ASSERT_TRUE(disc.staged);
    cv::testing::ProgramOnDisplay player(cv::testing::MakeTempDir("home"), QStringLiteral(CV_GRAB_DIR));
    ASSERT_FALSE(player.DisplayName().isEmpty()) << "Xvfb did not start";
    player.Environment().insert("QT_FONT_DPI", GetParam());
    const cv::testing::Desktop desk = player.Desk();
    const QString shot = QStringLiteral("playdeck_drag_%1dpi").arg(GetParam());

    ASSERT_TRUE(player.Start(kProgram, {disc.root}));
    // On the way to the page every player window is the splash in its
    // picture's pixels on either screen, or the page. (The splash may come
    // and go between two looks on a busy machine, so it is not waited for.)
    QList<QSize> seen;
    QString page;
    cv::testing::WaitFor([&] {
        for (const QString& id : desk.Windows("Playdeck")) {
            const QSize size = desk.Geometry(id).size();
            if (!size.isEmpty() && !seen.contains(size))
                seen << size;
            if (size == QSize(720, 480))
                page = id;
        }
        return !page.isEmpty();
    });
    ASSERT_FALSE(page.isEmpty()) << "no menu page";
    for (const QSize& size : seen)
        EXPECT_TRUE(size == QSize(365, 188) || size == QSize(720, 480)) << size.width() << " x " << size.height();
    player.Settle();
    const QRect before = desk.Geometry(page);

    // On the page's background (its top left corner) the window follows.
    Drag(desk, before.topLeft() + QPoint(30, 30), QPoint(90, 60), player.Pid());
    const QRect dragged = desk.Geometry(page);
    EXPECT_EQ(dragged.topLeft() - before.topLeft(), QPoint(90, 60));
    EXPECT_EQ(dragged.size(), before.size());
    desk.Grab("root", shot);

    // Pressed on "Family Portraits" and released beside the page, nothing
    // moves and nothing opens.
    Drag(desk, dragged.topLeft() + QPoint(510, 155), QPoint(300, 0), player.Pid());
    EXPECT_EQ(desk.Geometry(page).topLeft(), dragged.topLeft());
    EXPECT_EQ(desk.Run({"search", "--onlyvisible", "--name", "."}), page);

    // Esc ends the player.
    desk.Keys(page, {"Escape"});
    ASSERT_TRUE(player.WaitForEnd()) << player.ErrorText();
    player.ExpectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Densities, PlaydeckProgramOnDisplay, ::testing::Values("96", "120"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param) + "dpi"; });

} // namespace
