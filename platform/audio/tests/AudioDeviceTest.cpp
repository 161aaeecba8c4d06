/*
 * Tests playing, recording and the choice of a device against a simulated sound system and a fake
 * clock. Each test creates the clock first, then the system, then installs it, and creates players
 * or recorders last, so that they are destroyed before what they use. Sound moves only when the
 * test advances the clock, which makes sample counts and recorded blocks exact. Results are read
 * from the signals and from what the simulated output collected.
 */
#include "AudioError.h"
#include "AudioFile.h"
#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "SimulatedAudioSystem.h"
#include "TestEnvironment.h"
#include "mdlAudio.h"
#include "mdlAudioRecord.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

namespace {

// Installs a simulated sound system for one test.
struct UseSystem {
    // Keeps only the address, so the system must be declared before this object and outlive it.
    explicit UseSystem(AudioSystem& system) { SetAudioSystem(&system); }
    ~UseSystem() { SetAudioSystem(nullptr); }
};

TEST(AudioPlayer, PlaysThreeSecondsAsFifteenRequestedBlocks)
{
    FakeClock clock;
    SimulatedAudioSystem system(1, 0);
    UseSystem use(system);

    AudioPlayer player;
    player.SetFormatArray(22050, 2);
    // SecToSamples takes milliseconds and counts frames: 200 ms at 22050 Hz is 4410, whatever the
    // channel count.
    const qint64 block = player.SecToSamples(200);
    ASSERT_EQ(block, 4410);
    SampleArray sound;
    // A repeating ramp from -10000 to 10000, two values per frame, so a lost, repeated or swapped
    // block shows up in the comparison.
    for (qint64 i = 0; i < 15 * block * 2; ++i)
        sound.append(qint16(i * 7 % 20001 - 10000));

    int sent = 0;
    // Offsets count single values, hence the factor 2 for stereo. Requests after the fifteenth
    // block send nothing, which lets the queue run dry.
    auto sendNext = [&] {
        if (sent < 15)
            player.SendArray(sound.mid(sent++ * block * 2, block * 2));
    };
    QList<qint64> ticks;
    int ends = 0;
    QObject::connect(&player, &AudioPlayer::RequestOnLoadArray, sendNext);
    QObject::connect(&player, &AudioPlayer::Timer, [&](qint64 samples, int, int) { ticks.append(samples); });
    QObject::connect(&player, &AudioPlayer::EndPlay, [&] { ++ends; });

    ASSERT_TRUE(player.StartDevice());
    // Two blocks start the queue; the other thirteen must be asked for by the player.
    sendNext();
    sendNext();
    // Runs a second longer than the sound, so the end is certain to fall inside.
    for (int ms = 0; ms < 4000; ms += 50)
        clock.Advance(50);

    EXPECT_EQ(sent, 15);
    EXPECT_EQ(ends, 1);
    ASSERT_GT(ticks.size(), 50);
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    // 15 times 4410 is 66150 frames, which at 22050 Hz is 3000 ms.
    EXPECT_EQ(ticks.last(), 15 * block);
    EXPECT_EQ(player.SamplesToSec(ticks.last()), 3000);
    // Equal arrays show that no silence was put between blocks and nothing was cut off at the end.
    EXPECT_EQ(system.Played(), sound);
}

TEST(AudioPlayer, RestartDropsTheQueueAndCountsFromZero)
{
    FakeClock clock;
    SimulatedAudioSystem system(1, 0);
    UseSystem use(system);
    AudioPlayer player;
    player.SetFormatArray(22050, 1);
    ASSERT_TRUE(player.StartDevice());
    // One second of mono sound, of which half has passed when the checks follow.
    player.SendArray(SampleArray(22050, 100));
    clock.Advance(500);
    EXPECT_GT(player.nSamplesCurrent(), 0);
    EXPECT_FALSE(player.GetCurrentArray(100).isEmpty());
    player.RestartDevice();
    EXPECT_EQ(player.nSamplesCurrent(), 0);
    int ends = 0;
    QObject::connect(&player, &AudioPlayer::EndPlay, [&] { ++ends; });
    // Longer than the half second that was left, so a queue that survived the restart would have
    // ended by now.
    clock.Advance(2000);
    EXPECT_EQ(ends, 0); // nothing queued since
    player.SetDevVolume(32768);
    // 32768 of 65535 is just over one half.
    EXPECT_NEAR(system.Volume(), 0.5, 0.001);
}

TEST(AudioRecorder, ThreeSecondsGiveThreeBlocksOfTheSource)
{
    FakeClock clock;
    SimulatedAudioSystem system(0, 1, DataPath(QStringLiteral("voice.wav")));
    UseSystem use(system);

    AudioFile source;
    ASSERT_TRUE(source.OpenFile(DataPath(QStringLiteral("voice.wav")))); // 1 s, 22050 mono
    const SampleArray mono = source.readFile(22050);
    ASSERT_EQ(mono.size(), 22050);
    // What the input should give: the mono file is copied to both channels.
    SampleArray stereo;
    for (qint16 v : mono)
        stereo << v << v;

    AudioRecorder recorder;
    recorder.SetFormatArray(22050, 2);
    // One second is 22050 frames, exactly the length of the file. Each block is therefore one full
    // pass of the repeating source, and all can be compared with the same array.
    recorder.SetBufferSize(recorder.SecToSamples(1000));
    QList<SampleArray> blocks;
    qint64 lastTick = 0;
    QObject::connect(&recorder, &AudioRecorder::EndArrayRecord, [&] { blocks.append(recorder.ReceiveArray()); });
    QObject::connect(&recorder, &AudioRecorder::Timer, [&](qint64 samples, int, int) {
        EXPECT_GE(samples, lastTick);
        lastTick = samples;
    });
    ASSERT_TRUE(recorder.StartDevice());
    // A single step of 3 seconds: the recorder must still split it into three blocks.
    clock.Advance(3000);
    recorder.StopDevice();

    ASSERT_EQ(blocks.size(), 3);
    for (const SampleArray& b : blocks)
        EXPECT_EQ(b, stereo);
    EXPECT_EQ(recorder.SamplesToSec(recorder.nSamplesCurrent()), 3000);
}

TEST(AudioDevices, NoSoundCardMeansNoDeviceAndNoRecording)
{
    FakeClock clock;
    SimulatedAudioSystem none(0, 0);
    UseSystem use(none);

    AudioPlayer player;
    EXPECT_EQ(player.DeviceCount(), 0);
    // Device 0 is tried although the count is 0, and fails; the call must simply return.
    mdlAudio::SetAudioPlayerDevice(&player);
    EXPECT_FALSE(player.StartDevice());
    EXPECT_LT(player.LastErrorNum(), 0);

    AudioRecorder recorder;
    EXPECT_FALSE(recorder.StartDevice());
    EXPECT_LT(recorder.LastErrorNum(), 0);
    // Set to true first, so that the false below can only come from the probe.
    mdlAudioRecord::RecordingPossible = true;
    EXPECT_FALSE(mdlAudioRecord::ProbeRecordingDevices(recorder));
    EXPECT_FALSE(mdlAudioRecord::RecordingPossible);
}

TEST(AudioDevices, AFailingDeviceGivesWayToTheFirstWorkingOne)
{
    FakeClock clock;
    SimulatedAudioSystem two(2, 1);
    UseSystem use(two);
    AudioPlayer player;
    // Only devices 0 and 1 exist, so 7 fails and the search begins at 0.
    player.SetDeviceNumber(7);
    player.SetDevVolume(1000);
    mdlAudio::SetAudioPlayerDevice(&player);
    EXPECT_EQ(player.DeviceNumber(), 0);
    // The probe sets full volume for a moment; the player's own value must come back.
    EXPECT_EQ(player.devVolume(), 1000);
    // A current device that works is kept, even though device 0 would work as well.
    player.SetDeviceNumber(1);
    mdlAudio::SetAudioPlayerDevice(&player);
    EXPECT_EQ(player.DeviceNumber(), 1);

    AudioRecorder recorder;
    EXPECT_TRUE(mdlAudioRecord::ProbeRecordingDevices(recorder));
    EXPECT_TRUE(mdlAudioRecord::RecordingPossible);
}

} // namespace
