// The real play control on a computer without sound: no sound server
// answers here.
#include "PlayControl.h"
#include "QtPlayControl.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

namespace {

// Qt's FFmpeg backend would play into no device and crash in its audio
// thread; there is no control instead, so the player goes without sound.
TEST(QtPlayControlWithoutSound, IsNotMade)
{
    cv::PreferFfmpegMediaBackend();
    ASSERT_TRUE(QMediaDevices::audioOutputs().isEmpty());
    EXPECT_FALSE(cv::QtPlayControl::Create());
    cv::SetPlayControlFactory(nullptr);
    EXPECT_FALSE(cv::CreatePlayControl());
}

} // namespace
