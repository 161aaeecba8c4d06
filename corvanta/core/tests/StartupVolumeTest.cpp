#include "AudioSystem.h"
#include "SimulatedAudioSystem.h"
#include "StartupServices.h"

#include <gtest/gtest.h>

namespace {

// The splash's volume goes to a real player and is read back from it, also
// on a machine without a sound card.
TEST(StartupVolume, ReachesThePlayerWithOrWithoutADevice)
{
    for (int outputs : {0, 1}) {
        cv::SimulatedAudioSystem system(outputs, 0);
        cv::SetAudioSystem(&system);
        mdlRaredo::StartupServices services;
        services.SetDeviceVolume(70000);
        EXPECT_EQ(services.DeviceVolume(), 65535);
        services.SetDeviceVolume(1234);
        EXPECT_EQ(services.DeviceVolume(), 1234);
        cv::SetAudioSystem(nullptr);
    }
}

} // namespace
