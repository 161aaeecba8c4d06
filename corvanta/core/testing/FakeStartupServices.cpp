/*
 * Replaces the start-up services with a recorder that can also fail on demand. Most calls pass
 * through Record first, so a failure chosen by failAt strikes before the call has changed
 * anything. Some calls then run the built-in default, while others only change this object's
 * members or the shared ProjectState.
 */
#include "FakeStartupServices.h"

#include "ProjectState.h"
#include "RaisedError.h"

namespace mdlRaredo {

FakeStartupServices::FakeStartupServices() : m_previous(&CurrentStartupServices())
{
    SetStartupServices(this);
}

FakeStartupServices::~FakeStartupServices()
{
    // With nothing installed the built-in defaults answer, so they need no
    // installing back.
    SetStartupServices(nullptr);
    // Comparing addresses tells whether the previous services were the built-in ones, which are
    // already back by now, or another installed object.
    if (&CurrentStartupServices() != m_previous)
        SetStartupServices(m_previous);
}

// The call is logged before it may throw, so the failing step is the last entry. The match is by
// prefix: "SetProject" fails for "SetProject 3", and "SetProject 1" would also fail for
// "SetProject 12". An empty failAt must be ruled out first, because every text starts with an
// empty one.
void FakeStartupServices::Record(const QString& call)
{
    m_calls << call;
    if (!failAt.isEmpty() && call.startsWith(failAt))
        throw cv::RaisedError(5, call, QStringLiteral("Failed on purpose"));
}

QString FakeStartupServices::ProgramFolder()
{
    return programFolder.isEmpty() ? StartupServices::ProgramFolder() : programFolder;
}

int FakeStartupServices::TwipsPerPixelX()
{
    return twipsPerPixelX;
}

void FakeStartupServices::SetScreenScaleFactor(float factor)
{
    Record(QStringLiteral("SetScreenScaleFactor"));
    screenScaleFactor = factor;
}

void FakeStartupServices::SetDebugMode(bool)
{
    // Counted rather than recorded, so it appears in no call list and failAt cannot stop it.
    ++debugModeSets;
}

void FakeStartupServices::MergeReaderInfoFiles()
{
    Record(QStringLiteral("MergeReaderInfoFiles"));
    StartupServices::MergeReaderInfoFiles();
}

void FakeStartupServices::BuildAutoRunFilesList()
{
    Record(QStringLiteral("BuildAutoRunFilesList"));
    StartupServices::BuildAutoRunFilesList();
}

void FakeStartupServices::ApplyUpdates()
{
    Record(QStringLiteral("ApplyUpdates"));
}

void FakeStartupServices::ResetFaceLabelBoxes()
{
    Record(QStringLiteral("ResetFaceLabelBoxes"));
}

void FakeStartupServices::ShowSplash()
{
    Record(QStringLiteral("ShowSplash"));
    if (onShowSplash)
        onShowSplash();
    else
        StartupServices::ShowSplash();
}

void FakeStartupServices::LoadFontList(const std::function<void(double)>& progress)
{
    Record(QStringLiteral("LoadFontList"));
    // Two fixed steps, half and whole, let a test check how the caller turns shares into progress
    // without loading a font.
    for (double share : {0.5, 1.0}) {
        fontProgress << share;
        if (progress)
            progress(share);
    }
}

void FakeStartupServices::SetDeviceVolume(qint32 volume)
{
    Record(QStringLiteral("SetDeviceVolume %1").arg(volume));
    deviceVolume = volume;
}

qint32 FakeStartupServices::DeviceVolume()
{
    Record(QStringLiteral("DeviceVolume"));
    return deviceVolume;
}

bool FakeStartupServices::SetProject(qint32 projectNumber)
{
    Record(QStringLiteral("SetProject %1").arg(projectNumber));
    // The current project changes only on success, so a refused project leaves the earlier number
    // in force.
    if (setProjectResult)
        ProjectState.ProjectNumber = projectNumber;
    return setProjectResult;
}

void FakeStartupServices::ShowMainWindow()
{
    Record(QStringLiteral("ShowMainWindow"));
}

void FakeStartupServices::HideGraphicsWindow()
{
    Record(QStringLiteral("HideGraphicsWindow"));
}

bool FakeStartupServices::SetupFTMDLL(bool silent)
{
    Record(silent ? QStringLiteral("SetupFTMDLL silent") : QStringLiteral("SetupFTMDLL"));
    return false;
}

} // namespace mdlRaredo
