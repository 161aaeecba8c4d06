#pragma once

#include "AnchorHost.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The advisory message window: a text, Yes and No or OK, and "Don't show
// this message again". The caller clears and shows the check box, sets the
// text, shows cmdYes and cmdNo for a question or cmdOK for a notice, runs
// exec(), then reads OptionSelected and the check box before deleting the
// window. The window only hides itself when answered, so both stay readable.
class frmMessage final : public QDialog, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);
    ~frmMessage() override;

    QPushButton* cmdYes;
    QPushButton* cmdNo;
    QPushButton* cmdOK;
    QWidget* Picture1;
    QLabel* lblMessage;
    QCheckBox* chkDontShowAgain;

    // The answer in message-box numbers: 1 OK, 6 Yes, 7 No.
    qint16 OptionSelected = 1;

    static constexpr qint16 AnswerOK = 1;
    static constexpr qint16 AnswerYes = 6;
    static constexpr qint16 AnswerNo = 7;

public Q_SLOTS:
    // Escape and the close box: a question answers No, a notice keeps its
    // answer; the window hides itself.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Answer(qint16 option);
};
