/*
 * Plays the viewer's sound items, narrations and slideshow music on players looked up by name, and
 * keeps the look the window paints. A click or a player's event changes the mode or starts a
 * volume fade, and the step that follows waits in the fade's callback. A callback that uses the
 * panel first checks that the panel still lives and, where a newer request can replace it, that it
 * is still wanted. Four timers drive the blinking, the progress bar, the music button's flash and
 * the countdown of a slideshow's entry.
 */
#include "ViewerSoundPanel.h"

#include "Clock.h"
#include "FileSystem.h"
#include "FrontPageLogic.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "frmMusicControls.h"
#include "mdlAudio.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlPlaydeck2.h"

#include <QPointer>

#include <cmath>
#include <exception>

ViewerSoundHost::~ViewerSoundHost() = default;

namespace {

constexpr quint32 kGreen = 0x8000;

struct ColorSet {
    quint32 time;
    quint32 timeBack;
    quint32 statusBack;
};

ColorSet ColorsOf(int set)
{
    if (set == 5)
        return {0xC0C0C0, 0x202020, 0x000000};
    return {0xDCD8CB, 0x473E27, 0x413021};
}

bool IsMp3(const QString& path)
{
    return mdlKNVL::GetExtension(path).toUpper() == QLatin1String("MP3");
}

QString OnDisk(const QString& path)
{
    const QString resolved = cv::fs::ResolvePath(path);
    return resolved.isEmpty() ? path : resolved;
}

// A music entry names a file below the project's Files folder as its folder
// key, "\" and a bare name; anything else is as good as missing.
bool IsMusicKey(const QString& name)
{
    // The split keeps empty parts, so a doubled backslash gives three parts and fails, as does a
    // deeper path such as a\b\c. With exactly two parts PlayNextMusicSteps can swap the one
    // backslash for a slash and stay directly inside a folder of Files.
    const QStringList parts = name.split(QLatin1Char('\\'));
    return parts.size() == 2 && cv::fs::IsFolderKey(parts.at(0)) && cv::fs::IsBareName(parts.at(1));
}

// Turns whatever the steps throw into an error report under the procedure's name. A callback that
// waits for a fade needs its own Reporting or Quietly, since the one around the call that started
// the fade may have returned by then.
template<typename F> void Reporting(const char* procedure, F&& steps)
{
    try {
        steps();
    } catch (const std::exception& e) {
        mdlPlaydeck2::ReportError(0, QString::fromLocal8Bit(e.what()), QString::fromLatin1(procedure), QString());
    } catch (...) {
        mdlPlaydeck2::ReportError(0, QStringLiteral("unknown error"), QString::fromLatin1(procedure), QString());
    }
}

template<typename F> void Quietly(F&& steps)
{
    try {
        steps();
    } catch (...) {
    }
}

} // namespace

ViewerSoundPanel::ViewerSoundPanel(ViewerSoundHost& host)
        : m_host(host), m_blink(cv::CurrentClock().CreateTimer()), m_progress(cv::CurrentClock().CreateTimer()),
          m_flash(cv::CurrentClock().CreateTimer()), m_nextMusic(cv::CurrentClock().CreateTimer())
{
    // The default hooks ask for the current menu page on each call, so a page that opens or closes
    // later is followed. Without a page ToggleMusic runs `then` at once, so that whatever waits
    // for it still goes on.
    BackgroundMusicFile = [] {
        FrontPageLogic* page = FrontPageLogic::Current();
        return page ? page->BackgroundMusicFile : QString();
    };
    ToggleMusic = [](const std::function<void()>& then) {
        if (FrontPageLogic* page = FrontPageLogic::Current())
            page->ToggleMusic(then);
        else if (then)
            then();
    };
    StartBackgroundMusic = [](const QString& file) {
        if (FrontPageLogic* page = FrontPageLogic::Current())
            page->StartBackgroundMusic(file);
    };
    m_blink->SetInterval(400);
    m_blink->OnTick([this] { Quietly([this] { BlinkTick(); }); });
    m_progress->SetInterval(100);
    m_progress->OnTick([this] { Quietly([this] { ProgressTick(); }); });
    m_progress->SetEnabled(true);
    m_flash->SetInterval(200);
    m_flash->OnTick([this] { Quietly([this] { FlashTick(); }); });
    m_nextMusic->SetInterval(1000);
    m_nextMusic->OnTick([this] { Quietly([this] { NextMusicTick(); }); });
    m_look.picture[ButtonStop] = ButtonPicture::Disabled;
    m_look.tag[ButtonStop] = QStringLiteral("2");
}

