#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace cv {
class AltDvdWriter;
class PictureBox;
class Timer;
} // namespace cv

// "Burn Video DVD": the authored VIDEO_TS folder written through the second
// DVD writer. It lists the first two burning devices, describes the disc in
// the chosen one every second until a burn starts, and shows what the writer
// reports through its two messages (a status code, the progress in percent).
// It does not close itself when the writer is done.
class frmBurnAW final : public QDialog {
    Q_OBJECT
public:
    explicit frmBurnAW(cv::AltDvdWriter& writer, QWidget* parent = nullptr);
    ~frmBurnAW() override;

    void Form_Load();
    void cboDrives_Click();
    void cmdBurn_Click();
    void Command1_Click();
    void cmdCancel_Click();
    // The writer's messages: 305 a status code in wParam, 306 the progress in
    // lParam. Returns 0.
    long WindowProc(int message, int wParam, int lParam);

    // The write progress in percent (message 306).
    int longprogress = 0;
    // The device text chosen in the list, handed to the writer.
    QString SelectedDevice;
    // The folder written: the DVD work folder's VIDEO_TS.
    QString InputFolder;
    // How often the status label took a new text.
    int StatusChanges = 0;

    QLabel* Label1;
    QComboBox* cboDrives;
    QLabel* Label2;
    QLabel* lblDiscStatus;
    QLabel* lblStatus;
    cv::PictureBox* pctProgress;
    QPushButton* cmdBurn;
    QPushButton* Command1;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;
    std::unique_ptr<cv::Timer> Timer1;
    std::unique_ptr<cv::Timer> tmrShowStatus;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WriteEnded();
    void Unload();

    cv::AltDvdWriter& m_writer;
    bool m_writing = false;
    bool m_unloaded = false;
};

// The main window's alternate Video DVD burn: the window on the program's
// burner (the burn window's), shown modally.
void ShowAlternateDvdBurner(QWidget* parent);
