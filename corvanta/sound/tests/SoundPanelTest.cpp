/*
 * Drives a real SoundPanel in a plain window through the mdlAutoPlaySound functions and checks
 * what its widgets show, once at 96 and once at 120 dots per inch. The functions find the panel
 * through the module-wide ASHost, so a test that calls them builds a TestHost and sets ASHost
 * first. The fixture supplies a fake clock, a fake prompt and a temporary folder, and takes the
 * shared pointers back afterwards. Some tests also save pictures of the window along the way.
 */
#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "LedDisplay.h"
#include "SoundPanel.h"
#include "SoundPanelHost.h"
#include "SoundPanelRules.h"
#include "mdlAutoPlaySound.h"
#include "mdlRaredoStartup.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QScreen>

#include <cmath>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window holding a panel, as the editors and the organizer do.
class TestHost final : public SoundPanelHost {
public:
    explicit TestHost(bool small) : panel(new SoundPanel(&window, small))
    {
        window.resize(600, 200);
        panel->move(20, 20);
        // The setup receives the host itself, so panel must already be set for Panel() to answer.
        mdlRaredo::ASSetupPanel(*this, small);
    }
    SoundPanel* Panel() override { return panel; }
    QWidget* Window() override { return &window; }
    cv::AudioFile* AudioFile() override { return nullptr; }
    cv::AudioPlayer* AudioPlayer() override { return nullptr; }
    bool TakesChangeNotice() const override { return designer; }
    // Counts only calls that raise both flags.
    void EnableSaveButton(bool enabled, bool undo) override { saved += enabled && undo; }

    // Declared before panel because members are built in this order and the panel's constructor
    // takes the window's address.
    QWidget window;
    SoundPanel* panel;
    bool designer = false;
    int saved = 0;
};

// Kept outside the fixture so that Shoot can put it in the file name, as in
// sound-panel-state1-96dpi.png.
int g_dpi = 96;

void Shoot(QWidget& w, const QString& name)
{
    QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
    w.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/sound-panel-") + name + QStringLiteral("-")
        + QString::number(g_dpi) + QStringLiteral("dpi.png"));
}

class Panel : public ::testing::TestWithParam<int> {
protected:
    // Runs before the test body, so the clock, prompt and resolution are in place when a TestHost
    // is built.
    void SetUp() override
    {
        cv::SetClock(&clock);
        cv::SetPrompt(&prompt);
        g_dpi = GetParam();
        mdlAutoPlaySound::SetScreenDpi(g_dpi);
        dir = cv::testing::MakeTempDir(QStringLiteral("panel")) + "/";
        QDir().mkpath(dir + "Sounds");
    }
    void TearDown() override
    {
        // The host was a local of the test body and is already gone, so the pointer must not live
        // on into the next test.
        mdlAutoPlaySound::ASHost = nullptr;
        mdlAutoPlaySound::SetScreenDpi(0);
        cv::SetPrompt(nullptr);
        cv::SetClock(nullptr);
    }
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    QString dir;
};

} // namespace

TEST_P(Panel, ALargePanelShowsEachState)
{
    TestHost host(false);
    mdlAutoPlaySound::ASHost = &host;
    mdlAutoPlaySound::ASSoundFile = dir + "Sounds/photo1.jpg.*";
    mdlAutoPlaySound::ASCheckForFile(false, dir);
    host.window.show();
    SoundPanel& p = *host.panel;
    EXPECT_EQ(host.SoundMode, 1);
    EXPECT_EQ(p.ledASTime->Text(), "0:00");
    EXPECT_FALSE(p.imgAS_SoundPlay[0]->isEnabled());
    EXPECT_TRUE(p.imgAS_SoundPlay[1]->isEnabled());
    EXPECT_EQ(p.imgAS_SoundPlay[2]->Tag, "2");
    EXPECT_TRUE(p.imgAS_SoundButton[0]->isVisible());
    EXPECT_EQ(p.ledASTime->OnColor(), QColor(192, 192, 192));
    Shoot(host.window, "state1");

    mdlAutoPlaySound::ASChangeMode(2);
    EXPECT_EQ(p.ledASTime->OnColor(), QColor(255, 0, 0));
    EXPECT_TRUE(p.tmrASBlink->Enabled());
    // The fake clock moves only when told: 400 ms dims the fill to 255 x 0.75 = 191, and 400 ms
    // more restores it.
    clock.Advance(400);
    EXPECT_EQ(p.pctASStatus->fillColor, QColor(191, 0, 0));
    clock.Advance(400);
    EXPECT_EQ(p.pctASStatus->fillColor, QColor(255, 0, 0));
    Shoot(host.window, "state2");

    mdlAutoPlaySound::ASChangeMode(4);
    EXPECT_TRUE(p.pctVolume->isVisible());
    EXPECT_FALSE(p.imgAS_SoundButton[2]->isVisible());
    Shoot(host.window, "state4");

    // A 65.4 s narration attached: state 6, its length, the bar full.
    cv::testing::WriteBytes(dir + "Sounds/photo1.jpg.wav", QByteArray(44, '\0'));
    // The pattern that found nothing before now matches the .wav, so the same call gives state 6
    // and ends the blinking that state 4 left on.
    mdlAutoPlaySound::ASCheckForFile(false, dir);
    EXPECT_EQ(host.SoundMode, 6);
    EXPECT_FALSE(p.tmrASBlink->Enabled());
    EXPECT_EQ(p.pctASStatus->litWidth, p.pctASStatus->width());
    EXPECT_TRUE(p.imgAS_SoundPlay[0]->isEnabled());
    Shoot(host.window, "state6");
}

