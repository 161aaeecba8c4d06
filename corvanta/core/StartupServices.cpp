#include "StartupServices.h"

#include "mdlRaredoFTMPlugin.h"
#include "mdlRaredoProject.h"

#include "AudioPlayer.h"
#include "InstanceLock.h"
#include "mdlCommonToUpdate.h"
#include "Module3.h"
#include "mdlAudio.h"
#include "SplashWork.h"
#include "mdlRaredoAutoRunFiles.h"
#include "mdlRaredoReaderList.h"
#include "mdlRaredoStartup.h"

namespace mdlRaredo {

namespace {
StartupServices*& Installed()
{
    static StartupServices* services = nullptr;
    return services;
}
} // namespace

QString StartupServices::ProgramFolder()
{
    return cv::ProgramFolder();
}

int StartupServices::TwipsPerPixelX()
{
    return 15;
}

void StartupServices::SetScreenScaleFactor(float) { }

void StartupServices::SetDebugMode(bool) { }

void StartupServices::MergeReaderInfoFiles()
{
    mdlRaredo::MergeReaderInfoFiles();
}

void StartupServices::BuildAutoRunFilesList()
{
    mdlRaredo::BuildAutoRunFilesList(ProgramFolder(), PlayerRunTimeFileNames(ProgramFolder()), StartupMessagesWanted());
}

void StartupServices::ApplyUpdates()
{
    // Only what the signed update list vouches for is installed; nothing
    // while a running update checker holds its lock.
    mdlCommonToUpdate::ApplyUpdates(
        mdlCommonToUpdate::SetupForThisProgram(cv::InstanceLock(QStringLiteral("Corvanta")).Path(), true));
}

void StartupServices::ResetFaceLabelBoxes() { }

void StartupServices::ShowSplash()
{
    cv::SplashWork::SetVolumeFromSettings();
    cv::SplashWork::ReadVolumeBack();
    cv::SplashWork::FirstRunWork(ProgramFolder(), nullptr);
    LoadFontList(nullptr);
    cv::SplashWork::CopyChangedRunTimeFiles(ProgramFolder());
}

void StartupServices::LoadFontList(const std::function<void(double)>&) { }

namespace {
// The splash window's player, on a working output device (none without a
// sound card; the volume is kept all the same).
cv::AudioPlayer& SplashPlayer()
{
    static cv::AudioPlayer* player = [] {
        auto* p = new cv::AudioPlayer; // lives as long as the program
        mdlAudio::SetAudioPlayerDevice(p);
        return p;
    }();
    return *player;
}
} // namespace

void StartupServices::SetDeviceVolume(qint32 volume)
{
    SplashPlayer().SetDevVolume(volume); // held to 0 to 65535 by the player
}

qint32 StartupServices::DeviceVolume()
{
    return SplashPlayer().devVolume();
}

bool StartupServices::SetProject(qint32 projectNumber)
{
    return mdlRaredo::SetProject(projectNumber);
}

void StartupServices::ShowMainWindow() { }

void StartupServices::HideGraphicsWindow() { }

bool StartupServices::SetupFTMDLL(bool silent)
{
    return mdlRaredo::SetupFTMDLL(silent);
}

StartupServices& CurrentStartupServices()
{
    static StartupServices defaults;
    StartupServices* installed = Installed();
    return installed ? *installed : defaults;
}

void SetStartupServices(StartupServices* services)
{
    Installed() = services;
}

} // namespace mdlRaredo
