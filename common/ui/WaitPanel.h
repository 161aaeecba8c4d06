#pragma once

#include <QFrame>

class QLabel;

// The wait panel as the host windows design it: a slate panel with the big
// clock, the message label 240 twips from its top and the progress bar.
// A host creates one (hidden), and points its WaitPanelHost members at it.
namespace cv {

class PictureBox;
class WaitPanelHost;

class WaitPanel final : public QFrame {
    Q_OBJECT
public:
    explicit WaitPanel(QWidget* hostWindow);

    QLabel* imgBigClock;
    QLabel* lblWaitMessage;
    PictureBox* pctProgress;

    // Points the host's members at this panel's controls.
    void AttachTo(WaitPanelHost& host);
};

} // namespace cv
