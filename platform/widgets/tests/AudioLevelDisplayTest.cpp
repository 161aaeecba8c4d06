/*
 * Feeds short sample arrays to the level meter and checks the peaks it reports per channel, then
 * the colours of the bars it paints.
 */
#include "AudioLevelDisplay.h"
#include "TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(AudioLevelDisplay, ShowsEachChannelsPeakAndClearsOnAnEmptyArray)
{
    AudioLevelDisplay display;
    display.resize(120, 24);
    display.SetFormatArray(22050, 2);
    // Samples alternate left and right: the left peak of 32768 is held to 1.0, the right one gives
    // 16384 / 32767, about 0.5.
    display.SendArray({100, -16384, -32768, 200, 50, 0});
    EXPECT_NEAR(display.Level(0), 1.0, 1e-9);
    EXPECT_NEAR(display.Level(1), 0.5, 0.001);

    const QImage picture = display.grab().toImage();
    if (!qEnvironmentVariableIsEmpty("CV_GRAB_DIR"))
        picture.save(qEnvironmentVariable("CV_GRAB_DIR") + QStringLiteral("/levels.png"));
    // The left bar is lit to the far end, the right one only half way.
    EXPECT_NE(picture.pixelColor(110, 6), QColor(48, 48, 48));
    EXPECT_EQ(picture.pixelColor(110, 18), QColor(48, 48, 48));
    EXPECT_NE(picture.pixelColor(30, 18), QColor(48, 48, 48));

    display.SendArray({});
    EXPECT_EQ(display.Level(0), 0.0);
    EXPECT_EQ(display.Level(1), 0.0);
    display.SetFormatArray(22050, 1);
    // With one channel both samples count for channel 0, so the peak is 2000.
    display.SendArray({-1000, 2000});
    EXPECT_NEAR(display.Level(0), 2000 / 32767.0, 1e-9);
    EXPECT_EQ(display.Level(1), 0.0);
}

} // namespace
