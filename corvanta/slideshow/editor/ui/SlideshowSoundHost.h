#pragma once

#include "SoundPanelWindowHost.h"

// The editor's "Autoplay Sound" tab: the sound panel on the slideshow item's
// narration (its folder's "Sounds" folder, the slideshow file's name and any
// extension). A slideshow that was never saved has no item and so no
// narration: the panel is off until the first save. Each click takes the
// panel back to this slideshow's narration (another window may have shown
// its own sound meanwhile).
class SlideshowSoundHost final : public SoundPanelWindowHost {
    Q_OBJECT
public:
    SlideshowSoundHost(QWidget* window, QWidget* panelParent);

    // The slideshow the editor holds: its folder ("FILES" and eight digits)
    // and file name ("" while never saved).
    void ShowSlideshow(const QString& folder, const QString& fileName);
    // The window closes: a play stops, a recording is finished.
    void Close();
    bool Attached() const { return m_attached; }

private:
    bool m_attached = false;
};
