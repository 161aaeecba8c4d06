#pragma once

#include <QList>
#include <QString>

class WABSCollection;

// One child row of the Family view's children grid.
struct RaredoGridRec {
    bool HasChildren = false; // the child's first family has children
    qint32 Child = 0;
    QString Sex;
    QString Birth;
    QString Death;
    qint32 SpouseFamilyCount = 0;
    qint32 FirstSpouse = 0; // 0 = none
};

// The Family view without its widgets: the active person's spouse families,
// which of them is shown, and that family's spouse, marriage and children.
class WFamViewModel final {
public:
    struct Family {
        qint32 number = 0; // 0 = no family shown
        qint32 spouse = 0;
        QString marriageText;
        QList<RaredoGridRec> children;
    };

    void SetCollection(WABSCollection* collection);
    WABSCollection* Collection() const { return m_collection; }
    // Loads the person's spouse families and shows the first.
    void SetActive(qint32 individual);
    qint32 Active() const { return m_active; }

    qint32 SpouseFamilyCount() const { return static_cast<qint32>(m_families.size()); }
    qint32 Index() const { return m_index; }
    // The next family, after the last the first again.
    void NextSpouse();
    // "(i of n)" with two or more families, else empty.
    QString CounterText() const;
    bool NextSpouseVisible() const { return SpouseFamilyCount() > 1; }

    // The family at the current index; its children sorted.
    Family CurrentFamily(bool chrBurial) const;

private:
    WABSCollection* m_collection = nullptr;
    qint32 m_active = 0;
    QList<qint32> m_families;
    qint32 m_index = 1;
};

namespace sx {

// A child row: sex letter as stored; birth and death dates, with the
// christening or burial date in "[" "]" in their place when chrBurial; the
// first spouse family's other spouse and whether that family has children.
RaredoGridRec ChildGridRow(WABSCollection* collection, qint32 child, bool chrBurial);

} // namespace sx
