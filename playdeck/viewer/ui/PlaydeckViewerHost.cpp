/*
 * Holds the viewer window through a QPointer and passes the menu page's calls on to it. Show
 * builds and loads a window when none is loaded, then brings it to the front; the forwarding calls
 * do nothing without a loaded window.
 */
#include "PlaydeckViewerHost.h"

#include "PlaydeckGlobals.h"
#include "SlideshowView.h"
#include "ViewerMedia.h"
#include "frmPlaydeckProject.h"

#include <QGuiApplication>
#include <QScreen>

PlaydeckViewerHost::PlaydeckViewerHost() = default;

PlaydeckViewerHost::~PlaydeckViewerHost()
{
    if (m_window) {
        m_window->Unload();
        delete m_window.data();
    }
}

bool PlaydeckViewerHost::IsLoaded() const
{
    return m_window && !m_window->Unloaded();
}

void PlaydeckViewerHost::Show()
{
    if (!IsLoaded()) {
        m_window = new frmPlaydeckProject();
        // The callback and the slideshow part are in place before Form_Load runs, so loading can
        // already use them.
        m_window->BackgroundMusicOn = BackgroundMusicOn;
        SlideshowView::Attach(*m_window);
        m_window->Form_Load();
        // The normal-state place: the middle of the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    }
    if (ShowMaximized)
        m_window->showMaximized();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PlaydeckViewerHost::Unload()
{
    if (IsLoaded())
        m_window->Unload();
}

void PlaydeckViewerHost::SetIconEnabled(int index, bool enabled)
{
    if (IsLoaded())
        m_window->SetIconEnabled(index, enabled);
}

void PlaydeckViewerHost::SetMusicIcon(bool playing)
{
    if (IsLoaded())
        m_window->SetMusicIcon(playing);
}

frmPlaydeckProject* PlaydeckViewerHost::Window() const
{
    // Null before the first Show and once the window is destroyed; an unloaded window that still
    // exists is returned, so check IsLoaded too.
    return m_window.data();
}

void PlaydeckViewerHost::UnloadMovieWindow()
{
    if (IsLoaded())
        m_window->Media().UnloadMovieWindow();
}
