/*
 * Shows a message and, if wanted, a Cancel button whose click does no more than set a flag through
 * SetCancelRequested; it does not close the dialog. SetCancellable switches the button and fits
 * the height, and the constructor begins without it. The timer only gets its interval here and is
 * not started.
 */
#include "TWaitDlg.h"

#include "PendingMessages.h"
#include "ScreenHelpers.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TWaitDlg::TWaitDlg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Working..."));
    lblMessage = new QLabel(this);
    lblMessage->setGeometry(8, 6, 417, 24);
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    font.setBold(true);
    lblMessage->setFont(font);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(180, 35, 75, 25);
    connect(btnCancel, &QPushButton::clicked, this, [] { sx::SetCancelRequested(true); });

    tmrShow = new QTimer(this);
    tmrShow->setInterval(ShowDelayMs);
    tmrShow->setSingleShot(false);

    SetCancellable(false);
}

void TWaitDlg::SetCancellable(bool cancellable)
{
    btnCancel->setVisible(cancellable);
    btnCancel->setEnabled(cancellable);
    int height = cancellable ? 63 : 30;
    // Cuts to whole pixels: 63 becomes 78 and 30 becomes 37. The width does not scale.
    if (sx::IsLargeFonts())
        height = static_cast<int>(height * 1.25);
    setFixedSize(432, height);
}
