#pragma once

#include <QString>

class QWidget;
class TWaitDlg;

// The process-wide wait dialog. Nested shows only count; the outermost hide
// closes it and enables the window it disabled.
namespace sx {

// showNow: at once; otherwise only when the work lasts longer than the show
// delay. cancellable: with Cancel, which sets CancelRequested (cleared here).
// windowToDisable: none for the active window.
void ShowWaitDialog(const QString& message, bool showNow, bool cancellable, QWidget* windowToDisable);
void HideWaitDialog();
// The dialog while one is up or waiting to appear, else none.
TWaitDlg* CurrentWaitDialog();
int WaitDialogDepth();
// Long loops of the readers let the Qt event queue run.
void UseQtForPendingMessages();

} // namespace sx
