/*
 * Holds one wait dialog for the process and counts nested shows in g_depth. The outermost show
 * picks the window to disable, sets the message, and either calls Appear or starts the timer that
 * does; the hide that ends it enables the window and deletes the dialog. Calls to show and hide
 * must come in pairs.
 */
#include "WaitDialog.h"

#include "PendingMessages.h"
#include "TWaitDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace sx {

namespace {
// Both pointers turn null by themselves if Qt deletes the widget, for instance along with its
// owner.
QPointer<TWaitDlg> g_dialog;
QPointer<QWidget> g_disabled;
int g_depth = 0;

void Appear()
{
    if (!g_dialog)
        return;
    g_dialog->tmrShow->stop();
    if (g_disabled)
        g_disabled->setEnabled(false);
    // Disabling a window disables the windows it owns; the dialog's Cancel
    // must stay usable.
    g_dialog->setEnabled(true);
    g_dialog->show();
    g_dialog->repaint();
}
} // namespace

void ShowWaitDialog(const QString& message, bool showNow, bool cancellable, QWidget* windowToDisable)
{
    if (!g_dialog) {
        QWidget* owner = windowToDisable ? windowToDisable->window() : QApplication::activeWindow();
        // The splash closes itself on a timer and would take the dialog along.
        if (owner && owner->windowType() == Qt::SplashScreen)
            owner = nullptr;
        g_dialog = new TWaitDlg(owner);
        QObject::connect(g_dialog->tmrShow, &QTimer::timeout, g_dialog, [] { Appear(); });
    }
    g_dialog->SetCancellable(cancellable);
    if (cancellable) {
        SetCancelRequested(false);
        g_dialog->btnCancel->setFocus();
    }
    if (g_depth == 0) {
        g_disabled = windowToDisable ? windowToDisable : QApplication::activeWindow();
        g_dialog->lblMessage->setText(message);
        if (showNow)
            Appear();
        else
            g_dialog->tmrShow->start();
    }
    ++g_depth;
}

void HideWaitDialog()
{
    if (g_dialog && g_depth == 1) {
        if (g_disabled)
            g_disabled->setEnabled(true);
        g_disabled = nullptr;
        // If the timer has not fired yet, deleting the dialog also ends its connection, so Appear
        // does not run for short work.
        delete g_dialog.data();
    }
    if (g_depth > 0)
        --g_depth;
}

TWaitDlg* CurrentWaitDialog()
{
    return g_dialog.data();
}
int WaitDialogDepth()
{
    return g_depth;
}

void UseQtForPendingMessages()
{
    // AllEvents includes user input, so a click on Cancel gets through while a reader is busy.
    SetPendingMessagesHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

} // namespace sx
