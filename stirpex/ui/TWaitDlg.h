#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// "Working...": a message and, for loads that can be cancelled, a Cancel
// button. Shown through ShowWaitDialog, which delays it so that short loads
// never show it.
class TWaitDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int ShowDelayMs = 250;

    explicit TWaitDlg(QWidget* owner);

    // Cancellable: 63 pixels of client height with the button, else 30.
    void SetCancellable(bool cancellable);

    QLabel* lblMessage;
    QPushButton* btnCancel;
    QTimer* tmrShow;
};
