#pragma once

#include "FtpLogin.h"
#include "InstalledVersion.h"
#include "ProjectLock.h"
#include "UpdateList.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
namespace cv {
class PictureBox;
}
class frmDartFTP;
class frmWhatsNew;

// How the update window is started; tests replace the outside parts.
struct FreshenSetup {
    QString commandLine;
    freshen::UpdateFolders folders;
    QString updateBase; // "": no check; a manual one says why
    freshen::FtpAccount ftpAccount; // no host: FTP is not tried
    std::function<void(const QString& url)> openAddress; // the desktop opener by default
    std::function<void()> askEmail; // frmEmail, modal, by default
    std::function<void(int code)> endProcess; // QCoreApplication::exit by default
    // The update installer, handed the Updates folder; it installs what
    // checks out there. None: the files wait for Corvanta's next start.
    std::function<void(const QString& updatesFolder)> applyUpdates;
    // The public key of the update signatures; "" takes the one beside the
    // programs (folders.program + "update-public-key.pem").
    QString publicKeyPath;
};

// The update window "Check for Updates": holds the "updating.lck" lock for
// its whole life, asks the update server on its first timer tick and offers
// what it found.
class Form1 final : public QWidget {
    Q_OBJECT
public:
    explicit Form1(FreshenSetup setup, QWidget* parent = nullptr);
    ~Form1() override;

    // Shared with the small windows.
    QString WhatsNewText;
    QString email;
    bool FirstTimeEnteringEmail = false;

    freshen::InstalledVersion installed;
    QList<freshen::UpdateItem> updateItems;
    qint64 bytesToDownload = 0;
    bool ftpLoggedIn = false; // decided once per check
    frmDartFTP* dartFTP = nullptr;

    void StartItUp();
    // Downloads the ticked entries, then hands them to the installer.
    void cmdOK_Click();
    void cmdCancel_Click();
    // The progress of the running transfer (bytes of it so far).
    void ShowProgress(qint64 theProgress, const QString& theMethod, bool force);
    void ProgressPaint(float theValue);
    qint64 bytesDownloaded = 0;
    qint64 bytesShown = 0;
    bool downloadCanceled = false;
    void ShowWhatsNew();
    bool Ended() const { return m_ended; }

    QLabel* Label1 = nullptr;
    QListWidget* lstUpdateInfo = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblTotalDownload = nullptr;
    QLabel* lblProjectsFolder = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMethod = nullptr;
    QPushButton* Command3 = nullptr;
    QTimer* Timer1 = nullptr;
    QWidget* pctStatusBar = nullptr;
    cv::PictureBox* pctProgress = nullptr;
    QLabel* lblProgressBytes = nullptr;
    QLabel* lblProgressPercent = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void ProcessUpdateInfo(const QString& text);
    void lstUpdateInfo_ItemCheck();
    void EndNothingToShow(const QString& message);
    // The download ends without installing anything, saying why.
    void EndRefused(const QString& text);
    void End(int code);
    void RemoveWorkingFiles();
    QString PublicKeyPath() const;

    FreshenSetup m_setup;
    cv::ProjectLock m_lock;
    QList<freshen::UpdateEntry> m_entries;
    frmWhatsNew* m_whatsNew = nullptr;
    bool m_ended = false;
    bool m_transferring = false;
    qint64 m_lastProgressTick = -1000000;
};
