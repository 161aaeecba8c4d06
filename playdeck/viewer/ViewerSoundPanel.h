#pragma once

#include "ViewerMediaHost.h"
#include "mdlPlaydeck2.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PlaydeckPlayer;
namespace cv {
class Timer;
}

// What the sound panel asks of the viewer window around it.
class ViewerSoundHost {
public:
    virtual ~ViewerSoundHost();
    // The panel's looks changed: paint them again from ViewerSoundPanel::Look.
    virtual void SoundPanelChanged() = 0;
    // The narration button of the icon bar shows whether the narration plays.
    virtual void RefreshNarrationIcon() = 0;
    // "Background Music" appears under the item area (and stays).
    virtual void ShowBackgroundMusicButton() = 0;
    virtual bool InSlideshowMode() const = 0;
};

// Everything the viewer does with sound: the panel that plays a sound item
// (play, pause, stop, the status bar that shows and sets the position, its
// blinking, the time text), the shown item's narration, the link that makes
// the sound item the background music and the music button's flashing, a
// slideshow's music on two alternating players, and stopping all sound.
// The volumes go through the player's fades, which run on by the clock: a
// step that follows a fade runs when the fade is over, and a click or a
// player's end that comes meanwhile is handled as it comes. Nothing touches
// a player in no-multimedia mode; the looks still change.
class ViewerSoundPanel final : public ViewerMediaHost {
public:
    explicit ViewerSoundPanel(ViewerSoundHost& host);
    ~ViewerSoundPanel() override;
    ViewerSoundPanel(const ViewerSoundPanel&) = delete;
    ViewerSoundPanel& operator=(const ViewerSoundPanel&) = delete;

    // The panel's modes.
    enum : int { ModeNoSound = 1, ModePlaying = 4, ModePaused = 5, ModeStopped = 6 };
    // The buttons, by their index: play, stop and pause.
    enum : int { ButtonPlay = 0, ButtonStop = 2, ButtonPause = 3 };
    // A button's picture: up, pressed, greyed.
    enum class ButtonPicture { Up, Down, Disabled };

    // What the window paints. Colours are 0x00BBGGRR.
    struct Look {
        bool enabled[4] = {false, false, false, false};
        ButtonPicture picture[4]
            = {ButtonPicture::Disabled, ButtonPicture::Disabled, ButtonPicture::Disabled, ButtonPicture::Disabled};
        QString tag[4] = {QStringLiteral("2"), QString(), QStringLiteral("2"), QStringLiteral("2")};
        QString timeText = QStringLiteral("0:00 ");
        quint32 timeColor = 0xC0C0C0;
        quint32 timeBackColor = 0x202020;
        quint32 statusBackColor = 0x000000;
        quint32 fillColor = 0xC0C0C0;
        int fillWidth = 0; // pixels of the status bar
        bool statusClickable = false; // the status bar's own pointer (mode 4)
        quint32 linkColor = 0xC0C0C0; // "Click here to play in background"
        quint32 musicButtonBackColor = 0x000000; // behind " Background Music  "
    };
    const Look& Looks() const { return m_look; }
    // The status bar's width in pixels, as the window lays it out.
    int StatusBarWidth = 200;

    // Panel state.
    QString ASSoundFile;
    int SoundMode = ModeNoSound;
    QString NarrationFile;
    qint16 FlashCount = 0;

    // A slideshow's music: the unparsed "Music File" and "Silence" entries in
    // play order, the entry playing (1-based, 0 before the first), and the
    // show's two fade settings.
    QStringList MusicList;
    int CurrentMusic = 0;
    bool FadeInMusic = false;
    bool FadeBackgroundMusic = false;
    // Ticks of the music timer left for the entry playing.
    int MusicTicksLeft = 0;

    // The menu page's music, as the panel reaches it; by default the menu
    // page of the program.
    std::function<QString()> BackgroundMusicFile;
    std::function<void(const std::function<void()>& then)> ToggleMusic;
    std::function<void(const QString&)> StartBackgroundMusic;

    // Receives the players' ends and the sound item's time while it lives.
    void Attach();

    void ASCheckForFile();
    void ASDisplayColorSet(int set);
    void EnablePlayButton(int index, bool enabled);
    void ASClickedPlay();
    void ASClickedPause();
    // `then` runs once the sound has faded out and the music come back.
    void ASClickedStop(const std::function<void()>& then = {});
    // The button pressed and released with the left button.
    void ButtonMouseDown(int index);
    void ButtonMouseUp(int index);
    void ButtonClick(int index);
    // A press on the status bar at x pixels: a seek while playing.
    void StatusMouseDown(int x);
    // The pointer over the link, or over the rest of the panel.
    void LinkHovered(bool over);
    void lblSetAsBackgroundMusic_Click();
    void FlashBackgroundMusic();

    void PlayNarration(bool noDucking);
    // Fades each running player out in turn and stops it; then `then`.
    void StopAllSound(const std::function<void()>& then = {});

    // The players' side (the end of a narration, of the sound item, of a
    // slideshow track; the sound item's time).
    void StopPlayingNarration() override;
    // The sound item played to its end: the panel shows a stopped sound and
    // the music comes back as after Stop.
    void ASChangeMode(int mode) override;
    // Starts the next entry of the music list.
    void PlayNextMusic();
    // A slideshow player played to its end: the list moves on when it was
    // the entry playing (not a track fading out under the next one).
    void MusicTrackEnded(PlaydeckPlayer* player) override;
    void SetAudioTimeText(const QString& text) override;

    // Sets the panel for a mode.
    void ChangeMode(int mode);

    cv::Timer& tmrASBlink() { return *m_blink; }
    cv::Timer& tmrShowAudioProgress() { return *m_progress; }
    cv::Timer& tmrFlashBackgroundMusic() { return *m_flash; }
    cv::Timer& tmrSlideshowPlayNextMusic() { return *m_nextMusic; }

private:
    void Changed();
    void BlinkTick();
    void ProgressTick();
    void FlashTick();
    void NextMusicTick();
    void PlayNextMusicSteps();
    void StartMusicEntry(bool first, bool fade, bool silence, const QString& path);
    static PlaydeckPlayer* Player(const char* name);
    // The background music and the two slideshow players, as the ducking
    // fades take them.
    static QList<QPointer<PlaydeckPlayer>> Music();

    ViewerSoundHost& m_host;
    Look m_look;
    std::unique_ptr<cv::Timer> m_blink;
    std::unique_ptr<cv::Timer> m_progress;
    std::unique_ptr<cv::Timer> m_flash;
    std::unique_ptr<cv::Timer> m_nextMusic;
    mdlPlaydeck2::FadeOwner m_fades;
    // Counts the plays and stops of the sound item, and the music entries,
    // so that what waited for a fade knows whether it is still wanted.
    int m_soundRequest = 0;
    int m_musicStep = 0;
    // The player of the music entry playing.
    QPointer<PlaydeckPlayer> m_musicPlayer;
};
