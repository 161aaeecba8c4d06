#pragma once

#include <QString>

// The project viewer as the menu page uses it: it is shown without a modal
// wait (loading it when it is not loaded; its load reads the viewer start
// request), unloaded before every new opening, and its music icon follows
// the menu page's music. The movie window belongs to it.
class ProjectViewerHost {
public:
    virtual ~ProjectViewerHost();

    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Unload() = 0;
    virtual void SetIconEnabled(int index, bool enabled) = 0;
    // The music icon's look: playing or paused.
    virtual void SetMusicIcon(bool playing) = 0;
    virtual void UnloadMovieWindow() = 0;
};

// The menu page's viewer; one that shows nothing until one is set. nullptr
// restores that.
void SetProjectViewer(ProjectViewerHost* viewer);
ProjectViewerHost& CurrentProjectViewer();
