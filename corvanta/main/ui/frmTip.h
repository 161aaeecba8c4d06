#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// "Tip of the Day": one tip at random, another on "Next Tip", and the box
// that turns the tips at start-up on or off (stored at the click).
class frmTip final : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);
    ~frmTip() override;

    QFrame* Picture2;
    QFrame* Picture1;
    QLabel* Label1;
    QLabel* lblTipText;
    QCheckBox* chkLoadTipsAtStartup;
    QPushButton* cmdNextTip;
    QPushButton* cmdOK;

    void LoadTips();
    void ShowRandomTip();
    void DisplayCurrentTip();
    int CurrentTip() const { return m_current; }

    // Where the random numbers in [0, 1) come from (tests make them known).
    static void SetRandomSource(double (*source)());

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chkLoadTipsAtStartup_Click();
    QStringList m_tips;
    int m_current = 0;
};
