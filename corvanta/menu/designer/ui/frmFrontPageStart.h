#pragma once

#include "GettingStartedChoices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Getting Started": how a page that does not exist yet starts: from a
// jump-start template, blank, or as a copy of another page. The choice is
// StartChoice (-5 when the dialog was cancelled or closed).
namespace cv::menu {

class frmFrontPageStart final : public QDialog {
    Q_OBJECT
public:
    explicit frmFrontPageStart(int designerMode, QWidget* parent = nullptr);
    ~frmFrontPageStart() override;

    int StartChoice = StartCancelled;
    int helpContext = 0;

    QRadioButton* optChoice[5] {}; // 0 jump start, 2 blank, 4 copy from
    QComboBox* cboCopyFrom = nullptr;
    QLabel* lblWelcome = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void optChoice_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace cv::menu
