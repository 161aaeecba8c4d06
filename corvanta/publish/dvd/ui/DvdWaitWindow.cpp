/*
 * Runs a long job on the window's own thread while keeping the window alive. Showing the window
 * starts a one-shot timer, whose tick calls the derived class's StartItUp and then closes the
 * dialog. The job must call ShowProgress regularly, because that is where the bar is repainted and
 * waiting clicks are handled. Cancel only raises cancelFlag, which the job has to check and act on
 * by returning.
 */
#include "DvdWaitWindow.h"

#include "Clock.h"
#include "MessagePump.h"
#include "PictureBox.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

DvdWaitWindow::DvdWaitWindow(const QString& name, const QString& caption, const QString& waitText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(400, 128);
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(16, 16, 32, 32);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveDVDIcon).pixmap(32, 32));
    lblWait = new QLabel(waitText, this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setGeometry(60, 14, 324, 40);
    lblWait->setWordWrap(true);
    lblWait->setTextFormat(Qt::PlainText);
    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(16, 60, 368, 20);
    pctProgress->SetBorder(false);
    cmdExit = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(292, 90, 92, 26);
    // The lambda calls the virtual method at click time, so an override in a derived class takes
    // effect.
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    tmrStart = cv::CurrentClock().CreateTimer();
    tmrStart->SetSingleShot(true);
    tmrStart->SetInterval(10);
    tmrStart->OnTick([this] {
        tmrStart->Stop();
        if (m_started)
            return;
        // Set before the job, since the job lets messages through and a further tick or show event
        // must not start it a second time.
        m_started = true;
        StartItUp();
        // Must come before done, as closeEvent and reject hold the window open until it is set.
        // The result is Accepted after a cancelled job too, so callers can't tell the two apart by
        // it.
        m_finished = true;
        done(QDialog::Accepted);
    });
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
    pctProgress_Paint();
}

DvdWaitWindow::~DvdWaitWindow() { mdlKNVL::FormUnloaded(this); }

// A click on Cancel is handled during the Wait, so cancelFlag can have changed by the time this
// returns.
void DvdWaitWindow::ShowProgress(float percent)
{
    progressPercent = percent;
    pctProgress_Paint();
    cv::CurrentMessagePump().Wait(1);
}

void DvdWaitWindow::pctProgress_Paint()
{
    mdlProgressPaint::PaintProgress(pctProgress, progressPercent, false, false, false, false);
    pctProgress->update();
}

void DvdWaitWindow::cmdExit_Click() { cancelFlag = true; }

void DvdWaitWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window hidden and shown again during the job does not start the timer anew.
    if (!m_started)
        tmrStart->SetEnabled(true);
}

void DvdWaitWindow::closeEvent(QCloseEvent* event)
{
    // No close box: only the end of the job closes the window.
    if (!m_finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DvdWaitWindow::reject()
{
    // Esc is Cancel while the job runs.
    if (!m_finished)
        cmdExit_Click();
    else
        QDialog::reject();
}
