#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "What's New?": the features of the offered update, grouped by release.
class frmWhatsNew final : public QDialog {
    Q_OBJECT
public:
    explicit frmWhatsNew(const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* txtWhatsNew = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
