#pragma once

#include "GrabTrackWindow.h"

namespace cv {
class AudioPlayer;
}

// "Grab Audio CD Track (Alternate)": lists every session's audio tracks with
// the drive's own minutes and seconds, previews a track from its "Listen"
// icon (26-sector blocks straight from the drive, nothing written), re-reads
// by itself when the disc changes, and reports a lookup's progress in the
// lookup label, with a box when it fails.
class frmGrabTrack final : public GrabTrackWindow {
    Q_OBJECT
public:
    explicit frmGrabTrack(QWidget* parent = nullptr);
    ~frmGrabTrack() override;

    void GetDBInfo() override;
    // A press on the "Listen" column of a row at x (grid pixels).
    void PressListen(int row, int x);
    void StopPlay() override;
    int PreviewedRow() const { return m_previewRow; }
    cv::AudioPlayer& Player() { return *AudioPlayer; }

protected:
    void ListDrives() override;
    int DriveNumber(int index) const override;
    void FillTrackList(bool albumData) override;
    bool StartRip(int row, const QString& path) override;
    void MarkRow(int row) override;
    void CloseAfterGrab() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void QueryStatus(int status);
    void LoadPlayBuffer();

    std::unique_ptr<cv::AudioPlayer> AudioPlayer;
    int m_previewSession = -1;
    int m_previewTrack = -1;
    int m_previewRow = -1;
};
