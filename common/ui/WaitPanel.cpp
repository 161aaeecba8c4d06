/*
 * Builds a hidden 460 x 92 px panel with a clock picture, a message label and a progress bar, and
 * hands its controls to a host window. AttachTo stores plain pointers in the host, so the panel
 * must live as long as the host uses them. PaintWaitBar draws the bar from the host's counters.
 */
#include "WaitPanel.h"

#include "PictureBox.h"
#include "Twips.h"
#include "WaitPanelHost.h"
#include "frmGraphics.h"
#include "mdlProgressPaint.h"

#include <QLabel>

namespace cv {

WaitPanel::WaitPanel(QWidget* hostWindow) : QFrame(hostWindow)
{
    setObjectName(QStringLiteral("pctWait"));
    const QColor back(61, 94, 109);
    setGeometry(cv::TwipsToRect(0, 0, 6900, 1380));
    setFrameShape(QFrame::Box);
    // In a Qt style sheet the double dash stands for the namespace colons. Naming the class keeps
    // the border off the labels, which are QFrames too.
    setStyleSheet(QStringLiteral("cv--WaitPanel { background-color: rgb(61, 94, 109); border: 1px solid "
                                 "rgb(25, 40, 48); }"));

    imgBigClock = new QLabel(this);
    imgBigClock->setObjectName(QStringLiteral("imgBigClock"));
    imgBigClock->setGeometry(cv::TwipsToRect(300, 300, 720, 720));
    imgBigClock->setPixmap(frmGraphics::Get().imgBigClock);

    lblWaitMessage = new QLabel(this);
    lblWaitMessage->setObjectName(QStringLiteral("lblWaitMessage"));
    lblWaitMessage->setGeometry(cv::TwipsToRect(1200, 240, 5100, 735));
    lblWaitMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWaitMessage->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    // Created after the label, the bar lies on top of it where the two overlap, from 720 to 945
    // twips down.
    pctProgress = new PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(cv::TwipsToRect(1200, 720, 5385, 225));
    pctProgress->SetBackColor(back);
    pctProgress->hide();
    hide();
}

void WaitPanel::AttachTo(WaitPanelHost& host)
{
    host.pctWait = this;
    host.lblWaitMessage = lblWaitMessage;
    host.pctProgress = pctProgress;
}

void PaintWaitBar(WaitPanelHost& host)
{
    if (host.ProgressMax == 0 || !host.pctProgress)
        return;
    // Converting before dividing keeps the fraction: 3 of 4 gives 75, where whole-number division
    // would give 0.
    mdlProgressPaint::PaintProgress(
        host.pctProgress, float(host.progressVal) / float(host.ProgressMax) * 100.0f, false, false, false, false);
}

} // namespace cv
