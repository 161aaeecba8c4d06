#include "ProjectViewerHost.h"

#include "PlaydeckGlobals.h"

ProjectViewerHost::~ProjectViewerHost() = default;

namespace {
// Before the player sets its viewer (and after it takes it back) a showing
// only marks the viewer as open, so the menu page's logic sees the state a
// shown viewer leaves.
class NoProjectViewer final : public ProjectViewerHost {
public:
    bool IsLoaded() const override { return m_loaded; }
    void Show() override
    {
        m_loaded = true;
        Playdeck::ProjectViewerOpen = true;
    }
    void Unload() override
    {
        if (!m_loaded)
            return;
        m_loaded = false;
        Playdeck::ProjectViewerOpen = false;
    }
    void SetIconEnabled(int, bool) override { }
    void SetMusicIcon(bool) override { }
    void UnloadMovieWindow() override { }

private:
    bool m_loaded = false;
};

ProjectViewerHost* g_viewer = nullptr;
} // namespace

void SetProjectViewer(ProjectViewerHost* viewer)
{
    g_viewer = viewer;
}

ProjectViewerHost& CurrentProjectViewer()
{
    static NoProjectViewer fallback;
    return g_viewer ? *g_viewer : fallback;
}
