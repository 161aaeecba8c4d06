/*
 * Supplies id columns as text or number. Init picks the sort kind, which decides whether a sort
 * reads ValueText or IntValue, so it has to run before sorting.
 */
#include "WAttribID.h"

#include "ModelTypes.h"
#include "WABSCollection.h"
#include "WABSIndividual.h"

WAttribID::WAttribID(WABSCollection* collection, int attributeId) : WAttrib(collection, attributeId, IntegerSort) { }

void WAttribID::Init(WABSCollection* collection)
{
    WAttrib::Init(collection);
    // Set after the base Init so that this choice stands. Without a collection, column 2 stays
    // numeric.
    if (m_attributeId == 2)
        m_sortKind = (collection && collection->FileKind() == sx::GedcomFile) ? TextSort : IntegerSort;
    else
        m_sortKind = TextSort;
}

QString WAttribID::ValueText(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = m_collection ? m_collection->Individual(individual) : nullptr;
    if (!ind)
        return {};
    switch (m_attributeId) {
    case 3:
        return ind->AfnText();
    case 48:
        return ind->RefText();
    default:
        return ind->IdText();
    }
}

qint32 WAttribID::IntValue(qint32 individual)
{
    std::unique_ptr<WABSIndividual> ind = m_collection ? m_collection->Individual(individual) : nullptr;
    if (!ind)
        return 0;
    bool ok = false;
    // "120" gives 120; "I120" or a number beyond 32 bits gives 0.
    const qint32 v = ind->IdText().toInt(&ok);
    return ok ? v : 0;
}
