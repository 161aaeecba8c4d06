#pragma once

#include "BurnWindowPeer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cv {
class DiscBurner;
class PictureBox;
class Timer;
} // namespace cv

// The burn window: every disc of the program, and the ISO file of an
// auto-run disc, is made here. A caller resets it (Initialize_stuff), says
// what to burn and shows it modally; the window lists the burning devices,
// builds the burner's project for the kind, watches the medium in the chosen
// drive twice a second and burns, reporting the burner's progress. Closing
// only hides it: it lives as long as the program, and the options set on its
// burner persist from one use to the next.
// The folders the window reads: the current project's and the per-user ones.
struct BurnFolders {
    QString project; // "…/KVP00001/"
    QString readers;
    QString localData; // Module3 kind 2
    QString data; // Module3 kind 1: the staging movie, the logs
    QString frontPage;
    QString dvdWork; // holds "DVD/VIDEO_TS"
    static BurnFolders Current();
};

class frmBurn final : public QDialog, public BurnWindowPeer {
    Q_OBJECT
public:
    explicit frmBurn(cv::DiscBurner& burner, QWidget* parent = nullptr);
    ~frmBurn() override;

    // BurnWindowPeer.
    void Initialize_stuff() override;
    void SetupISOMode(bool isoMode) override;
    void SetWhatToBurn(BurnKind kind) override { WhatToBurn = int(kind); }
    void SetVideoFilename(const QString& path) override { VideoFilename = path; }
    void ShowModal(const PublishSource& source) override;

    // Shows the window without waiting (tests and the modal show).
    void Begin(const PublishSource* source);
    // The window became active.
    void Activate();

    bool CreateTheProject(bool forceUdf);
    bool CreateAutorunProject();
    void GetTheStatus(bool force);
    void enableStuff(bool enabled);
    void cboDrives_Click();
    void cmdBurn_Click();
    void cmdCancel_Click();
    void cmdErase_Click();
    void cmdBrowse_Click();
    // "Trouble burning?": the burner settings window, modal.
    void lblProjectsFolder_Click();

    // Public variables of the callers.
    int WhatToBurn = 0;
    QString VideoFilename;

    // Window state.
    bool IsoFileMode = false;
    bool ProjectCreated = false;
    bool DrivesListed = false;
    bool Loading = false;
    bool WaitingForScan = false;
    bool CancelRequested = false;
    int LastMediumStatus = 123;
    float ProgressPercent = 0;
    double BytesNeeded = 0;
    QString DoneErrorText;
    QString LastDriveLetter;
    int DiscsBurned = 0;

    QLabel* lblStatus;
    QLabel* lblStatus2;
    QLabel* lblTitle;
    QLabel* lblRequired;
    QLabel* lblVideoDVDType;
    QLabel* Label1;
    QComboBox* cboDrives;
    QLineEdit* txtISO;
    QPushButton* cmdBrowse;
    cv::PictureBox* pctProgress;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdBurn;
    QPushButton* cmdCancel;
    QPushButton* cmdErase;
    QLabel* lblProjectsFolder;
    QLabel* imgHelpSmall;
    std::unique_ptr<cv::Timer> Timer1;
    std::unique_ptr<cv::Timer> Timer2;
    std::unique_ptr<cv::Timer> tmrDoneBurning;

    cv::DiscBurner& burner;
    // Where the folders come from; tests point it at their own.
    std::function<BurnFolders()> FoldersSource = &BurnFolders::Current;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void ListDevices();
    void ShowStatus2(const QString& text);
    void PlaceHelpIcon();
    void pctProgress_Paint();
    void Timer1_Timer();
    void tmrDoneBurning_Timer();
    void RestorePointer();
    void BurnerWarning();

    const PublishSource* m_source = nullptr;
    bool m_busyPointer = false;
};

// The burn window of this process, made on first use over the program's
// burner; it stays loaded for the life of the program.
void InstallBurnWindow(QWidget* parent);

// The main window's logging mode, read when an auto-run project is built.
extern std::function<bool()> BurnLoggingMode;
