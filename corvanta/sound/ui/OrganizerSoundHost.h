#pragma once

#include "OrganizerPeers.h"
#include "SoundPanelWindowHost.h"

// The organizer's small play-only panel on the selected sound item. The
// organizer owns it; while it lives it is the organizer's sound peer, so the
// organizer's stops reach it.
class OrganizerSoundHost final : public SoundPanelWindowHost, public OrganizerPeers::SoundPanel {
    Q_OBJECT
public:
    explicit OrganizerSoundHost(QWidget* window, QWidget* panelParent = nullptr);
    ~OrganizerSoundHost() override;

    // A sound item's row became current: its full path and the folder that
    // holds it (ending with "/"). The panel shows and takes the sound.
    void ShowSoundItem(const QString& path, const QString& folder);
    // Another row or no row: the panel stops and hides.
    void HidePanel();
    // The organizer's stop before row and folder changes, commands, unload.
    void Stop() override;
};