// Defined here because the header only forward-declares cv::Timer, and unique_ptr needs the
// complete type to delete it.
ViewerSoundPanel::~ViewerSoundPanel() = default;

PlaydeckPlayer* ViewerSoundPanel::Player(const char* name)
{
    frmMusicControls* players = frmMusicControls::Instance();
    return players ? players->Player(QString::fromLatin1(name)) : nullptr;
}

void ViewerSoundPanel::Attach()
{
    if (frmMusicControls* players = frmMusicControls::Instance())
        players->SetViewer(this);
}

void ViewerSoundPanel::Changed()
{
    m_host.SoundPanelChanged();
}

void ViewerSoundPanel::ASCheckForFile()
{
    ChangeMode(!ASSoundFile.isEmpty() && mdlKNVL::FileExists(ASSoundFile) ? ModeStopped : ModeNoSound);
}

// The tag follows the picture: 0 is up, 1 pressed, 2 greyed. A button already in the wanted state
// is left alone, so Pause, held down while playing turns to paused, keeps its pressed picture.
// Repainting is left to the caller.
void ViewerSoundPanel::EnablePlayButton(int index, bool enabled)
{
    if (index < 0 || index > 3 || m_look.enabled[index] == enabled)
        return;
    m_look.enabled[index] = enabled;
    m_look.picture[index] = enabled ? ButtonPicture::Up : ButtonPicture::Disabled;
    m_look.tag[index] = enabled ? QStringLiteral("0") : QStringLiteral("2");
}

void ViewerSoundPanel::ASDisplayColorSet(int set)
{
    const ColorSet colors = ColorsOf(set);
    if (m_look.timeColor == colors.time)
        return;
    m_look.timeColor = colors.time;
    m_look.fillColor = colors.time;
    m_look.timeBackColor = colors.timeBack;
    m_look.statusBackColor = colors.statusBack;
}

// Sets the buttons, colours, blinking and status bar for the mode, then stores it. A blink timer
// that runs already is not started again, so pausing and resuming keep its rhythm. A number
// outside the four modes changes no look but is still stored.
void ViewerSoundPanel::ChangeMode(int mode)
{
    Quietly([&] {
        switch (mode) {
        case ModeNoSound:
            EnablePlayButton(ButtonPlay, false);
            EnablePlayButton(ButtonStop, false);
            EnablePlayButton(ButtonPause, false);
            ASDisplayColorSet(5);
            m_blink->SetEnabled(false);
            m_look.timeText = QStringLiteral("0:00 ");
            m_look.fillWidth = 0;
            m_look.statusClickable = false;
            break;
        case ModePlaying:
            EnablePlayButton(ButtonPlay, false);
            EnablePlayButton(ButtonStop, true);
            EnablePlayButton(ButtonPause, true);
            ASDisplayColorSet(1);
            if (!m_blink->Enabled())
                m_blink->SetEnabled(true);
            m_look.statusClickable = true;
            break;
        case ModePaused:
            EnablePlayButton(ButtonPlay, true);
            EnablePlayButton(ButtonStop, true);
            EnablePlayButton(ButtonPause, true);
            ASDisplayColorSet(1);
            if (!m_blink->Enabled())
                m_blink->SetEnabled(true);
            m_look.statusClickable = false;
            break;
        case ModeStopped:
            EnablePlayButton(ButtonPlay, true);
            EnablePlayButton(ButtonStop, false);
            EnablePlayButton(ButtonPause, false);
            ASDisplayColorSet(4);
            m_blink->SetEnabled(false);
            // The file is loaded here to learn its length: a Duration of 2.5 becomes 2500 ms for
            // the time text. Without multimedia, file or player the text stays as it was.
            if (!Playdeck::NoMultimedia && mdlKNVL::FileExists(ASSoundFile)) {
                if (PlaydeckPlayer* audio = Player("leadAudioPlayer")) {
                    audio->Control()->SetSourceFile(OnDisk(ASSoundFile));
                    const double ms = std::nearbyint(audio->Control()->Duration() * 1000.0);
                    m_look.timeText = QLatin1Char(' ') + mdlAudio::MillisecondsToTimeText(qint32(ms), false);
                }
            }
            m_look.fillWidth = StatusBarWidth;
            m_look.statusClickable = false;
            break;
        default:
            break;
        }
        SoundMode = mode;
    });
    Changed();
}

