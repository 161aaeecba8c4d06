#pragma once

#include "FinderSearch.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TIndInfoPanel;
class WABSCollection;
class WSelectionButton;

// "Quick Find": an individual by number, with a scroll bar and jumps to the
// father, the mother, spouses and children.
class TdlgQuickFind final : public QDialog {
    Q_OBJECT
public:
    TdlgQuickFind(QWidget* owner, const sx::FinderIterators& iterators, WABSCollection* collection);

    qint32 Selected() const { return m_selected; }
    // Selects the individual and updates the display (0 disables it).
    void SetSelected(qint32 individual);
    qint32 PageStep() const { return m_pageStep; }
    // Up (+1), Page Up (+page), Down (-1), Page Down (-page) in the box.
    void Step(int key);
    // The "Spouse(s)" list, as pressing the button fills it.
    void FillRelatives();
    const QList<qint32>& Relatives() const { return m_relatives; }

    QLabel* lblIndex;
    QLineEdit* edNumber;
    QLabel* lblCount;
    QLabel* lblSelected;
    QScrollBar* sbIndex;
    QLabel* lblIndividual;
    TIndInfoPanel* boxSelected;
    QPushButton* btnFather;
    QPushButton* btnMother;
    WSelectionButton* btnSpouses;
    QPushButton* btnAdvanced;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateDisplay();
    void EnableControls(bool on);
    void NumberChanged();
    void AdvancedFind();

    WABSCollection* m_collection;
    sx::FinderIterators m_iterators;
    QList<qint32> m_relatives;
    qint32 m_selected = 0;
    qint32 m_pageStep = 1;
};
