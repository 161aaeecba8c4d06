#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
namespace cv {
class CdGrabber;
class Grid;
class PictureBox;
class Timer;
} // namespace cv

// What the two CD track grab windows share: the layout, the track grid, the
// drive list, the message panel, the progress bar, re-reading the drive,
// starting a grab, completing it on the rip's end event, and closing (which
// waits while a CD database lookup runs). Both work over the one CD layer;
// each window says how it lists drives and tracks, looks titles up and
// starts its rip. The results go to mdlGrabTrack.
class GrabTrackWindow : public QDialog {
    Q_OBJECT
public:
    ~GrabTrackWindow() override;

    // The grid's columns, by key.
    static constexpr int kTrackName = 1;
    static constexpr int kDuration = 2;
    static constexpr int kPlay = 3;
    static constexpr int kSession = 4;
    static constexpr int kTrack = 5;

    cv::CdGrabber& Grabber() { return *m_grabber; }
    bool LookupBusy() const { return lookupBusy; }
    bool AlbumFound() const { return albumFound; }
    float Progress() const { return progress; }

    // The window's procedures and the user's actions.
    void EnableThings(bool enabled);
    void RefreshTheCD();
    virtual void GetDBInfo() = 0;
    void cmdOK_Click();
    void cmdCancel_Click();
    void grid_DblClick(int row);
    void SelectDriveEntry(int index);

    QLabel* lblTitle;
    QLabel* Image1;
    QWidget* pctEverything;
    QLabel* lblAlbum;
    QLabel* lblArtist;
    QLabel* Label1;
    QComboBox* cboDrives;
    QPushButton* cmdRefresh;
    cv::Grid* grid;
    QLabel* lblGrabInfo;
    QWidget* pctMessage;
    QLabel* lblMessage;
    QLabel* lblGrabbing;
    cv::PictureBox* pctProgress;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

protected:
    GrabTrackWindow(const QString& name, const QString& caption, int trackNameWidth, bool listenShown, QWidget* parent);

    // First activation: fills cboDrives from the grabber (initialised).
    virtual void ListDrives() = 0;
    // The grabber's drive number of a cboDrives entry.
    virtual int DriveNumber(int index) const = 0;
    // Fills the grid afresh, or with albumData only rewrites the titles.
    virtual void FillTrackList(bool albumData) = 0;
    // Selects the row's track and starts its rip into path; false when the
    // rip did not start (the window has then been restored).
    virtual bool StartRip(int row, const QString& path) = 0;
    // A preview to end before anything else reads the drive.
    virtual void StopPlay() { }
    // A current-row change: the icons of the rows.
    virtual void MarkRow(int row) = 0;
    // What a finished grab does to close the window.
    virtual void CloseAfterGrab() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

    // The shared steps the windows call.
    void PaintBar();
    void ShowMessage(const QString& text);
    void EndLookupLook();
    void RestoreAfterFailedGrab(const QString& text);
    void Unload();
    void PumpMessages();
    int AddTrackRow(const QString& name, const QString& duration, int session, int track);
    QString RowText(int row) const;

    std::unique_ptr<cv::CdGrabber> m_grabber;
    bool albumFound = false;
    bool cancelFlag = false;
    bool lookupBusy = false;
    bool firstActivation = true;
    float progress = 0;
    int m_grabRow = 0;
    QString m_album; // album and artist as the finished lookup gave them
    QString m_artist;

private:
    void Form_Activate();
    void Timer1_Timer();
    void tmrClosing_Timer();
    void OnGrabFinished(bool ok);
    void SetupGrid(int trackNameWidth, bool listenShown);

    std::unique_ptr<cv::Timer> Timer1;
    std::unique_ptr<cv::Timer> tmrClosing;
    bool m_unloading = false;
    bool m_lookupLookDone = false;
};
