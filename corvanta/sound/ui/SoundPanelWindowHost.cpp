/*
 * Ties one window's panel, player, file and optional recorder to the single set of globals in
 * mdlAutoPlaySound. Several hosts can exist, but ASHost points to one at a time; a host takes that
 * place through TakeHost before it acts on a click or a drop. Each host keeps its own target and
 * copies it into the globals when it takes over or stops, so hosts do not work on each other's
 * files.
 */
#include "SoundPanelWindowHost.h"

#include "AudioFile.h"
#include "AudioPlayer.h"
#include "AudioRecorder.h"
#include "SoundPanel.h"
#include "mdlAudio.h"
#include "mdlAudioRecord.h"
#include "mdlAutoPlaySound.h"

SoundPanelWindowHost::SoundPanelWindowHost(QWidget* window, QWidget* panelParent, Kind kind)
    : m_window(window),
      m_file(std::make_unique<cv::AudioFile>()),
      m_player(std::make_unique<cv::AudioPlayer>()),
      m_playOnly(kind == Kind::PlayOnly)
{
    m_panel = new SoundPanel(panelParent ? panelParent : window, m_playOnly);
    mdlAudio::SetAudioPlayerDevice(m_player.get());
    if (!m_playOnly) {
        m_recorder = std::make_unique<cv::AudioRecorder>();
        mdlAudioRecord::ProbeRecordingDevices(*m_recorder);
    }
    mdlRaredo::ASSetupPanel(*this, m_playOnly);
    mdlAutoPlaySound::InstallPanelServices();

    SoundPanel* panel = m_panel.data();
    connect(panel, &SoundPanel::playButtonClicked, this, [this](int index) {
        TakeHost();
        mdlAutoPlaySound::PlayButtonClicked(index);
    });
    connect(panel, &SoundPanel::soundButtonClicked, this, [this](int index) {
        TakeHost();
        mdlAutoPlaySound::SoundButtonClicked(index);
    });
    if (!m_playOnly) {
        connect(panel, &SoundPanel::filesDropped, this, [this](const QStringList& files) {
            TakeHost();
            mdlAutoPlaySound::AS_OLEDragDrop(files);
        });
    }
    // A click on the bar does not take the module over: on a panel that is not the current host it
    // does nothing.
    connect(panel->pctASStatus, &SoundStatusBar::pressedAt, this, [this](double x) {
        if (IsCurrentHost())
            mdlAutoPlaySound::ASClickOnBar(x);
    });

    cv::AudioPlayer* player = m_player.get();
    // The module's handlers work on whichever host is current, so a signal from this player is
    // dropped when another host has taken over.
    connect(player, &cv::AudioPlayer::Timer, this, [this](qint64 samples, int, int) {
        if (IsCurrentHost())
            mdlAutoPlaySound::AS_AudioPlayer_Timer(samples);
    });
    connect(player, &cv::AudioPlayer::RequestOnLoadArray, this, [this] {
        if (IsCurrentHost())
            mdlAutoPlaySound::ASLoadPlayBuffer();
    });
    connect(player, &cv::AudioPlayer::EndPlay, this, [this] {
        if (IsCurrentHost())
            mdlAutoPlaySound::AS_AudioPlayer_EndPlay();
    });
    if (cv::AudioRecorder* recorder = m_recorder.get()) {
        connect(recorder, &cv::AudioRecorder::Timer, this, [this](qint64 samples, int, int) {
            if (IsCurrentHost())
                mdlAutoPlaySound::AS_AudioRecord_Timer(samples);
        });
        connect(recorder, &cv::AudioRecorder::EndArrayRecord, this, [this] {
            if (IsCurrentHost())
                mdlAutoPlaySound::AS_AudioRecord_EndArrayRecord();
        });
    }
}

// The order matters: StopOwnSound returns at once unless this is still the current host, so it
// runs before ASHost is cleared. The signals are cut before the devices stop, so that no late one
// calls into a host being destroyed.
SoundPanelWindowHost::~SoundPanelWindowHost()
{
    // A recording is finished into its file before the objects go.
    StopOwnSound();
    if (IsCurrentHost())
        mdlAutoPlaySound::ASHost = nullptr;
    if (m_recorder)
        m_recorder->disconnect(this);
    m_player->disconnect(this);
    m_player->StopDevice();
    if (m_recorder)
        m_recorder->StopDevice();
    m_file->CloseFile();
}

bool SoundPanelWindowHost::IsCurrentHost() const
{
    return mdlAutoPlaySound::ASHost == static_cast<const SoundPanelHost*>(this);
}

void SoundPanelWindowHost::TakeHost()
{
    if (!IsCurrentHost()) {
        // Stops while ASHost still names the previous host, so the stop reaches that one's sound
        // and not this one's.
        mdlAutoPlaySound::ASStop(); // one panel plays or records at a time
        mdlAutoPlaySound::ASHost = this;
    }
    // Done even when this is already the current host, as the globals may have been changed
    // meanwhile. Without a target they are left as they are.
    if (m_hasTarget) {
        mdlAutoPlaySound::ASSoundFile = m_soundFile;
        mdlAutoPlaySound::ASSoundFolder = m_soundFolder;
    }
    mdlAutoPlaySound::ASPlayOnly = m_playOnly;
}

void SoundPanelWindowHost::SetTarget(const QString& soundFile, const QString& soundFolder)
{
    m_hasTarget = true;
    m_soundFile = soundFile;
    m_soundFolder = soundFolder;
    // A host that is not current just remembers the target; TakeHost hands it over later.
    if (IsCurrentHost()) {
        mdlAutoPlaySound::ASSoundFile = m_soundFile;
        mdlAutoPlaySound::ASSoundFolder = m_soundFolder;
    }
}

void SoundPanelWindowHost::StopOwnSound()
{
    if (!IsCurrentHost())
        return;
    // The globals get this host's own target back first, so the stop finishes a recording under
    // the file it belongs to.
    if (m_hasTarget) {
        mdlAutoPlaySound::ASSoundFile = m_soundFile;
        mdlAutoPlaySound::ASSoundFolder = m_soundFolder;
    }
    mdlAutoPlaySound::ASStop();
}
