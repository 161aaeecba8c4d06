#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cv {
class Timer;
}

namespace mdlRaredo {
struct ReaderFields;
}

// The reader dialog: one reader program of the list, its description, the
// extensions it opens and whether it goes onto discs. The caller sets the
// fields, runs exec() and reads clickedCancel and the fields; the dialog only
// hides itself, so the same window serves the next use. On its first showing
// it opens the file chooser by itself when no program is chosen yet.
class frmReader final : public QDialog {
    Q_OBJECT
public:
    explicit frmReader(QWidget* parent = nullptr);
    ~frmReader() override;

    QLineEdit* txtProjectsFolder;
    QLabel* lblReaderSize;
    QLabel* lblReaderDate;
    QLineEdit* txtDescription;
    QLineEdit* txtExtensions;
    QCheckBox* chkInclude;
    QPushButton* cmdBrowse;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelp;

    // False after OK; True after Cancel or the close box.
    bool clickedCancel = false;

    void SetFields(const mdlRaredo::ReaderFields& fields);
    mdlRaredo::ReaderFields Fields() const;

    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void tmrRunOnce_Timer();

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<cv::Timer> tmrRunOnce;
    bool m_shownOnce = false;
};
