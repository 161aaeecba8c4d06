/*
 * Puts a wait message with an optional bar on the controls a host window lends, or on the
 * stand-alone window when there is no host. ShowWait picks the place and turns on the busy pointer
 * once the message is up without an exception; HideWait hides the place it is given and gives the
 * pointer back. Both places share one pointer flag, so a single HideWait ends the pointer after
 * several ShowWait calls.
 */
#include "mdlRaredoWait.h"

#include "ErrorReport.h"
#include "PictureBox.h"
#include "Twips.h"
#include "WaitPanelHost.h"
#include "frmPleaseWAit.h"
#include "mdlProgressPaint.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

namespace mdlRaredo {

namespace {

const QString kPrefix = QStringLiteral("Please Wait... ");
constexpr int kLabelTopWithBar = 360;
constexpr int kLabelTopWithoutBar = 480;

// One busy pointer however many calls came before; HideWait takes it away.
bool g_busy = false;

void Busy()
{
    // Qt stacks override cursors, so a second set would need a second restore.
    if (!g_busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        g_busy = true;
    }
}

void PlaceLabel(QLabel* label, bool barShows)
{
    // At 15 twips to the pixel, 360 is 24 pixels and 480 is 32, so the message sits lower when
    // there is no bar under it.
    const int top = cv::TwipsToPixels(barShows ? kLabelTopWithBar : kLabelTopWithoutBar);
    if (label->y() != top)
        label->move(label->x(), top);
}

// A null control becomes an exception that the catch in ShowWait turns into a report.
struct MissingMember : std::exception {
    const char* what() const noexcept override { return "Object variable or With block variable not set"; }
};

template<class T> T* Need(T* member)
{
    if (!member)
        throw MissingMember();
    return member;
}

void ShowOnHost(const QString& message, qint16 value, qint16 max, cv::WaitPanelHost& host)
{
    // The four members are checked before any of them is changed, so a host that lacks one keeps
    // its panel as it was.
    QWidget* window = Need(host.WaitHostWindow());
    QWidget* panel = Need(host.pctWait);
    QLabel* label = Need(host.lblWaitMessage);
    cv::PictureBox* bar = Need(host.pctProgress);

    label->setText(kPrefix + message);
    // setText leaves the painting to the event loop; repaint draws the text at once.
    label->repaint();
    panel->move(window->width() / 2 - panel->width() / 2, window->height() / 2 - panel->height() / 2);
    panel->raise();
    if (panel->isHidden()) {
        panel->show();
        // Painted before the caller's work goes on.
        QCoreApplication::processEvents();
    } else {
        panel->show();
    }
    const bool barShows = value != NoProgress;
    bar->setVisible(barShows);
    PlaceLabel(label, barShows);
    if (max != NoProgress)
        host.ProgressMax = max;
    if (value != NoProgress) {
        host.progressVal = value;
        host.pctProgress_Paint();
    }
}

void ShowAlone(const QString& message, qint16 value, qint16 max)
{
    frmPleaseWAit& w = frmPleaseWAit::Get();
    w.lblWaitMessage->setText(kPrefix + message);
    const bool barShows = value != NoProgress;
    w.pctProgress->setVisible(barShows);
    PlaceLabel(w.lblWaitMessage, barShows);
    if (max != NoProgress)
        w.ProgressMax = max;
    // Painted on every call; a hidden bar shows nothing.
    mdlProgressPaint::PaintProgress(w.pctProgress, value, false, false, false, false);
    if (w.isVisible()) {
        w.raise();
        w.repaint();
    } else {
        // A window that does not block the others; it can be shown beside a
        // modal dialog here, so it simply appears.
        w.show();
        // Other waiting events run here too, so their handlers can be entered before ShowWait
        // returns.
        QCoreApplication::processEvents();
    }
}

} // namespace

void ShowWait(const QString& message, qint16 progressValue, qint16 progressMax, cv::WaitPanelHost* hostForm)
{
    try {
        if (hostForm)
            ShowOnHost(message, progressValue, progressMax, *hostForm);
        else
            ShowAlone(message, progressValue, progressMax);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ShowWait"), 91, QString::fromUtf8(e.what()));
        // Leaves before Busy, so a failed call does not turn the pointer on.
        return;
    }
    Busy();
}

void HideWait(cv::WaitPanelHost* hostForm)
{
    if (hostForm) {
        if (hostForm->pctWait)
            hostForm->pctWait->hide();
    } else if (frmPleaseWAit::IsLoaded()) {
        frmPleaseWAit::Get().hide();
    }
    if (g_busy) {
        QGuiApplication::restoreOverrideCursor();
        g_busy = false;
    }
}

WaitWindowAside::WaitWindowAside()
{
    if (frmPleaseWAit::IsLoaded() && frmPleaseWAit::Get().isVisible()) {
        frmPleaseWAit::Get().hide();
        // Remembered so that the destructor does not bring up a window that was not showing
        // before.
        m_hidden = true;
    }
}

WaitWindowAside::~WaitWindowAside()
{
    if (m_hidden && frmPleaseWAit::IsLoaded())
        frmPleaseWAit::Get().show();
}

} // namespace mdlRaredo
