#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>

class QLabel;
class QPushButton;

namespace cv {
class Timer;
}

// The window shown while the main program starts, which is also its About
// box. At start-up (SplashAtStartUp) it stays at least four seconds, copies
// the sample project and the libraries on a first run, has the font list
// loaded and closes itself; as the About box it stays until OK.
class frmSplash final : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    QLabel* lblVersion;
    QLabel* lblLink;
    QLabel* lblCopyright;
    QPushButton* cmdOK;
    QWidget* pctFontProgress;
    QWidget* shpFontProgress;
    std::unique_ptr<cv::Timer> Timer1; // closing tick
    std::unique_ptr<cv::Timer> Timer3; // one-shot first-run work

    // Copies one folder tree of the program folder into the per-user folders,
    // drawing its progress on the strip.
    void ConvertFiles(const QString& folderName, bool sampleProject);

    // The shortest showing at start-up for every window made from now on;
    // -1 for the normal one. Unattended starts use a short one.
    static void SetShowTimeOverride(int ms);

    // The clock's milliseconds at load and at unload (-1 while loaded).
    qint64 LoadedAtMs() const { return m_loadedAtMs; }
    qint64 UnloadedAtMs() const { return m_unloadedAtMs; }

public Q_SLOTS:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Timer1_Timer();
    void Timer3_Timer();
    void cmdOK_Click();
    void lblLink_Click();
    void SetLinkUnderline(bool on);
    void SetFontProgress(double share);
    void Unload();

    QPixmap m_picture;
    qint64 m_loadedAtMs = 0;
    qint64 m_unloadedAtMs = -1;
    int m_showMs = 4000;
    bool m_scaleArmed = false;
    bool m_unloaded = false;
};
