/*
 * Checks the arithmetic of mixing and volume ramps on hand-computed 16-bit blocks, then decodes
 * real files at a forced rate and channel count. The first two tests pass arrays straight to
 * static functions and share no state. The last one sets the delivery format before opening each
 * file, then reads to the end in blocks and compares the frames counted with the length the file
 * reports.
 */
#include "AudioFile.h"
#include "AudioTransform.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

TEST(AudioTransform, MixWeighsClipsAndRefusesUnequalBlocks)
{
    const SampleArray a{1000, -1000, 30000, -30000, 0, 200};
    const SampleArray b{1000, 1000, 30000, -30000, 7, -200};
    EXPECT_EQ(AudioTransform::Mix(a, 100, b, 100), (SampleArray{2000, 0, 32767, -32768, 7, 0}));
    // Weights are percentages and results round to the nearest value: 0 * 0.75 + 7 * 0.25 = 1.75
    // gives 2.
    EXPECT_EQ(AudioTransform::Mix(a, 75, b, 25), (SampleArray{1000, -500, 30000, -30000, 2, 100}));
    EXPECT_EQ(AudioTransform::Mix(a, 0, b, 0), (SampleArray{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(AudioTransform::Mix(a, 100, SampleArray{1, 2}, 100).isEmpty());
}

TEST(AudioTransform, VolumeRampsLinearlyFrameByFrame)
{
    // Five stereo frames of 10000: 0 %, 25 %, 50 %, 75 %, 100 %.
    const SampleArray flat(10, 10000);
    // The ramp includes both ends, so five frames step by 100 / (5 - 1) = 25 %, and both samples
    // of a frame share one gain.
    EXPECT_EQ(AudioTransform::ChangeVolume(flat, 0, 100),
        (SampleArray{0, 0, 2500, 2500, 5000, 5000, 7500, 7500, 10000, 10000}));
    EXPECT_EQ(AudioTransform::ChangeVolume(flat, 30, 30), SampleArray(10, 3000));
    // Above 100 % clips.
    EXPECT_EQ(AudioTransform::ChangeVolume(SampleArray{20000, -20000}, 200, 200), (SampleArray{32767, -32768}));
    EXPECT_TRUE(AudioTransform::ChangeVolume({}, 0, 100).isEmpty());
}

// Every file comes out at 44100 Hz stereo once the delivery format is set:
// a mono 22050 Hz narration gives the same 100 ms block length as a song.
TEST(AudioFile, DeliveryFormatResamplesAndSpreadsAnyFile)
{
    for (const char* name : {"voice.wav", "stereo.ogg", "voice.g721", "stereo.mp3"}) {
        SCOPED_TRACE(name);
        AudioFile file;
        file.SetDeliveryFormat(44100, 2);
        ASSERT_TRUE(file.OpenFile(DataPath(QString::fromLatin1(name))));
        EXPECT_EQ(file.ArrayFrequency(), 44100);
        EXPECT_EQ(file.ArrayChannels(), 2);
        const qint64 ms = file.LengthMs();
        EXPECT_NEAR(double(file.nSamples()), ms * 44.1, 44.1 * 30);
        // readFile takes frames but returns samples: 44100 * 2 / 10 / 2 = 4410 frames, which is
        // 8820 values in two channels.
        const SampleArray block = file.readFile(file.ArrayFrequency() * file.ArrayChannels() / 10 / 2);
        EXPECT_EQ(block.size(), 8820);
        qint64 total = block.size() / 2;
        for (SampleArray b = file.readFile(44100); !b.isEmpty(); b = file.readFile(44100))
            total += b.size() / 2;
        EXPECT_NEAR(double(total), double(file.nSamples()), 2304.0 * 2);
    }
    // Without it a file keeps its own format.
    AudioFile own;
    ASSERT_TRUE(own.OpenFile(DataPath(QStringLiteral("voice.wav"))));
    EXPECT_EQ(own.ArrayFrequency(), 22050);
    EXPECT_EQ(own.ArrayChannels(), 1);
}