// Alternates the fill between the set's colour and a darker value: 0xDCD8CB times 0.75 rounds to
// 0xA5A298, and the next tick puts 0xDCD8CB back.
void ViewerSoundPanel::BlinkTick()
{
    // The whole 24-bit value is scaled, not each channel.
    if (m_look.fillColor == m_look.timeColor)
        m_look.fillColor = quint32(std::nearbyint(double(m_look.fillColor) * 0.75));
    else
        m_look.fillColor = m_look.timeColor;
    Changed();
}

void ViewerSoundPanel::ProgressTick()
{
    if (Playdeck::NoMultimedia)
        return;
    PlaydeckPlayer* audio = Player("leadAudioPlayer");
    if (!audio || !audio->IsRunning())
        return;
    // Positions run from 0 to 10000, so 2500 fills 50 of 200 pixels. The fraction is cut off, and
    // the window repaints only when a whole pixel has changed, not at every tick.
    const int width = int(double(audio->Control()->TrackingPosition()) / 10000.0 * StatusBarWidth);
    if (width != m_look.fillWidth) {
        m_look.fillWidth = width;
        Changed();
    }
}

// The inverse of ProgressTick: a press at pixel 50 of 200 seeks to 2500. The width test also keeps
// the division from a zero divisor. The fill is not moved here; a later progress tick draws it.
void ViewerSoundPanel::StatusMouseDown(int x)
{
    if (Playdeck::NoMultimedia || SoundMode != ModePlaying || StatusBarWidth <= 0)
        return;
    Quietly([&] {
        if (PlaydeckPlayer* audio = Player("leadAudioPlayer"))
            audio->Control()->SetTrackingPosition(qint32(std::nearbyint(double(x) / StatusBarWidth * 10000.0)));
    });
}

void ViewerSoundPanel::SetAudioTimeText(const QString& text)
{
    if (m_look.timeText == text)
        return;
    m_look.timeText = text;
    Changed();
}

void ViewerSoundPanel::ButtonMouseDown(int index)
{
    if (index < 0 || index > 3 || !m_look.enabled[index] || m_look.tag[index] == QLatin1String("1"))
        return;
    m_look.picture[index] = ButtonPicture::Down;
    m_look.tag[index] = QStringLiteral("1");
    Changed();
}

void ViewerSoundPanel::ButtonMouseUp(int index)
{
    if (index < 0 || index > 3 || !m_look.enabled[index])
        return;
    m_look.picture[index] = ButtonPicture::Up;
    m_look.tag[index] = QStringLiteral("0");
    Changed();
}

void ViewerSoundPanel::ButtonClick(int index)
{
    if (index < 0 || index > 3 || !m_look.enabled[index])
        return;
    if (index == ButtonPlay)
        ASClickedPlay();
    else if (index == ButtonStop)
        ASClickedStop();
    else if (index == ButtonPause)
        ASClickedPause();
}

void ViewerSoundPanel::LinkHovered(bool over)
{
    const quint32 color = over ? 0xFFFFFF : 0xC0C0C0;
    if (m_look.linkColor == color)
        return;
    m_look.linkColor = color;
    Changed();
}

// The cases are tried in order: a file already playing as background music only flashes the music
// button, an MP3 is left alone, and a paused sound resumes. Otherwise the file is loaded, the
// music fades to 30 and the sound starts.
void ViewerSoundPanel::ASClickedPlay()
{
    if (Playdeck::NoMultimedia)
        return;
    Reporting("ASClickedPlay", [this] {
        Attach();
        QPointer<PlaydeckPlayer> music = Player("leadPlayBackground");
        // The sound is the background music already.
        if (BackgroundMusicFile && ASSoundFile == BackgroundMusicFile() && music && music->IsRunning()) {
            FlashBackgroundMusic();
            return;
        }
        if (IsMp3(ASSoundFile))
            return;
        if (SoundMode == ModePaused) {
            ASClickedPause();
            return;
        }
        QPointer<PlaydeckPlayer> audio = Player("leadAudioPlayer");
        if (!audio)
            return;
        m_look.fillWidth = 0;
        // Loaded before the fade begins: if this throws, the music keeps its volume and no new
        // request is counted.
        audio->Control()->SetSourceFile(OnDisk(ASSoundFile));
        // The sound starts once the music is down; a stop or another play
        // meanwhile has the last word.
        const int request = ++m_soundRequest;
        mdlPlaydeck2::ChangeLeadVolume(music, 30, 1.0f, [this, alive = m_fades.Token(), audio, request] {
            // The token is tested first, because m_soundRequest may be read only while the panel
            // lives. If play took request 1 and Stop made it 2 during the fade, this callback
            // finds its 1 outdated and starts nothing.
            if (alive.expired() || request != m_soundRequest || !audio)
                return;
            Reporting("ASClickedPlay", [&] {
                mdlPlaydeck2::SetLeadVolume(audio, 100);
                audio->Control()->Run();
                ChangeMode(ModePlaying);
            });
        });
    });
}

