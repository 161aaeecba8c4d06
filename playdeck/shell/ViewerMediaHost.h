#pragma once

#include <QString>

class PlaydeckPlayer;

// What the media players window hands to the project viewer: the end of a
// narration, of the sound item and of a slideshow track, and the sound
// item's play time. The viewer implements it and registers with
// frmMusicControls while it is open; one that goes away unregisters itself.
class ViewerMediaHost {
public:
    virtual ~ViewerMediaHost();

    virtual void StopPlayingNarration() = 0;
    // The sound panel's mode (6: a sound is present and stopped).
    virtual void ASChangeMode(int mode) = 0;
    // A slideshow player played its track to the end.
    virtual void MusicTrackEnded(PlaydeckPlayer* player) = 0;
    // The caption of the sound item's time label.
    virtual void SetAudioTimeText(const QString& text) = 0;
};
