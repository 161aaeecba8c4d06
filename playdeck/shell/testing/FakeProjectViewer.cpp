/*
 * Records the showings, unloads and icon changes asked of a viewer and keeps the global open flag
 * in step with its own loaded state.
 */
#include "FakeProjectViewer.h"

#include "PlaydeckGlobals.h"

void FakeProjectViewer::Show()
{
    m_loaded = true;
    Playdeck::ProjectViewerOpen = true;
    // Copies the request as it stands now; later changes to the globals leave the entry alone.
    Showings.append({Playdeck::ViewerStartFolder, Playdeck::ViewerStartSlideshow, Playdeck::OpenSearchWhenLoaded});
}

void FakeProjectViewer::Unload()
{
    // Only closings of a loaded viewer are counted.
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