// One toggle for pausing and resuming. The mode changes before the fade, so a second click during
// it takes the resuming branch, and the first fade's callback then sees ModePlaying and does not
// pause the player.
void ViewerSoundPanel::ASClickedPause()
{
    if (Playdeck::NoMultimedia)
        return;
    Quietly([this] {
        QPointer<PlaydeckPlayer> audio = Player("leadAudioPlayer");
        if (!audio)
            return;
        if (SoundMode == ModePlaying) {
            ChangeMode(ModePaused);
            mdlPlaydeck2::ChangeLeadVolume(audio, 0, 0.2f, [this, alive = m_fades.Token(), audio] {
                // Unless it was played on meanwhile.
                if (!alive.expired() && audio && SoundMode == ModePaused)
                    Quietly([&] { audio->Control()->Pause(); });
            });
        } else if (SoundMode == ModePaused) {
            ChangeMode(ModePlaying);
            audio->Control()->Run();
            mdlPlaydeck2::ChangeLeadVolume(audio, 100, 0.2f);
        }
    });
}

void ViewerSoundPanel::ASClickedStop(const std::function<void()>& then)
{
    if (Playdeck::NoMultimedia) {
        if (then)
            then();
        return;
    }
    ++m_soundRequest;
    QPointer<PlaydeckPlayer> audio = Player("leadAudioPlayer");
    // The sound and the music are the player's: they stop and come back
    // also when the viewer has closed meanwhile.
    mdlPlaydeck2::ChangeLeadVolume(audio, 0, 0.2f, [this, alive = m_fades.Token(), audio, then] {
        Quietly([&] {
            if (audio)
                audio->Control()->Stop();
            if (!alive.expired())
                ChangeMode(ModeStopped);
        });
        // Stands outside Quietly and the token test, so the music returns to 100 even when Stop
        // threw or the panel is gone; Player is static and needs no panel. `then` is handed on as
        // it is and must check for itself that its owner lives.
        mdlPlaydeck2::ChangeLeadVolume(Player("leadPlayBackground"), 100, 1.0f, then);
    });
}

void ViewerSoundPanel::ASChangeMode(int mode)
{
    ChangeMode(mode);
    // Played to its end: the music comes back as after Stop.
    if (mode == ModeStopped && !Playdeck::NoMultimedia)
        Quietly([] { mdlPlaydeck2::ChangeLeadVolume(Player("leadPlayBackground"), 100, 1.0f); });
}

void ViewerSoundPanel::lblSetAsBackgroundMusic_Click()
{
    if (Playdeck::NoMultimedia)
        return;
    // Each step once the fades of the one before are over.
    ASClickedStop([this, alive = m_fades.Token()] {
        if (alive.expired())
            return;
        // `start` takes a token of its own because ToggleMusic may call it after the lambda around
        // it has returned. When no music is running there is nothing to toggle, and it is called
        // directly.
        const auto start = [this, alive = m_fades.Token()] {
            if (alive.expired())
                return;
            Quietly([this] {
                if (PlaydeckPlayer* music = Player("leadPlayBackground"))
                    music->Control()->Stop();
                if (StartBackgroundMusic)
                    StartBackgroundMusic(ASSoundFile);
                m_host.ShowBackgroundMusicButton();
                FlashBackgroundMusic();
            });
        };
        PlaydeckPlayer* music = Player("leadPlayBackground");
        if (music && music->IsRunning() && ToggleMusic)
            ToggleMusic(start);
        else
            start();
    });
}

// Counts ticks, not flashes: from 5 the button turns green at 4, 2 and 0 and black between them,
// and the sixth tick, at -1, resets it and stops the timer. A call during the flashing starts the
// count over.
void ViewerSoundPanel::FlashBackgroundMusic()
{
    FlashCount = 5;
    m_flash->SetEnabled(true);
}

