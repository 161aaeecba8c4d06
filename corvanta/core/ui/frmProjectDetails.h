#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The project-details dialog: title, author and notes of a project. The
// caller sets the caption, the note label and the boxes, clears
// cancelPressed and runs exec(); OK stores the author in the setting
// "Author". OK, Cancel, Esc and the close box only hide the dialog, so its
// boxes stay readable and it can be shown again. No button is the default:
// Enter does nothing special.
class frmProjectDetails final : public QDialog {
    Q_OBJECT
public:
    explicit frmProjectDetails(QWidget* parent = nullptr);
    ~frmProjectDetails() override;

    QWidget* Picture1;
    std::array<QLabel*, 3> Label2; // 0 "Title", 1 "Notes", 2 "Author"
    QLineEdit* txtTitle;
    QLineEdit* txtAuthor;
    QPlainTextEdit* txtDescription;
    QLabel* lblFTM;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

    bool cancelPressed = false;

    // Places the boxes for a new project: the title box 36 pixels from the
    // panel's top, 52 when the note shows; author and notes 44 pixels apart.
    void LayOut(bool showImportNote);

    void cmdOK_Click();
    void txtTitle_Change();

public Q_SLOTS:
    // Cancel and Esc.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
