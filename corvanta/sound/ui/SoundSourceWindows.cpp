/*
 * Shows the sound library, CD grab and add-to-library windows modally and hands their answers back
 * as plain values. Callers get the windows through CurrentSoundSourceWindows, which prefers an
 * installed replacement to the real ones; GrabTrackFromCD also passes on the preference that picks
 * the grab window.
 */
#include "SoundSourceWindows.h"

#include "frmAddToSoundLibrary.h"
#include "frmGrabTrack.h"
#include "frmGrabTrackFox.h"
#include "frmSoundLibrary.h"
#include "mdlGrabTrack.h"
#include "mdlSettings.h"

#include <memory>

namespace {

class RealWindows final : public SoundSourceWindows {
public:
    QString ChooseFromSoundLibrary(QWidget* owner) override
    {
        frmSoundLibrary window(owner);
        window.exec();
        return window.SelectedSoundFile;
    }
    Grab GrabFromCD(QWidget* owner, bool alternate) override
    {
        std::unique_ptr<GrabTrackWindow> window;
        if (alternate)
            window = std::make_unique<frmGrabTrack>(owner);
        else
            window = std::make_unique<frmGrabTrackFox>(owner);
        window->exec();
        // The window is destroyed before the globals are read, so anything its teardown does to
        // them is already in the answer.
        window.reset();
        Grab grab;
        grab.done = mdlGrabTrack::GrabDone;
        // Without a finished grab the texts stay empty, so values left from an earlier grab are
        // not handed on.
        if (grab.done) {
            grab.file = mdlGrabTrack::GrabbedFile;
            grab.title = mdlGrabTrack::GrabbedTitle;
            grab.description = mdlGrabTrack::GrabbedDescription;
        }
        return grab;
    }
    void AddToSoundLibrary(QWidget* owner, const QString& soundFile) override
    {
        frmAddToSoundLibrary window(owner);
        window.theSoundFile = soundFile;
        window.exec();
    }
};

SoundSourceWindows* g_windows = nullptr;

} // namespace

void SetSoundSourceWindows(SoundSourceWindows* windows)
{
    // The object is not owned: whoever installs it must keep it alive until another pointer or
    // nullptr is set.
    g_windows = windows;
}

SoundSourceWindows& CurrentSoundSourceWindows()
{
    static RealWindows real;
    return g_windows ? *g_windows : real;
}

SoundSourceWindows::Grab GrabTrackFromCD(QWidget* owner)
{
    return CurrentSoundSourceWindows().GrabFromCD(owner, Preferences.AlternateGrab);
}
