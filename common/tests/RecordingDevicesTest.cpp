/*
 * Checks the probe that decides whether recording is possible, first against a table of made-up
 * devices and then against device lists written to temporary folders. ProbeRecordingDevices
 * selects one device after another until one can record, and leaves its answer in the static flag
 * RecordingPossible. The tests probe first and then call RecordingDeviceReady, which has to agree
 * with the outcome of that probe.
 */
#include "FakePrompt.h"
#include "TestEnvironment.h"
#include "mdlAudioRecord.h"

#include <QDir>

#include <gtest/gtest.h>

using cv::testing::WriteBytes;

namespace {

// A recorder whose devices answer from a table; it keeps every selection.
class TableInputs final : public cv::RecordingInputs {
public:
    TableInputs(int count, QList<bool> canRecord) : m_count(count), m_canRecord(std::move(canRecord)) { }
    int InputDeviceCount() override { return m_count; }
    void SelectInputDevice(int index) override { selected << index; }
    // Answers for the latest selection, so SelectInputDevice must have been called before. An
    // index past the end of the table counts as a device that can't record.
    bool SelectedDeviceCanRecord() override { return m_canRecord.value(selected.last(), false); }
    QList<int> selected;

private:
    int m_count;
    QList<bool> m_canRecord;
};

TEST(RecordingProbe, FindsTheFirstDeviceThatRecords)
{
    struct Case {
        int count;
        QList<bool> canRecord;
        bool expected;
        QList<int> selected;
    };
    const Case cases[] = {
        {-1, {true}, false, {}}, // no devices at all: nothing is selected
        {0, {true}, true, {0}},
        {2, {false, true, true}, true, {0, 1}},
        {1, {false, false}, false, {0, 1}}, // up to and including the count
        {1, {false, false, true}, false, {0, 1}},
    };
    for (const Case& c : cases) {
        TableInputs inputs(c.count, c.canRecord);
        // The flag starts as the opposite of the expected value, so the check below passes only if
        // the probe really wrote it.
        mdlAudioRecord::RecordingPossible = !c.expected;
        EXPECT_EQ(mdlAudioRecord::ProbeRecordingDevices(inputs), c.expected) << c.count;
        EXPECT_EQ(mdlAudioRecord::RecordingPossible, c.expected);
        EXPECT_EQ(inputs.selected, c.selected);
    }
}

TEST(RecordingProbe, WithoutAnInputDeviceTheRecordCommandRefuses)
{
    const QString dir = cv::testing::MakeTempDir();
    // No sound card: no list at all, as in CI.
    cv::SystemCaptureDevices none(dir + "/no-asound/pcm", dir + "/snd");
    EXPECT_FALSE(mdlAudioRecord::ProbeRecordingDevices(none));
    EXPECT_FALSE(mdlAudioRecord::RecordingPossible);

    cv::FakePrompt prompt;
    EXPECT_FALSE(cv::RecordingDeviceReady());
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests().at(0),
        (cv::PromptRequest {
            "No recording device found.", QString(), cv::PromptButtons::Ok, cv::PromptIcon::Exclamation, 0}));
}

TEST(RecordingProbe, SystemDevicesAreTheCaptureNodesThatCanBeOpened)
{
    const QString dir = cv::testing::MakeTempDir();
    WriteBytes(dir + "/pcm",
        "00-00: ALC3246 Analog : ALC3246 Analog : playback 1\n"
        "00-02: ALC3246 Alt : ALC3246 Alt : capture 1\n"
        "01-00: USB Audio : USB Audio : playback 1 : capture 1\n");
    QDir().mkpath(dir + "/snd");
    cv::SystemCaptureDevices devices(dir + "/pcm", dir + "/snd");
    // Two of the three lines offer capture; 00-00 is playback only and isn't counted.
    EXPECT_EQ(devices.InputDeviceCount(), 2);
    EXPECT_FALSE(mdlAudioRecord::ProbeRecordingDevices(devices)); // listed, but no device nodes

    WriteBytes(dir + "/snd/pcmC1D0c", "");
    EXPECT_TRUE(mdlAudioRecord::ProbeRecordingDevices(devices));
    EXPECT_TRUE(mdlAudioRecord::RecordingPossible);

    cv::FakePrompt prompt;
    EXPECT_TRUE(cv::RecordingDeviceReady());
    EXPECT_TRUE(prompt.Requests().isEmpty());
    // The flag is static and outlives this test, so it is put back to false.
    mdlAudioRecord::RecordingPossible = false;
}

} // namespace
