#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Options": the user settings the viewer exposes, on four pages. The
// controls are loaded from the options when the dialog is made; Store
// writes them back (the main window does that after OK).
class TOptionsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsDlg(QWidget* owner);

    void Store();

    QTabWidget* PageControl;
    QCheckBox* cbOpenLastFile;
    QCheckBox* cbLoadLastFile;
    QCheckBox* cbAutoSearch;
    QCheckBox* cbFreshen;
    QCheckBox* cbUseLDS;
    QCheckBox* cbAgeCalc;
    QCheckBox* cbChrBurial;
    QCheckBox* cbPopUps;
    QCheckBox* CBNameSlash;
    QCheckBox* CBSurnameUpper;
    QCheckBox* cbDisplayPreSuf;
    QCheckBox* cbChrono;
    QCheckBox* cbDisplayRIN;
    QGroupBox* RGNameValue;
    QButtonGroup* RGNameValueItems;
    QCheckBox* cbDisplayTagSentence;
    QCheckBox* cbTMGEngagement;
    QCheckBox* cbBRNCacheNames;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
