#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Form1;

// "e-mail": asks once for an address to be told of major updates.
class frmEmail final : public QDialog {
    Q_OBJECT
public:
    explicit frmEmail(Form1& owner, QWidget* parent = nullptr);
    QLineEdit* txtEmail = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Form1& m_owner;
};
