// The item editor's sound panel on the tests' sound server, with the real
// clock: a narration recorded from a tone played into the sink (the default
// source is its monitor), then played back to its end.
#include "AudioRecorder.h"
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
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace ap = mdlAutoPlaySound;

namespace {

using cv::testing::WaitWithEvents;

// What the recorder says on its ticks: how many samples it has recorded and
// how loud the ones since the tick before were. Loud is half the tone's
// peak; quiet is below the floor the measure cuts the silence at.
class RecorderReport {
public:
    RecorderReport(cv::AudioRecorder& recorder, double tonePeak)
            : m_recorder(recorder), m_loud(int(tonePeak * 32767 / 2))
    {
        QObject::connect(&recorder, &cv::AudioRecorder::Timer, &m_listener,
            [this](qint64 samples, int left, int right) { Tick(samples, std::max(left, right)); });
    }
    // A new recording: nothing heard yet.
    void Restart()
    {
        m_samples = 0;
        m_heard = false;
        m_quietFrom = -1;
    }
    // Samples have come from the source: a sound played from now on is in.
    bool Recording() const { return m_samples > 0; }
    // The tone came, and after it the recording ran on quiet for `seconds`.
    bool QuietAfterTheTone(double seconds) const
    {
        return m_quietFrom >= 0 && m_samples - m_quietFrom >= qint64(seconds * m_recorder.ArrayFrequency());
    }

private:
    void Tick(qint64 samples, int level)
    {
        if (level >= m_loud) {
            m_heard = true;
            m_quietFrom = -1;
        } else if (m_heard && level < kQuiet && m_quietFrom < 0) {
            m_quietFrom = samples;
        } else if (level >= kQuiet) {
            m_quietFrom = -1;
        }
        m_samples = samples;
    }

    static constexpr int kQuiet = 98; // 0.3 % of full scale
    const cv::AudioRecorder& m_recorder;
    const int m_loud;
    qint64 m_samples = 0;
    bool m_heard = false;
    qint64 m_quietFrom = -1;
    QObject m_listener; // the connection ends with the report
};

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

    // Recording runs; once the source hands samples on, the tone is played
    // into the sink by the desktop's own player, and the recording is stopped
    // once the recorder has heard the tone and after it a quarter second of
    // quiet (the sound server hands the sound on a little behind).
    const QString narration = folder + "Sounds/" + c.file;
    ASSERT_NE(host->AudioRecord(), nullptr);
    RecorderReport report(*host->AudioRecord(), played.peak);
    cv::testing::ToneMeasure recorded;
    int attempts = 0;
    while (attempts < cv::testing::kMeasureAttempts) {
        if (attempts++ > 0)
            prompt.QueueAnswer(cv::PromptAnswer::Yes); // the new recording replaces the last
        report.Restart();
        QElapsedTimer waited;
        waited.start();
        Click(1);
        ASSERT_EQ(host->SoundMode, 2);
        ASSERT_TRUE(WaitWithEvents([&] { return report.Recording(); })) << "the recorder got no samples";
        const qint64 startMs = waited.restart();
        QProcess player;
        player.start(QStringLiteral("paplay"), {tone});
        ASSERT_TRUE(player.waitForStarted(60000));
        ASSERT_TRUE(WaitWithEvents([&] { return player.state() == QProcess::NotRunning; }));
        ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        waited.restart();
        ASSERT_TRUE(WaitWithEvents([&] { return report.QuietAfterTheTone(0.25); }))
            << "the recorder did not hear the tone end";
        const qint64 endMs = waited.elapsed();
        Click(2);
        ASSERT_EQ(host->SoundMode, 6);
        recorded = cv::testing::MeasureTone(narration);
        ASSERT_TRUE(recorded.ok) << recorded.report.toStdString();
        std::printf("%s: tone %.3f s rms %.4f, recorded %.3f s rms %.4f (samples came %lld ms after the click, "
                    "the tone's end and the quiet %lld ms after the player's)\n",
            c.name, played.seconds, played.rms, recorded.seconds, recorded.rms, static_cast<long long>(startMs),
            static_cast<long long>(endMs));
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
