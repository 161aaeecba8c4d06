#pragma once

#include "frmCopyFrontPageCandidates.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace cv {
class ThumbnailList;
}

// The copy dialog in its three modes (CopyPageModeCode): a page of another
// project, a template of the library, or the name of a new template for the
// library. The list is filled once, 10 ms after the window shows, so that it
// is seen with its loading picture first. result() is empty after Cancel.
namespace cv::menu {

class frmCopyFrontPage final : public QDialog {
    Q_OBJECT
public:
    explicit frmCopyFrontPage(int mode, QWidget* parent = nullptr);
    ~frmCopyFrontPage() override;

    // Mode 1: the page folder chosen (ending with "/"); modes 2 and 3: the
    // template file's full path; "" when cancelled.
    QString result() const { return m_result; }
    int mode() const { return m_mode; }
    const QList<CopyPageCandidate>& candidates() const { return m_candidates; }

    cv::ThumbnailList* imgList = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* lblTitleTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* pctLoading = nullptr;
    QLabel* pctNoItems = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer1 = nullptr;

    // Fills the list (the first tick of Timer1); later ticks do nothing.
    void Timer1_Timer();
    void CheckEnables();
    void cmdOK_Click();
    void cmdCancel_Click();
    void imgList_ItemClick(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int SelectedCount() const;
    // The first selected row in index order; -1 when none.
    int FirstSelected() const;
    void CentreOnList(QLabel* label);

    int m_mode;
    bool m_filled = false;
    QString m_result;
    QList<CopyPageCandidate> m_candidates;
    QWidget* m_panel = nullptr;
};

} // namespace cv::menu
