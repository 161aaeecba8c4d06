/*
 * Keeps the pointer to the program's project viewer and hands out a recording substitute while
 * none is set. The substitute opens no window: it sets the shared open flag and logs showings,
 * unloads and icon calls.
 */
#include "FakeProjectViewer.h"

#include "PlaydeckGlobals.h"

ProjectViewerHost::~ProjectViewerHost() = default;

namespace {
ProjectViewerHost* g_viewer = nullptr;
}

void SetProjectViewer(ProjectViewerHost* viewer)
{
    // Not owned: the viewer must outlive its registration, and null brings the fallback back.
    g_viewer = viewer;
}

ProjectViewerHost& CurrentProjectViewer()
{
    static FakeProjectViewer fallback;
    return g_viewer ? *g_viewer : fallback;
}

void FakeProjectViewer::Show()
{
    m_loaded = true;
    Playdeck::ProjectViewerOpen = true;
    Showings.append({Playdeck::ViewerStartFolder, Playdeck::ViewerStartSlideshow, Playdeck::OpenSearchWhenLoaded});
}

void FakeProjectViewer::Unload()
{
    // A second unload in a row is not counted.
    if (!m_loaded)
        return;
    m_loaded = false;
    Playdeck::ProjectViewerOpen = false;
    ++Unloads;
}

void FakeProjectViewer::SetIconEnabled(int index, bool enabled)
{
    IconCalls.append((enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + QString::number(index));
}

void FakeProjectViewer::SetMusicIcon(bool playing)
{
    IconCalls.append(playing ? QStringLiteral("playing") : QStringLiteral("paused"));
}
