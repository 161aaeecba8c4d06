#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace cv {
class DiscBurner;
}

// "Trouble burning?": three hints, the burn options of the burn window's
// current device (set on its burner at once and stored per device under
// "Burner " and the device's letter), and a link that opens the project
// folder in the file manager for those who burn with other software.
class frmBurnerSettings final : public QDialog {
    Q_OBJECT
public:
    // projectFolder: the folder the link opens.
    frmBurnerSettings(cv::DiscBurner& burner, const QString& projectFolder, QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void lblProjectsFolder_Click();

    QLabel* lblHeader;
    QFrame* pnlHints;
    QLabel* lblHint1;
    QLabel* lblHint2;
    QCheckBox* chkFinalize;
    QCheckBox* chkUnderrun;
    QLabel* lblSpeed;
    QComboBox* cboSpeed;
    QCheckBox* chkUseOPC;
    QCheckBox* chkEject;
    QCheckBox* chkVerify;
    QLabel* lblHint3;
    QLabel* lblProjectsFolder;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

    cv::DiscBurner& burner;
    QString ProjectFolder;
    // How the link shows a folder; tests replace it.
    std::function<bool(const QString& folder)> Explore;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetLinkHover(bool over);
};
