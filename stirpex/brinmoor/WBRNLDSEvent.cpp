/*
 * Builds one ordinance from the row that holds it: the person row for baptism and endowment, the
 * child row for a sealing to parents, the family row for a sealing to spouse. The constructor
 * turns the number into the matching row key, and the date, place and citation calls then choose
 * table and columns by the event type. The date is read once on request, while the place is looked
 * up again at each call.
 */
#include "WBRNLDSEvent.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WABSNote.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WBRNPlace.h"
#include "WBRNTabCR.h"
#include "WBRNTabInd.h"
#include "WBRNTabMR.h"
#include "WBRNTabSX.h"

// Maps the ordinance to the type code used for its citations. The constructor counts with it and
// Citation fetches with it, so an index within the count refers to the same set.
int WBRNLDSEvent::CitationType(int kind)
{
    switch (kind) {
    case sx::LdsBaptismEvent:
        return 15;
    case sx::LdsEndowmentEvent:
        return 16;
    case sx::LdsSealedToParentsEvent:
        return 17;
    default:
        return 18;
    }
}

WBRNLDSEvent::WBRNLDSEvent(WBRNCollection* collection, int kind, qint32 number)
        : m_collection(collection), m_number(number)
{
    m_eventType = static_cast<quint8>(kind);
    switch (kind) {
    case sx::LdsBaptismEvent:
        m_typeName = QStringLiteral("Baptism");
        break;
    case sx::LdsEndowmentEvent:
        m_typeName = QStringLiteral("Endowment");
        break;
    case sx::LdsSealedToParentsEvent:
        m_typeName = QStringLiteral("Sealed to Parents");
        break;
    default:
        m_typeName = QStringLiteral("Sealed to Spouse");
        break;
    }
    // Person and family keys come from different tables, so the kind decides which one translates
    // the number. The citation count below needs the key and has to follow.
    m_id = kind == sx::LdsSealedToSpouseEvent ? collection->MRTable()->IdOf(number)
                                              : collection->IndTable()->IdOf(number);
    m_citationCount = collection->SXTable()->CitationCount(m_id, CitationType(kind));
}

void WBRNLDSEvent::LoadDate()
{
    // The flag goes up before the read, so an event without a date is not looked up again.
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    QString code;
    switch (m_eventType) {
    case sx::LdsBaptismEvent:
        code = m_collection->IndTable()->FieldText(m_id, QStringLiteral("BaptismD"));
        break;
    case sx::LdsEndowmentEvent:
        code = m_collection->IndTable()->FieldText(m_id, QStringLiteral("EndowD"));
        break;
    case sx::LdsSealedToParentsEvent: {
        // Receives the place key that the call also returns; the date does not need it.
        qint32 temple = 0;
        m_collection->CRTable()->ParentSealing(m_id, code, temple);
        break;
    }
    default:
        // Text reads the row the table stands on, so it may be used only after a successful seek;
        // otherwise the code stays empty and no date is made.
        if (m_collection->MRTable()->SeekFamily(m_id))
            code = m_collection->MRTable()->Text(QStringLiteral("SealD"));
        break;
    }
    if (!code.isEmpty())
        m_date = std::make_unique<WBRNDate>(code);
}

std::unique_ptr<WABSPlace> WBRNLDSEvent::Place()
{
    qint32 id = 0;
    // Chooses between the two place tables. Baptism alone can switch it on: a "BaptismKind" of 0
    // makes the key a location, another value a temple. The other ordinances use the temple table.
    bool location = false;
    switch (m_eventType) {
    case sx::LdsBaptismEvent:
        id = m_collection->IndTable()->FieldInt(m_id, QStringLiteral("IDTRBaptism"));
        location = m_collection->IndTable()->FieldInt(m_id, QStringLiteral("BaptismKind")) == 0;
        break;
    case sx::LdsEndowmentEvent:
        id = m_collection->IndTable()->FieldInt(m_id, QStringLiteral("IDTREndow"));
        break;
    case sx::LdsSealedToParentsEvent: {
        QString date;
        // A child without such a row has no place; key 0 leads to the null return below.
        if (!m_collection->CRTable()->ParentSealing(m_id, date, id))
            id = 0;
        break;
    }
    default:
        if (m_collection->MRTable()->SeekFamily(m_id))
            id = m_collection->MRTable()->Int(QStringLiteral("IDTRSeal"));
        break;
    }
    if (id == 0)
        return nullptr;
    if (location)
        return std::make_unique<WBRNPlace>(m_collection->LRTable(), id);
    // Set as a side effect of this call, so the flag does not reflect a temple until Place has
    // been called.
    m_templeFlag = 1;
    return std::make_unique<WBRNPlace>(m_collection->TRTable(), id);
}

std::unique_ptr<WABSCitation> WBRNLDSEvent::Citation(qint32 index)
{
    return m_collection->SXTable()->Citation(m_id, index, CitationType(m_eventType));
}

bool WBRNLDSEvent::HasNote()
{
    return false;
}

std::unique_ptr<WABSNote> WBRNLDSEvent::Note()
{
    return nullptr;
}
