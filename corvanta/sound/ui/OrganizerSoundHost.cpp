/*
 * Runs a play-only panel that stays hidden until a sound item is shown, and offers itself as the
 * organizer's sound peer for as long as it lives. Showing an item stops the old sound, sets the
 * target, takes the module and then reveals the panel.
 */
#include "OrganizerSoundHost.h"

#include "SoundPanel.h"
#include "mdlAutoPlaySound.h"

OrganizerSoundHost::OrganizerSoundHost(QWidget* window, QWidget* panelParent)
    : SoundPanelWindowHost(window, panelParent, Kind::PlayOnly)
{
    if (::SoundPanel* panel = Panel())
        panel->hide();
    // A panel registered before (a test's fake) keeps the organizer's stops.
    if (!OrganizerPeers::HasSound())
        OrganizerPeers::SetSound(this);
}

OrganizerSoundHost::~OrganizerSoundHost()
{
    // Clears the peer when it is this object; one registered earlier by someone else stays.
    if (&OrganizerPeers::Sound() == static_cast<OrganizerPeers::SoundPanel*>(this))
        OrganizerPeers::SetSound(nullptr);
}

void OrganizerSoundHost::ShowSoundItem(const QString& path, const QString& folder)
{
    StopOwnSound();
    SetTarget(path, folder);
    TakeHost();
    mdlAutoPlaySound::ASCheckForFile(true, QString());
    if (::SoundPanel* panel = Panel()) {
        panel->show();
        panel->raise();
    }
}

void OrganizerSoundHost::HidePanel()
{
    StopOwnSound();
    if (::SoundPanel* panel = Panel())
        panel->hide();
}

void OrganizerSoundHost::Stop()
{
    StopOwnSound();
}
