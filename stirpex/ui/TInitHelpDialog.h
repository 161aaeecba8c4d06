#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;

// The Quick Help pop-up each view shows once: a title, a description, links
// into the user manual, and "Stop displaying these help dialog boxes".
class TInitHelpDialog final : public QDialog {
    Q_OBJECT
public:
    // links: "caption|context" parts separated by ";"; empty for none.
    TInitHelpDialog(QWidget* owner, const QString& links, const QString& description, const QString& title);

    bool StopFlag() const { return m_stop; }

    QLabel* lblTitle;
    QLabel* lblDescription;
    QTextEdit* memDescription;
    QFrame* lineLinks;
    QLabel* lblLinks;
    QScrollArea* sbLinks;
    QLabel* lblNotice;
    QCheckBox* cbStop;
    QPushButton* btnClose;
    QList<QLabel*> LinkLabels;

private:
    bool m_stop = false;
};
