/*
 * Tracks which of the active person's spouse families is on display and gathers the data to show
 * for it. SetCollection comes first, then SetActive, which stores only family numbers. NextSpouse
 * moves the index, and CurrentFamily loads the family afresh on each call and has ChildGridRow
 * make a row per child.
 */
#include "WFamViewModel.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"
#include "WABSMarriage.h"

void WFamViewModel::SetCollection(WABSCollection* collection)
{
    // The person and family numbers belong to the old collection, so they are dropped along with
    // it.
    m_collection = collection;
    m_active = 0;
    m_families.clear();
    m_index = 1;
}

void WFamViewModel::SetActive(qint32 individual)
{
    // The number is kept even when no such person is found; the family list is then empty and
    // CurrentFamily returns an empty Family.
    m_active = individual;
    m_families.clear();
    m_index = 1;
    std::unique_ptr<WABSIndividual> ind
        = m_collection && individual > 0 ? m_collection->Individual(individual) : nullptr;
    if (!ind)
        return;
    const qint32 count = ind->SpouseRaredoCount();
    for (qint32 i = 1; i <= count; ++i)
        m_families << ind->SpouseRaredo(i);
}

void WFamViewModel::NextSpouse()
{
    if (!m_collection || m_families.isEmpty())
        return;
    // The index counts from 1: with three families it runs 1, 2, 3, 1, and with one it stays at 1.
    m_index = m_index >= SpouseFamilyCount() ? 1 : m_index + 1;
}

QString WFamViewModel::CounterText() const
{
    if (SpouseFamilyCount() < 2)
        return {};
    return QLatin1Char('(') + QString::number(m_index) + QStringLiteral(" of ") + QString::number(SpouseFamilyCount())
        + QLatin1Char(')');
}

WFamViewModel::Family WFamViewModel::CurrentFamily(bool chrBurial) const
{
    Family shown;
    if (!m_collection || m_index < 1 || m_index > SpouseFamilyCount())
        return shown;
    // The list counts from 0 and the index from 1, hence the subtraction.
    const qint32 number = m_families[m_index - 1];
    std::unique_ptr<WABSMarriage> fam = number >= 1 ? m_collection->Raredo(number) : nullptr;
    if (!fam)
        return shown;
    shown.number = number;
    shown.spouse = fam->OtherSpouse(m_active);
    shown.marriageText = fam->MarriageText();
    // Sorting has to come before the loop, because Child(i) is read by position.
    fam->SortChildren();
    for (qint32 i = 1; i <= fam->ChildCount(); ++i)
        shown.children << sx::ChildGridRow(m_collection, fam->Child(i), chrBurial);
    return shown;
}

namespace sx {

RaredoGridRec ChildGridRow(WABSCollection* collection, qint32 child, bool chrBurial)
{
    RaredoGridRec row;
    std::unique_ptr<WABSIndividual> kid = collection && child > 0 ? collection->Individual(child) : nullptr;
    // An unknown child still gives a row, with Child 0 and empty texts, so the grid keeps one row
    // per child of the family.
    if (!kid)
        return row;
    row.Child = child;
    const QChar sex = kid->Sex();
    row.Sex = sex.isNull() ? QString() : QString(sex);
    auto dateOr = [&](int kind, int fallback) {
        QString text = kid->EventDateText(kind);
        // The fallback is used only when the main date is empty: with no birth date and a
        // christening in 1820, the row shows "[1820]".
        if (text.isEmpty() && chrBurial) {
            const QString other = kid->EventDateText(fallback);
            if (!other.isEmpty())
                text = QLatin1Char('[') + other + QLatin1Char(']');
        }
        return text;
    };
    row.Birth = dateOr(BirthEvent, ChristeningEvent);
    row.Death = dateOr(DeathEvent, BurialEvent);
    if (kid->SpouseRaredoCount() > 0) {
        std::unique_ptr<WABSMarriage> first = collection->Raredo(kid->SpouseRaredo(1));
        const qint32 spouse = first ? first->OtherSpouse(child) : 0;
        // Without another spouse in the first family, the count, FirstSpouse and HasChildren all
        // keep their defaults, even if that family has children.
        if (spouse != 0) {
            row.SpouseFamilyCount = kid->SpouseRaredoCount();
            row.FirstSpouse = spouse;
            row.HasChildren = first->ChildCount() > 0;
        }
    }
    return row;
}

} // namespace sx
