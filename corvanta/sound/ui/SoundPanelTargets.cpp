/*
 * Carries sound targets to the registered host windows, or to the module's globals when a slot is
 * empty.
 */
#include "SoundPanelTargets.h"

#include "SoundPanelWindowHost.h"
#include "mdlAutoPlaySound.h"

void SoundPanelTargets::Register(Host host, SoundPanelWindowHost* window)
{
    m_hosts[static_cast<int>(host)] = window;
}

void SoundPanelTargets::SetTarget(Host host, const QString& soundFile)
{
    mdlAutoPlaySound::ASSoundFile = soundFile;
    if (SoundPanelWindowHost* window = m_hosts[static_cast<int>(host)]) {
        // The old sound ends before the new file is stored; the folder stays as it was.
        window->StopOwnSound();
        window->SetTarget(soundFile, window->TargetSoundFolder());
        window->TakeHost();
    }
}

void SoundPanelTargets::SetSoundFile(const QString& soundFile)
{
    mdlAutoPlaySound::ASSoundFile = soundFile;
}

void SoundPanelTargets::CheckForFile(bool playOnly, const QString& folder)
{
    for (SoundPanelWindowHost* window : m_hosts) {
        if (window && window->IsCurrentHost()) {
            // The host's own copy is updated too, since TakeHost and StopOwnSound write it back
            // over the globals. An empty folder keeps the present one.
            window->SetTarget(mdlAutoPlaySound::ASSoundFile, folder.isEmpty() ? window->TargetSoundFolder() : folder);
            break;
        }
    }
    mdlAutoPlaySound::ASCheckForFile(playOnly, folder);
}