void ViewerSoundPanel::FlashTick()
{
    --FlashCount;
    if (FlashCount < 0) {
        m_look.musicButtonBackColor = 0;
        m_flash->SetEnabled(false);
    } else {
        m_look.musicButtonBackColor = m_look.musicButtonBackColor == kGreen ? 0 : kGreen;
    }
    Changed();
}

void ViewerSoundPanel::PlayNarration(bool noDucking)
{
    if (Playdeck::NoMultimedia)
        return;
    Reporting("PlayNarration", [this, noDucking] {
        Attach();
        if (PlaydeckPlayer* narration = Player("leadNarration"))
            narration->Control()->Stop();
        if (NarrationFile.isEmpty())
            return;
        const QString file = NarrationFile;
        // The name is copied when the narration is asked for and compared once the fade is over:
        // if the item went from a.wav to b.wav meanwhile, the start of a.wav is dropped.
        const auto start = [this, alive = m_fades.Token(), file] {
            // The item may have changed during the fades.
            if (alive.expired() || NarrationFile != file || IsMp3(NarrationFile))
                return;
            Reporting("PlayNarration", [this] {
                QPointer<PlaydeckPlayer> narration = Player("leadNarration");
                if (!narration)
                    return;
                narration->Control()->SetSourceFile(OnDisk(NarrationFile));
                mdlPlaydeck2::SetLeadVolume(narration, 100);
                narration->Control()->Run();
                m_host.RefreshNarrationIcon();
            });
        };
        if (noDucking)
            start();
        else
            mdlPlaydeck2::ChangeLeadVolumes(Music(), 30, 1.0f, {}, start);
    });
}

QList<QPointer<PlaydeckPlayer>> ViewerSoundPanel::Music()
{
    return {Player("leadPlayBackground"), Player("leadPlayerSlideshow1"), Player("leadPlayerSlideshow2")};
}

void ViewerSoundPanel::StopPlayingNarration()
{
    if (Playdeck::NoMultimedia)
        return;
    Quietly([] {
        PlaydeckPlayer* narration = Player("leadNarration");
        // With no media loaded the music is left at its volume, which a playing sound item may
        // have lowered to 30.
        if (narration && narration->Control()->State() != cv::PlayControl::StateNoMedia) {
            narration->Control()->Stop();
            mdlPlaydeck2::ChangeLeadVolumes(Music(), 100, 1.0f, {});
        }
    });
    m_host.RefreshNarrationIcon();
}

void ViewerSoundPanel::StopAllSound(const std::function<void()>& then)
{
    if (Playdeck::NoMultimedia) {
        if (then)
            then();
        return;
    }
    ++m_soundRequest;
    QList<QPointer<PlaydeckPlayer>> order;
    for (const char* name : {"leadPlayerSlideshow1", "leadPlayerSlideshow2", "leadNarration", "leadAudioPlayer",
             "leadAudioTest", "leadPlayBackground", "leadPlayButton", "leadPlayWelcome"})
        order << Player(name);
    // The stopping step captures nothing of the panel, so the players are stopped even if the
    // panel goes away during the fades. It tests for null because Player may have put null entries
    // into the list.
    mdlPlaydeck2::ChangeLeadVolumes(
        order, 0, 0.5f,
        [](PlaydeckPlayer* player) {
            if (player)
                Quietly([player] { player->Control()->Stop(); });
        },
        then);
}

void ViewerSoundPanel::PlayNextMusic()
{
    if (Playdeck::NoMultimedia)
        return;
    Reporting("PlayNextMusic", [this] { PlayNextMusicSteps(); });
}

void ViewerSoundPanel::MusicTrackEnded(PlaydeckPlayer* player)
{
    // Only the entry playing moves the list on: a track that fades out
    // under the next one has been followed already.
    if (player && player == m_musicPlayer)
        PlayNextMusic();
}

