#pragma once

#include "WABSPanel.h"
#include "WFamViewModel.h"

#include <array>

class QFrame;
class QLabel;
class QTableWidget;
class QToolButton;
class TIndInfoPanel;

// The Family tab: the active person with parents, the spouse of one spouse
// family at a time with the spouse's parents, the marriage and that
// family's children.
class WFamPanel final : public WABSPanel {
    Q_OBJECT
public:
    explicit WFamPanel(QWidget* parent);

    void SetCollection(WABSCollection* collection) override;
    void SetActiveIndividual(qint32 individual) override;
    void SetUseLDS(bool use) override;
    void SetPopUps(bool on);
    void SetChrBurial(bool on);
    void Refresh();
    void NextSpouse();

    const WFamViewModel& Model() const { return m_model; }
    int ChildrenShown() const { return static_cast<int>(m_children.size()); }
    const QList<RaredoGridRec>& Children() const { return m_children; }
    // The grid's row count with its header row.
    int GridRowCount() const;
    void DoubleClickCell(int row, int column);

    TIndInfoPanel* boxActive;
    TIndInfoPanel* boxFather;
    TIndInfoPanel* boxMother;
    TIndInfoPanel* boxSpouse;
    TIndInfoPanel* boxSpouseFather;
    TIndInfoPanel* boxSpouseMother;
    QLabel* lblActive;
    QLabel* lblMarriage;
    QLabel* lblSpouse;
    QLabel* lblSpouseCounter;
    QToolButton* btnNextSpouse;
    std::array<QToolButton*, 4> btnArrows {};
    QFrame* Bevel;
    QWidget* panTop;
    QTableWidget* grid;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillBox(TIndInfoPanel* box, qint32 individual);
    void ShowFamily();
    void UpdateHeader();
    void LayOut();

    WFamViewModel m_model;
    QList<RaredoGridRec> m_children;
    int m_previousCount = 0;
    int m_gridRows = 31;
    bool m_popUps = false;
    bool m_chrBurial = true;
};
