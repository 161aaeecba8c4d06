#pragma once

#include "AnchorHost.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmPlaydeckProject;
namespace cv {
class Grid;
}

// The player's search window: finds folders and items among the rows the
// viewer has loaded, by words, quoted phrases and kind; a chosen result is
// brought up in the viewer. It stays on top of the viewer.
class frmSearch final : public QWidget, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit frmSearch(frmPlaydeckProject& viewer);
    ~frmSearch() override;

    void Form_Load();
    void CheckEnables();
    void cmdSearch_Click();
    void DoSearch();
    // Ends a running search at its next folder row.
    void Stop();
    bool Searching() const { return m_searching; }
    qint32 MatchCount() const { return m_matchCount; }
    // The result list's row was chosen: brings its viewer row up.
    void OpenResult(int resultRow);

    QLineEdit* txtCriteria;
    QLabel* Label2;
    QComboBox* cboType;
    QPushButton* cmdSearch;
    QLabel* lblInstructions;
    QWidget* Picture2;
    QWidget* pctWorking;
    QLabel* lblSearching;
    cv::Grid* lstResults;
    QWidget* Picture3;

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish();

    frmPlaydeckProject& m_viewer;
    QStringList m_criteria;
    bool m_searching = false;
    bool m_alive = true;
    qint32 m_matchCount = 0;
};
