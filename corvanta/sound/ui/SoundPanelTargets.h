#pragma once

#include "EditorSeams.h"

class SoundPanelWindowHost;

// The project store's view of the sound panel (its Details command sets the
// panel's target before it opens an editor), over the hosts that exist: a
// target for a host registered here goes to that host, so it is its own the
// next time it takes the panel; for the others the module's globals are set,
// which the editor reads when it loads.
class SoundPanelTargets final : public SoundPanelSeam {
public:
    void Register(Host host, SoundPanelWindowHost* window);

    void SetTarget(Host host, const QString& soundFile) override;
    void SetSoundFile(const QString& soundFile) override;
    void CheckForFile(bool playOnly, const QString& folder) override;

private:
    SoundPanelWindowHost* m_hosts[4] = {};
};
