#pragma once

#include "SoundPanel.h"
#include "SoundPanelHost.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <memory>


// A window's sound panel with the audio objects behind it, wired as every
// host wires them: the panel's clicks take ASHost and go to the module, the
// player's and recorder's events go to the module while this host is ASHost.
// The window owns this object; when it goes, a play or recording of its own
// is ended first.
//
// Each host keeps its own target (the sound, its owner's folder, play-only)
// and puts it back into the module's globals whenever it takes ASHost, so a
// command on one window never acts on the sound another window set.
class SoundPanelWindowHost : public QObject, public SoundPanelHost {
    Q_OBJECT
public:
    enum class Kind { Editing, PlayOnly };
    // The panel goes on panelParent (the window itself when null): large for
    // an editing host, small for the play-only one. The player gets a working
    // output device; an editing host's recorder probes the input devices.
    SoundPanelWindowHost(QWidget* window, QWidget* panelParent, Kind kind);
    ~SoundPanelWindowHost() override;

    SoundPanel* Panel() override { return m_panel.data(); }
    QWidget* Window() override { return m_window.data(); }
    cv::AudioFile* AudioFile() override { return m_file.get(); }
    cv::AudioPlayer* AudioPlayer() override { return m_player.get(); }
    cv::AudioRecorder* AudioRecord() override { return m_recorder.get(); }

    // Makes this host the one the module acts on; a play or recording of the
    // previous host is ended first.
    void TakeHost();
    bool IsCurrentHost() const;
    // The sound this host attaches and its owner's folder (ending with "/").
    void SetTarget(const QString& soundFile, const QString& soundFolder);
    QString TargetSoundFile() const { return m_soundFile; }
    QString TargetSoundFolder() const { return m_soundFolder; }
    // Ends a play or a recording of this host (nothing when another host is
    // the module's).
    void StopOwnSound();

private:
    QPointer<QWidget> m_window;
    QPointer<SoundPanel> m_panel;
    std::unique_ptr<cv::AudioFile> m_file;
    std::unique_ptr<cv::AudioPlayer> m_player;
    std::unique_ptr<cv::AudioRecorder> m_recorder;
    bool m_playOnly;
    bool m_hasTarget = false;
    QString m_soundFile;
    QString m_soundFolder;
};
