/*
 * Pins down how mdlAudio writes times as text and what it reports for good, missing and unsuitable
 * sound files. The second test reads prepared files from the test data folder.
 */
#include "TestEnvironment.h"
#include "mdlAudio.h"

#include <gtest/gtest.h>

using cv::testing::DataPath;

namespace {

TEST(mdlAudio, TimeTexts)
{
    struct Case {
        qint32 ms;
        bool roundUp;
        const char* text;
    };
    // Without roundUp, halves go to the even second: 1500 gives 2 and 2500 also gives 2, while
    // 61500 and 62500 both become 62, shown as 1:02. With it, any started second counts, so 1001
    // gives 2. Hours appear only from 3600 seconds on.
    const Case cases[] = {
        {0, false, "0:00"},
        {499, false, "0:00"},
        {500, false, "0:00"}, // half to even
        {999, false, "0:01"},
        {1500, false, "0:02"},
        {2500, false, "0:02"},
        {61500, false, "1:02"},
        {62500, false, "1:02"},
        {754000, false, "12:34"},
        {3599499, false, "59:59"},
        {3600000, false, "1:00:00"},
        {3725000, false, "1:02:05"},
        {36000000, false, "10:00:00"},
        {1, true, "0:01"},
        {1000, true, "0:01"},
        {1001, true, "0:02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlAudio::MillisecondsToTimeText(c.ms, c.roundUp), QString::fromLatin1(c.text)) << c.ms;

    EXPECT_EQ(mdlAudio::SecondsToTimeText(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(mdlAudio::SecondsToTimeText(59), QStringLiteral("0:59"));
    EXPECT_EQ(mdlAudio::SecondsToTimeText(60), QStringLiteral("1:00"));
    EXPECT_EQ(mdlAudio::SecondsToTimeText(0), QStringLiteral("0:00"));
}

TEST(mdlAudio, SoundTestsAndLengths)
{
    EXPECT_TRUE(mdlAudio::IsValidSoundFile(DataPath(QStringLiteral("voice.wav"))));
    EXPECT_FALSE(mdlAudio::IsValidSoundFile(DataPath(QStringLiteral("notasound.txt"))));
    EXPECT_EQ(mdlAudio::GetSoundLength(DataPath(QStringLiteral("voice.wav"))), 1000);
    EXPECT_EQ(mdlAudio::GetSoundLength(DataPath(QStringLiteral("stereo.wav"))), 500);
    // A missing file and one that is no sound both give 0, with no separate error value.
    EXPECT_EQ(mdlAudio::GetSoundLength(DataPath(QStringLiteral("nosuch.wav"))), 0);
    EXPECT_EQ(mdlAudio::GetSoundLength(DataPath(QStringLiteral("notasound.txt"))), 0);
}

} // namespace