void ViewerSoundPanel::PlayNextMusicSteps()
{
    if (MusicList.isEmpty() || !m_host.InSlideshowMode())
        return;
    Attach();
    // Taken before the count moves, so it is true only when starting from 0, not when the list
    // loops: with three entries, 3 goes to 4 and back to 1. The count also moves before the entry
    // is checked, so an unusable entry 2 is passed over and the next call takes 3.
    const bool first = CurrentMusic == 0;
    ++CurrentMusic;
    if (CurrentMusic > MusicList.size())
        CurrentMusic = 1; // the list loops for as long as the show runs
    const ParsedRecord entry = mdlFileFormat::ParseRecord(MusicList.at(CurrentMusic - 1));
    const QString name = mdlFileFormat::GetField(entry, QStringLiteral("folderFilename"), QString());
    const bool silence = name.isEmpty();
    QString path;
    if (!silence) {
        if (!IsMusicKey(name))
            return;
        path = Playdeck::ProjectPath + QStringLiteral("Files/")
            + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (mdlKNVL::GetFileClass(path) != mdlKNVL::FileClass::NativeSound || !mdlKNVL::FileExists(path))
            return; // nothing is armed: the track playing moves the list on when it ends
    }
    bool numeric = false;
    const QString secondsText
        = mdlFileFormat::GetField(entry, QStringLiteral("seconds"), QStringLiteral("5")).trimmed();
    const int seconds = secondsText.toInt(&numeric);
    // Text that is not a whole number gives 0, so the next tick moves on; a missing field counts
    // as 5. From 5 the ticks leave 4, 3, 2 and 1, and NextMusicTick moves on at the fourth.
    MusicTicksLeft = numeric ? seconds : 0;
    // A running timer keeps its rhythm.
    if (!m_nextMusic->Enabled())
        m_nextMusic->SetEnabled(true);
    // A silence has no player, so no track's end can move the list on during it; the timer does.
    if (silence)
        m_musicPlayer = nullptr;

    const bool fade = CurrentMusic == 1 ? FadeInMusic : FadeBackgroundMusic;
    // The rest once the menu's music is down; a later entry (or the end of
    // the show) meanwhile has the last word.
    const int step = ++m_musicStep;
    mdlPlaydeck2::ChangeLeadVolume(
        Player("leadPlayBackground"), 0, 0.5f, [this, alive = m_fades.Token(), step, first, fade, silence, path] {
            if (alive.expired() || step != m_musicStep || !m_host.InSlideshowMode())
                return;
            Reporting("PlayNextMusic", [&] { StartMusicEntry(first, fade, silence, path); });
        });
}

// Stops the other sounds and starts the track on a free slideshow player. Without a fade, at the
// first entry or for a silence, both slideshow players are stopped; with a fade the running one
// carries on under the new track.
void ViewerSoundPanel::StartMusicEntry(bool first, bool fade, bool silence, const QString& path)
{
    for (const char* other : {"leadPlayBackground", "leadPlayWelcome", "leadPlayButton", "leadAudioPlayer"})
        if (PlaydeckPlayer* player = Player(other))
            player->Control()->Stop();
    QPointer<PlaydeckPlayer> slide1 = Player("leadPlayerSlideshow1");
    QPointer<PlaydeckPlayer> slide2 = Player("leadPlayerSlideshow2");
    if (!slide1 || !slide2)
        return;
    // With fading between tracks the player that is playing keeps playing.
    if (slide1->IsRunning() || !fade || first || silence)
        slide2->Control()->Stop();
    if (slide2->IsRunning() || !fade || first || silence)
        slide1->Control()->Stop();
    if (silence || IsMp3(path))
        return;
    // The idle player takes the new track: slide2 while slide1 runs, otherwise slide1. Fading
    // tracks thus alternate between the two.
    QPointer<PlaydeckPlayer> fresh = slide1->IsRunning() ? slide2 : slide1;
    QPointer<PlaydeckPlayer> old = fresh == slide1 ? slide2 : slide1;
    fresh->Control()->SetSourceFile(OnDisk(path));
    // Set before Run, so that a track that fades in is not heard at full volume first.
    mdlPlaydeck2::SetLeadVolume(fresh, fade ? 0 : 100);
    fresh->Control()->Run();
    // From here on MusicTrackEnded ignores the end of the old track, as it compares with this
    // player.
    m_musicPlayer = fresh;
    if (fade) {
        // The old track goes when the fade is over, unless a later fade has
        // taken it (the next entry came first).
        mdlPlaydeck2::ChangeLeadVolumeTwo(fresh, 100, 4.0f, old, 0, [old] {
            if (old && !mdlPlaydeck2::IsFading(old))
                old->Control()->Stop();
        });
    } else if (old) {
        old->Control()->Stop();
    }
}

void ViewerSoundPanel::NextMusicTick()
{
    if (!m_host.InSlideshowMode()) {
        m_nextMusic->SetEnabled(false);
        return;
    }
    --MusicTicksLeft;
    if (MusicTicksLeft <= 1) {
        // Switched off before the call, since PlayNextMusic switches it on again for a usable
        // entry; the other way round, that entry would lose its countdown.
        m_nextMusic->SetEnabled(false);
        PlayNextMusic();
    }
}
