#pragma once

#include "AnchorHost.h"
#include "ProjectSearch.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchOrganizer;
namespace cv {
class Grid;
class Timer;
}

// "Search": finds the open project's folders and items by words, phrases and
// kind, lists them, and brings the chosen one up in the organizer. Modeless
// and above the other windows; it never changes the project.
class frmSearch final : public QWidget, public cv::AnchorHost {
    Q_OBJECT
public:
    explicit frmSearch(SearchOrganizer& organizer, QWidget* parent = nullptr);
    ~frmSearch() override;

    QLabel* Label1;
    QLineEdit* txtCriteria;
    QLabel* Label2;
    QComboBox* cboType;
    QPushButton* cmdSearch;
    QFrame* Picture2;
    QLabel* lblInstructions;
    QFrame* pctWorking;
    QLabel* lblSearching;
    cv::Grid* lstResults;
    QFrame* Picture3;
    QLabel* Label4;
    QLabel* Image1;
    QLabel* imgHelpSmallGreen;

    void CheckEnables();
    void cmdSearch_Click();
    void DoSearch();
    void lstResults_CurCellChange(int row, int col);
    void lstResults_DblClick(int row, int col);
    bool Searching() const { return m_searching; }
    // Ends a running search at its next folder (the window is going away).
    void StopSearching() { m_searching = false; }
    qint32 MatchCount() const { return m_matches; }
    const QStringList& Terms() const { return m_terms; }

    // Called when the window has unloaded itself (its double-click timer).
    std::function<void()> unloaded;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(const ProjectSearch::Row& row);
    void CentrePlacard();
    void Theme();
    ProjectSearch::ItemType Type() const;

    SearchOrganizer& m_organizer;
    QStringList m_terms;
    bool m_searching = false;
    qint32 m_matches = 0;
    std::unique_ptr<cv::Timer> tmrUnloading;
};
