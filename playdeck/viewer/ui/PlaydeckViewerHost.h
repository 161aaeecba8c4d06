#pragma once

#include "ProjectViewerHost.h"

#include <QPointer>

#include <functional>

class frmPlaydeckProject;

// The menu page's project viewer: every showing loads a fresh viewer window
// on the start request (an open one is unloaded first by the menu page).
class PlaydeckViewerHost final : public ProjectViewerHost {
public:
    PlaydeckViewerHost();
    ~PlaydeckViewerHost() override;

    bool IsLoaded() const override;
    void Show() override;
    void Unload() override;
    void SetIconEnabled(int index, bool enabled) override;
    void SetMusicIcon(bool playing) override;
    void UnloadMovieWindow() override;

    // Whether the menu page's background music plays.
    std::function<bool()> BackgroundMusicOn;
    // Shown maximized (false: at its design size, as tests want it).
    bool ShowMaximized = true;

    frmPlaydeckProject* Window() const;

private:
    QPointer<frmPlaydeckProject> m_window;
};
