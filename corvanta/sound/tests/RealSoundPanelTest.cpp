// The item editor's sound panel on the tests' sound server, with the real
// clock: a narration recorded from a tone played into the sink (the default
// source is its monitor), then played back to its end.
#include "AudioSystem.h"
#include "FakePrompt.h"
#include "ItemEditorSoundHost.h"
#include "SoundPanel.h"
#include "SoundServer.h"
#include "TestEnvironment.h"
#include "mdlAudioRecord.h"
#include "mdlAutoPlaySound.h"
#include "mdlSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace ap = mdlAutoPlaySound;

namespace {

using cv::testing::RunEventsFor;
using cv::testing::WaitWithEvents;

struct FormatCase {
    const char* name;
    int format; // 0 Ogg Vorbis, 1 WAV
    const char* file;
};

class RealSoundPanel : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override
    {
        cv::SetAudioSystem(nullptr); // Qt Multimedia's own devices
        Preferences.AudioRecordingFormat = GetParam().format;
        folder = cv::testing::MakeTempDir(QStringLiteral("item")) + "/";
        item = folder + "photo1.jpg";
        cv::testing::WriteBytes(item, "jpeg");
        window.resize(400, 200);
        host = std::make_unique<ItemEditorSoundHost>(&window);
        host->ShowItem(item, folder);
    }
    void TearDown() override
    {
        host.reset();
        ap::ASHost = nullptr;
        Preferences.AudioRecordingFormat = 0;
    }
    void Click(int index) { Q_EMIT host->Panel()->playButtonClicked(index); }

    cv::FakePrompt prompt;
    QString folder, item;
    QWidget window;
    std::unique_ptr<ItemEditorSoundHost> host;
};

TEST_P(RealSoundPanel, RecordsANarrationFromTheSourceAndPlaysItBack)
{
    const FormatCase& c = GetParam();
    ASSERT_TRUE(mdlAudioRecord::RecordingPossible) << "the sound server offers no source";
    const QString tone = cv::testing::MakeTempDir(QStringLiteral("tone")) + QStringLiteral("/tone.wav");
    ASSERT_TRUE(cv::testing::MakeTone(tone, 2.0, 440.0, 0.5));
    const cv::testing::ToneMeasure played = cv::testing::MeasureTone(tone);
    ASSERT_TRUE(played.ok) << played.report.toStdString();

    // Recording runs; the tone is played into the sink by the desktop's own
    // player, and the recording is stopped a little after it.
    const QString narration = folder + "Sounds/" + c.file;
    cv::testing::ToneMeasure recorded;
    int attempts = 0;
    while (attempts < cv::testing::kMeasureAttempts) {
        if (attempts++ > 0)
            prompt.QueueAnswer(cv::PromptAnswer::Yes); // the new recording replaces the last
        Click(1);
        ASSERT_EQ(host->SoundMode, 2);
        RunEventsFor(500);
        QProcess player;
        player.start(QStringLiteral("paplay"), {tone});
        ASSERT_TRUE(player.waitForStarted(60000));
        ASSERT_TRUE(WaitWithEvents([&] { return player.state() == QProcess::NotRunning; }));
        ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        // The sound server hands the sound on a little behind: the
        // recording runs on until the last of it is in.
        RunEventsFor(2500);
        Click(2);
        ASSERT_EQ(host->SoundMode, 6);
        recorded = cv::testing::MeasureTone(narration);
        ASSERT_TRUE(recorded.ok) << recorded.report.toStdString();
        std::printf("%s: tone %.3f s rms %.4f, recorded %.3f s rms %.4f\n", c.name, played.seconds, played.rms,
            recorded.seconds, recorded.rms);
        if (cv::testing::Within(recorded, played.seconds, played.rms))
            break;
    }
    EXPECT_NEAR(recorded.seconds, played.seconds, played.seconds * 0.02) << recorded.report.toStdString();
    EXPECT_NEAR(recorded.rms, played.rms, played.rms * 0.02) << recorded.report.toStdString();

    // Played back by the panel on the sink, it plays to its end.
    Click(0);
    ASSERT_EQ(host->SoundMode, 4);
    EXPECT_TRUE(WaitWithEvents([&] { return host->SoundMode != 4; }));
    EXPECT_EQ(host->SoundMode, 6);
    // Nothing was said but the question before each new recording.
    EXPECT_EQ(prompt.Texts().size(), attempts - 1) << prompt.Texts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, RealSoundPanel,
    ::testing::Values(FormatCase {"Wav", 1, "photo1.jpg.wav"}, FormatCase {"Ogg", 0, "photo1.jpg.ogg"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
