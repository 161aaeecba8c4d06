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
        mdlRaredo::ASSetupPanel(*this, small);
    }
    SoundPanel* Panel() override { return panel; }
    QWidget* Window() override { return &window; }
    cv::AudioFile* AudioFile() override { return nullptr; }
    cv::AudioPlayer* AudioPlayer() override { return nullptr; }
    bool TakesChangeNotice() const override { return designer; }
    void EnableSaveButton(bool enabled, bool undo) override { saved += enabled && undo; }

    QWidget window;
    SoundPanel* panel;
    bool designer = false;
    int saved = 0;
};

void Shoot(QWidget& w, const QString& name)
{
    QDir().mkpath(QStringLiteral(CV_BIN_DIR "/../screenshots"));
    w.grab().save(QStringLiteral(CV_BIN_DIR "/../screenshots/sound-panel-") + name + QStringLiteral(".png"));
}

class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetClock(&clock);
        cv::SetPrompt(&prompt);
        dir = cv::testing::MakeTempDir(QStringLiteral("panel")) + "/";
        QDir().mkpath(dir + "Sounds");
    }
    void TearDown() override
    {
        mdlAutoPlaySound::ASHost = nullptr;
        cv::SetPrompt(nullptr);
        cv::SetClock(nullptr);
    }
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    QString dir;
};

} // namespace

TEST_F(Panel, ALargePanelShowsEachState)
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
    mdlAutoPlaySound::ASCheckForFile(false, dir);
    EXPECT_EQ(host.SoundMode, 6);
    EXPECT_FALSE(p.tmrASBlink->Enabled());
    EXPECT_EQ(p.pctASStatus->litWidth, p.pctASStatus->width());
    EXPECT_TRUE(p.imgAS_SoundPlay[0]->isEnabled());
    Shoot(host.window, "state6");
}

TEST_F(Panel, ThePlayOnlyPanelGrowsForPlayAndShrinksAfter)
{
    TestHost host(true);
    mdlAutoPlaySound::ASHost = &host;
    mdlAutoPlaySound::ASSoundFile = dir + "song.wav";
    cv::testing::WriteBytes(dir + "song.wav", "x");
    mdlAutoPlaySound::ASCheckForFile(true, dir);
    EXPECT_EQ(host.SoundMode, 6);
    const QRect small = host.panel->geometry();
    Shoot(host.window, "small");
    for (int round = 0; round < 2; ++round) {
        mdlAutoPlaySound::ASChangeMode(4);
        EXPECT_GT(host.panel->width(), small.width());
        mdlAutoPlaySound::ASChangeMode(6);
        EXPECT_EQ(host.panel->geometry(), small);
    }
    EXPECT_EQ(host.panel->imgAS_SoundPlay[1], nullptr);
}

TEST_F(Panel, VolumeAndTheOptionsMenu)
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
    EXPECT_EQ(mdlRaredo::AskReplaceSound(), 4);
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_EQ(mdlRaredo::AskReplaceSound(), 2);
    EXPECT_EQ(prompt.Requests().last().text, "Replace existing sound?");

    mdlAutoPlaySound::ASNotifyHostChanged();
    EXPECT_EQ(host.saved, 0);
    host.designer = true;
    mdlAutoPlaySound::ASNotifyHostChanged();
    EXPECT_EQ(host.saved, 1);
}
