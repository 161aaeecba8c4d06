/*
 * Reads an event either from an event block inside a larger record or from a separate other-event
 * record that contains such a block. Both constructors end with m_block, so date, place and
 * citations work alike for the two kinds. An other event also resolves its type name and
 * description at once, and the description is later served as the event's note.
 */
#include "WPAF5VitEvent.h"

#include "ModelTypes.h"
#include "RecordBytes.h"
#include "WABSNote.h"
#include "WPAF5Citation.h"
#include "WPAF5VitPlace.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"
#include "WPafDate.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5VitEvent::WPAF5VitEvent(WPAFCollection* collection, quint8 eventType, const char* block)
        : WPAFVitEvent(collection, collection->Mapping(), eventType), m_block(block)
{
}

// The block pointer is moved past the start of the record only if there is a record; otherwise it
// stays null and the accessors treat the event as having no block.
WPAF5VitEvent::WPAF5VitEvent(WPAFCollection* collection, const char* otherEventRecord)
        : WPAFVitEvent(collection, collection->Mapping(), sx::OtherEvent),
          m_block(otherEventRecord ? otherEventRecord + Other5::Block : nullptr)
{
    if (!otherEventRecord)
        return;
    // The type name takes two steps: the record's type number leads to an event-type record, whose
    // name field then leads to the text.
    const char* type = m_mapping->RecordAt(
        collection->EventTypeAddress(sx::GetI32(otherEventRecord + Other5::EventType)), paf5dbd::EventType.bytes);
    if (type && sx::GetI32(type + EventType5::Name) != 0)
        m_typeName = collection->TextOf(sx::GetI32(type + EventType5::Name));
    const qint32 description = sx::GetI32(otherEventRecord + Other5::Description);
    if (description != 0) {
        m_description = collection->TextOf(description);
        // Follows the stored number and not the text, so HasNote is true even if the description's
        // text turns out empty.
        m_hasDescription = true;
    }
}

void WPAF5VitEvent::LoadDate()
{
    if (m_dateLoaded)
        return;
    m_dateLoaded = true;
    if (m_block && sx::GetU32(m_block + EventBlock::Date) != 0)
        m_date
            = std::make_unique<WPafDate>(QByteArrayView(m_block + EventBlock::Date, EventBlock::DateBytes), m_mapping);
}

std::unique_ptr<WABSPlace> WPAF5VitEvent::Place()
{
    return std::make_unique<WPAF5VitPlace>(m_paf, m_block);
}

void WPAF5VitEvent::LoadCitations()
{
    if (m_citationsLoaded)
        return;
    // Set first, so an event without citations does not walk the chain again.
    m_citationsLoaded = true;
    m_citationCount = m_block ? m_paf->CitationChain(sx::GetI32(m_block + EventBlock::FirstCitation), m_citations) : 0;
}

std::unique_ptr<WABSCitation> WPAF5VitEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF5Citation>(m_paf, n) : nullptr;
}

bool WPAF5VitEvent::HasNote()
{
    return m_hasDescription;
}

std::unique_ptr<WABSNote> WPAF5VitEvent::Note()
{
    if (!m_hasDescription)
        return nullptr;
    // The note is built afresh from the single description text, so changes to it do not reach the
    // event.
    auto note = std::make_unique<WABSNote>();
    note->AddLine(m_description);
    return note;
}
