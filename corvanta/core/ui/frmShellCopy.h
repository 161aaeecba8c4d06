#pragma once

#include "mdlRaredoShellCopy.h"

#include <QDialog>

class QLabel;
class QPushButton;
namespace cv {
class PictureBox;
}

// The progress window of a copy: what is being copied, a bar and Cancel.
// It shows itself when the copy begins and keeps the program painted while
// the copy runs; Cancel (or Esc, or the close box) stops the copy before
// the next file.
class frmShellCopy final : public QDialog, public mdlRaredo::ShellCopyProgress {
    Q_OBJECT
public:
    explicit frmShellCopy(QWidget* parent = nullptr);
    ~frmShellCopy() override;

    QLabel* lblAction;
    QLabel* lblFrom;
    QLabel* lblTo;
    cv::PictureBox* pctProgress;
    QPushButton* cmdCancel;

    bool cancelled = false;
    int percent = 0;

    void Begin(qint64 fileCount, qint64 totalBytes) override;
    bool Step(const QString& fromPath, const QString& toPath, qint64 doneBytes) override;
    void End() override;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PaintBar();
    qint64 m_files = 0;
    qint64 m_bytes = 0;
    qint64 m_step = 0;
};

// Makes every copy of this process show an frmShellCopy.
void InstallShellCopyWindow();
