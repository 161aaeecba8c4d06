#pragma once

#include "GrabTrackWindow.h"

namespace cv {
class Timer;
}

// "Grab Audio CD Track", the default grab window: drives numbered from 0,
// durations from the tracks' bytes, lookup progress on the grab bar ending at
// 95 percent or more, blank looked-up titles leave "Track n", and a new disc
// is read only on Refresh, F5 or a drive selection.
class frmGrabTrackFox final : public GrabTrackWindow {
    Q_OBJECT
public:
    explicit frmGrabTrackFox(QWidget* parent = nullptr);
    ~frmGrabTrackFox() override;

    void GetDBInfo() override;
    // The lookup's progress, as the CD layer's steps turn into it.
    void FreeDBEvent(double percent, const QString& statusText);

protected:
    void ListDrives() override;
    int DriveNumber(int index) const override;
    void FillTrackList(bool albumData) override;
    bool StartRip(int row, const QString& path) override;
    void MarkRow(int row) override;
    void CloseAfterGrab() override;

private:
    void PopulateTrackList(bool albumData);
    void tmrAfterAlbumInfoFound_Timer();

    std::unique_ptr<cv::Timer> tmrAfterAlbumInfoFound;
};
