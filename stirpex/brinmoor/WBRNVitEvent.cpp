/*
 * Serves an event whose columns lie in the person's own row. The kind selects an entry in
 * ColumnsOf, which gives the column names and the citation type. The constructor turns the
 * individual number into an id and counts the citations; date, place and note are read from the
 * people table when asked for.
 */
#include "WBRNVitEvent.h"

#include "ModelTypes.h"
#include "WABSCitation.h"
#include "WBRNCollection.h"
#include "WBRNDate.h"
#include "WBRNNote.h"
#include "WBRNPlace.h"
#include "WBRNTabInd.h"
#include "WBRNTabSX.h"

namespace {

struct KindColumns {
    const char* Name;
    const char* Date;
    const char* Place;
    const char* Note;
    int Citations;
};

const KindColumns& ColumnsOf(int kind)
{
    static const KindColumns kKinds[] = {
        {"Birth", "BirthD", "IDLRBirth", "BirthNote", 2},
        {"Death", "DeathD", "IDLRDeath", "DeathNote", 4},
        {"Christening", "ChrisD", "IDLRChris", "ChrisNote", 3},
        {"Burial", "BuriedD", "IDLRBuried", "BuriedNote", 5},
    };
    // Kinds count from 1, so kind 3 takes entry 2, the christening. A kind outside 1 to 4 falls
    // back to the birth entry.
    return kKinds[kind >= 1 && kind <= 4 ? kind - 1 : 0];
}

} // namespace

const char* WBRNVitEvent::DateColumn(int kind)
{
    return ColumnsOf(kind).Date;
}
const char* WBRNVitEvent::PlaceColumn(int kind)
{
    return ColumnsOf(kind).Place;
}
const char* WBRNVitEvent::NoteColumn(int kind)
{
    return ColumnsOf(kind).Note;
}
int WBRNVitEvent::CitationType(int kind)
{
    return ColumnsOf(kind).Citations;
}

WBRNVitEvent::WBRNVitEvent(WBRNCollection* collection, int kind, qint32 individual)
        : m_collection(collection), m_id(collection->IndTable()->IdOf(individual)), m_individual(individual)
{
    // Date, place, note and citation lookups all go by this value later, so it must hold the kind
    // unchanged.
    m_eventType = static_cast<quint8>(kind);
    m_typeName = QLatin1String(ColumnsOf(kind).Name);
    // The citation type differs from the kind: a death is kind 2 but its citations have type 4.
    m_citationCount = collection->SXTable()->CitationCount(m_id, CitationType(kind));
}

void WBRNVitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    const QString code = m_collection->IndTable()->FieldText(m_id, QLatin1String(DateColumn(m_eventType)));
    if (!code.isEmpty())
        m_date = std::make_unique<WBRNDate>(code);
}

std::unique_ptr<WABSPlace> WBRNVitEvent::Place()
{
    const qint32 place = m_collection->IndTable()->FieldInt(m_id, QLatin1String(PlaceColumn(m_eventType)));
    if (place == 0)
        return nullptr;
    return std::make_unique<WBRNPlace>(m_collection->LRTable(), place);
}

std::unique_ptr<WABSCitation> WBRNVitEvent::Citation(qint32 index)
{
    return m_collection->SXTable()->Citation(m_id, index, CitationType(m_eventType));
}

bool WBRNVitEvent::HasNote()
{
    // Reads the text anew, as nothing is kept between calls.
    return Note() != nullptr;
}

std::unique_ptr<WABSNote> WBRNVitEvent::Note()
{
    const QString text = m_collection->IndTable()->FieldText(m_id, QLatin1String(NoteColumn(m_eventType)));
    return text.isEmpty() ? nullptr : std::make_unique<WBRNNote>(text);
}
