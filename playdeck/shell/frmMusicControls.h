#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

#include "PlaydeckPlayer.h"

class ViewerMediaHost;

// The player's media players, one per role, reached by name; no window of
// its own. A player a handler releases reads as null here. Its handlers pass the end of a sound and the sound item's
// progress to the viewer while one is registered; events that come while no
// viewer is open are dropped.
class frmMusicControls final : public QObject {
    Q_OBJECT
public:
    // Makes the eight players; nullptr when a play control cannot be made.
    static std::unique_ptr<frmMusicControls> Create(QObject* parent = nullptr);
    // The start-up's load: the one instance of the program, or, when the
    // controls cannot be made, none and Playdeck::NoMultimedia set.
    static frmMusicControls* Load();
    static void Unload();
    // The instance alive now (the last one made), or nullptr.
    static frmMusicControls* Instance();
    ~frmMusicControls() override;

    QPointer<PlaydeckPlayer> leadPlayBackground; // the menu page's music
    QPointer<PlaydeckPlayer> leadPlayWelcome; // the welcome sound
    QPointer<PlaydeckPlayer> leadPlayButton; // hover and click sounds
    QPointer<PlaydeckPlayer> leadNarration; // the shown item's narration
    QPointer<PlaydeckPlayer> leadAudioPlayer; // the viewer's sound item
    QPointer<PlaydeckPlayer> leadPlayerSlideshow1; // slideshow music, first
    QPointer<PlaydeckPlayer> leadPlayerSlideshow2; // and second player
    QPointer<PlaydeckPlayer> leadAudioTest; // length probe, never run

    // The players in their order, and one by its name (nullptr if none).
    QList<PlaydeckPlayer*> Players() const;
    PlaydeckPlayer* Player(const QString& name) const;

    void SetViewer(ViewerMediaHost* viewer) { m_viewer = viewer; }
    void ForgetViewer(ViewerMediaHost* viewer);
    ViewerMediaHost* Viewer() const { return m_viewer; }

private:
    explicit frmMusicControls(QObject* parent);
    void ConnectHandlers();

    ViewerMediaHost* m_viewer = nullptr;
};
