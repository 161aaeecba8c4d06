#pragma once

#include "FinderSearch.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class TIndInfoPanel;
class WABSCollection;
class WColSortIterator;

namespace sx {
class FindGridModel;
}

// "Find Individual" (Advanced Find): every individual in one of five orders,
// searched by number, id, custom id or name prefix as the user types.
class TWFindDlg final : public QDialog {
    Q_OBJECT
public:
    TWFindDlg(QWidget* owner, const sx::FinderIterators& iterators, WABSCollection* collection);
    ~TWFindDlg() override;

    qint32 Selected() const { return m_selected; }
    void SetSelected(qint32 individual) { m_selected = individual; }
    sx::FindMode Mode() const { return m_mode; }
    void ChooseMode(sx::FindMode mode);
    // The grid row of the cursor (1-based; 0 none) and its individual.
    qint32 CursorRow() const;
    qint32 IndividualAtRow(qint32 row) const;
    void SetCursorRow(qint32 row);
    void Search();
    // OK: searches first while a search is pending, else closes.
    void OkClicked();

    QRadioButton* rbIndex;
    QRadioButton* rbRIN;
    QRadioButton* rbCustom;
    QRadioButton* rbSurname;
    QRadioButton* rbGiven;
    QLineEdit* edSearch;
    QPushButton* btnSearch;
    QTableView* grid;
    QLabel* lblCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QLabel* lblSelected;
    TIndInfoPanel* boxSelected;
    QLabel* lblFather;
    TIndInfoPanel* boxFather;
    QLabel* lblMother;
    TIndInfoPanel* boxMother;
    QLabel* lblMarriages;
    QListWidget* lstMarriages;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SetMode(sx::FindMode mode, bool sort);
    void RowSelected(qint32 row);
    void ShowIndividual(qint32 individual);
    void CopyIntoSearchBox();
    void SearchTextChanged();
    void GoToIndividual(qint32 individual);

    WABSCollection* m_collection;
    sx::FinderIterators m_iterators;
    std::unique_ptr<WColSortIterator> m_indexOrder;
    WColSortIterator* m_active = nullptr;
    sx::FindGridModel* m_model;
    sx::FindMode m_mode = sx::FindMode::Surname;
    qint32 m_selected = -1;
    bool m_autoSearch = true;
    bool m_sync = true;
    bool m_shown = false;
};
