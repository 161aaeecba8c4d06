#pragma once

#include "CustomSlideshow.h"

#include <QDialog>

#include <memory>

class DarkButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class frmPlaydeckProject;
namespace cv {
class Timer;
}

// "Custom Slideshow": a slideshow made on the spot from the pictures the
// viewer has loaded — all of them, the current folder's, or the current
// folder's and its sub-folders' — with a time per picture and three
// switches. Start hands the slideshow text to the viewer.
class frmCustomSlideshow final : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomSlideshow(frmPlaydeckProject& viewer);
    ~frmCustomSlideshow() override;

    // Shows the window modally over the viewer.
    static void ShowFor(frmPlaydeckProject& viewer);

    // The one list-building pass (Timer1, once).
    void Timer1_Timer();
    // 0 is Cancel, any other index Start Slideshow.
    void lblSingleOption_Click(int index);
    void VScroll1_Change();
    cv::Timer& Timer1() { return *m_timer1; }
    // The text Start handed over (empty before).
    QString HandedText;

    QLabel* lblPictureWidth;
    QRadioButton* Option1;
    QRadioButton* Option3;
    QRadioButton* Option2;
    QLabel* Label1;
    QLabel* lblTime;
    QScrollBar* VScroll1;
    QCheckBox* chkAutoRepeat;
    QCheckBox* chkRandom;
    QCheckBox* chkDisplayTitles;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    DarkButton* cmdCancel;
    DarkButton* cmdStart;
    QWidget* pctLoadingBig;
    QWidget* pctLoadingProgress;
    QWidget* shpLoadingProgress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPlaydeckProject& m_viewer;
    CustomSlideshowLists m_lists;
    std::unique_ptr<cv::Timer> m_timer1;
};
