#pragma once

#include <QtGlobal>

class QLabel;
class QWidget;
namespace cv {
class PictureBox;
}

// A window that hosts the shared wait panel (mdlRaredo::ShowWait with a
// host). It derives from this class and points the three control members at
// its own controls when it loads: pctWait (the panel, hidden in the design),
// lblWaitMessage (the label inside it) and pctProgress (the bar inside it,
// hidden in the design). cv::WaitPanel builds a ready panel with all three.
namespace cv {

class WaitPanelHost {
public:
    QWidget* pctWait = nullptr;
    QLabel* lblWaitMessage = nullptr;
    PictureBox* pctProgress = nullptr;
    qint16 ProgressMax = 0;
    qint16 progressVal = 0;

    // Paints the bar from progressVal and ProgressMax. Hosts paint the plain
    // themed bar at progressVal / ProgressMax x 100 percent (PaintWaitBar),
    // and nothing while ProgressMax is 0; some paint nothing at all.
    virtual void pctProgress_Paint() = 0;

    // The host window itself, whose size centres the panel.
    virtual QWidget* WaitHostWindow() = 0;

protected:
    ~WaitPanelHost() = default;
};

// The usual pctProgress_Paint of a host.
void PaintWaitBar(WaitPanelHost& host);

} // namespace cv
