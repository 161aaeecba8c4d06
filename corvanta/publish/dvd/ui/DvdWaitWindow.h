#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
namespace cv {
class PictureBox;
class Timer;
} // namespace cv

// The shape of the Video DVD's long jobs: a small modal window without a
// close box, an icon, a wait text, a themed bar and Cancel. The job starts
// from a one-shot 10 ms timer once the window has first painted and runs on
// this thread, letting window messages through, so the bar repaints and
// Cancel is noticed.
class DvdWaitWindow : public QDialog {
    Q_OBJECT
public:
    DvdWaitWindow(const QString& name, const QString& caption, const QString& waitText, QWidget* parent);
    ~DvdWaitWindow() override;

    QLabel* imgIcon;
    QLabel* lblWait;
    cv::PictureBox* pctProgress;
    QPushButton* cmdExit;
    std::unique_ptr<cv::Timer> tmrStart;

    float progressPercent = 0;
    bool cancelFlag = false;

    // Sets and repaints the bar, then lets waiting window messages run.
    void ShowProgress(float percent);
    void pctProgress_Paint();
    virtual void cmdExit_Click();

protected:
    // The job; the window closes after it.
    virtual void StartItUp() = 0;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_started = false;
    bool m_finished = false;
};