TEST_P(Panel, ThePlayOnlyPanelGrowsForPlayAndShrinksAfter)
{
    TestHost host(true);
    mdlAutoPlaySound::ASHost = &host;
    mdlAutoPlaySound::ASSoundFile = dir + "song.wav";
    cv::testing::WriteBytes(dir + "song.wav", "x");
    mdlAutoPlaySound::ASCheckForFile(true, dir);
    EXPECT_EQ(host.SoundMode, 6);
    const QRect small = host.panel->geometry();
    Shoot(host.window, "small");
    // The second round shows that growing and shrinking leave no drift: the panel must return to
    // exactly the geometry it had before.
    for (int round = 0; round < 2; ++round) {
        mdlAutoPlaySound::ASChangeMode(4);
        EXPECT_GT(host.panel->width(), small.width());
        mdlAutoPlaySound::ASChangeMode(6);
        EXPECT_EQ(host.panel->geometry(), small);
    }
    EXPECT_EQ(host.panel->imgAS_SoundPlay[1], nullptr);
}

TEST_P(Panel, VolumeAndTheOptionsMenu)
{
    TestHost host(false);
    mdlAutoPlaySound::ASHost = &host;
    SoundVolumeBar& bar = *host.panel->pctVolume;
    mdlAutoPlaySound::ASVolumeBarMouseDown(0);
    EXPECT_EQ(bar.imgVolumeControl->x(), 0);
    EXPECT_EQ(mdlRaredo::CurrentVolume, 0);
    mdlAutoPlaySound::ASVolumeBarMouseDown(bar.width());
    EXPECT_EQ(bar.imgVolumeControl->x(), bar.width() - bar.imgVolumeControl->width());
    EXPECT_EQ(mdlRaredo::CurrentVolume, 65535);

    mdlAutoPlaySound::ASPlayOnly = false;
    mdlAutoPlaySound::ASSoundFile = dir + "Sounds/x.jpg.*";
    host.SoundMode = 1;
    mdlAutoPlaySound::AS_PreparePopupMenu();
    // The menu's captions are checked through the rules; here the answer to
    // the replace question.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    // The queued answer is taken inside the call, so it must be queued first; No comes back as 4
    // and Yes as 2.
    EXPECT_EQ(mdlRaredo::AskReplaceSound(), 4);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(mdlRaredo::AskReplaceSound(), 2);
    EXPECT_EQ(prompt.Requests().last().text, "Replace existing sound?");

    // While the host declines change notices the save button is not touched; after designer is
    // set, one call counts once.
    mdlAutoPlaySound::ASNotifyHostChanged();
    EXPECT_EQ(host.saved, 0);
    host.designer = true;
    mdlAutoPlaySound::ASNotifyHostChanged();
    EXPECT_EQ(host.saved, 1);
}

// At 120 dots per inch the buttons, time display, bar and visualisation sit
// at 0.8 of the template, the volume bar and speaker at the template's place.
TEST_P(Panel, TheLayoutFollowsTheScreen)
{
    TestHost host(false);
    const int dpi = g_dpi;
    const int tpp = static_cast<int>(std::lround(1440.0 / dpi));
    const double f = dpi == 120 ? 0.8 : 1.0;
    // Rounds twice, to whole twips and then to pixels. 675 gives 45 pixels in both runs, as 675 /
    // 15 and 540 / 12, while the unscaled 2325 gives 155 at 96 dpi and 194 at 120.
    auto px = [&](int twips, double factor) { return static_cast<int>(std::lround(std::lround(twips * factor) / double(tpp))); };
    const SoundPanel& p = *host.panel;
    EXPECT_EQ(p.imgAS_SoundPlay[0]->pos(), QPoint(px(675, f), px(300, f)));
    EXPECT_EQ(p.imgAS_SoundPlay[0]->size(), QSize(30, 27)); // 450 x 405 at 15 twips a pixel
    EXPECT_EQ(p.imgAS_SoundButton[3]->pos(), QPoint(px(2640, f), px(840, f)));
    EXPECT_EQ(p.ledASTime->geometry(), QRect(px(2000, f), px(225, f), px(1300, f), px(400, f)));
    EXPECT_EQ(p.pctASStatus->geometry(), QRect(px(1985, f), px(690, f), px(1315, f), px(75, f)));
    EXPECT_EQ(p.audioVis->geometry(), QRect(px(300, f), px(795, f), px(1590, f), px(435, f)));
    EXPECT_EQ(p.pctVolume->geometry(), QRect(px(2325, 1), px(855, 1), px(1035, 1), px(360, 1)));
    EXPECT_EQ(p.imgStereoVolume->pos(), QPoint(px(2025, 1), px(915, 1)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, Panel, ::testing::Values(96, 120));
