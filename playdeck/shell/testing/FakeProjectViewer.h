#pragma once

#include "ProjectViewerHost.h"

#include <QList>
#include <QStringList>

// A viewer that shows nothing: it keeps the start request of every showing
// and counts what was asked of it, keeping ProjectViewerOpen as a viewer does.
class FakeProjectViewer final : public ProjectViewerHost {
public:
    struct Showing {
        QString folder;
        QString slideshow;
        bool search = false; // OpenSearchWhenLoaded as the show found it
        bool operator==(const Showing&) const = default;
    };

    bool IsLoaded() const override { return m_loaded; }
    void Show() override;
    void Unload() override;
    void SetIconEnabled(int index, bool enabled) override;
    void SetMusicIcon(bool playing) override;
    void UnloadMovieWindow() override { ++MovieUnloads; }

    QList<Showing> Showings;
    int Unloads = 0;
    int MovieUnloads = 0;
    QStringList IconCalls; // "enable 3", "playing", "paused"

private:
    bool m_loaded = false;
};
