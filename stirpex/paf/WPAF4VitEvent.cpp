/*
 * Wraps either a plain event block or an other-event record, whose embedded block is passed to the
 * base so that both kinds are read the same way. For the second kind the constructor also fetches
 * the type name and description texts at once; the description later comes back as the event's
 * note.
 */
#include "WPAF4VitEvent.h"

#include "ModelTypes.h"
#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WABSNote.h"
#include "WPAF4Citation.h"
#include "WPAF4Collection.h"
#include "WPAF4VitPlace.h"
#include "WPAFMMF.h"

using namespace PAF4dbd;

WPAF4VitEvent::WPAF4VitEvent(WPAF4Collection* collection, quint8 eventType, const char* block)
        : WPAF34VitEvent(collection, collection->Mapping(), eventType, block), m_paf4(collection)
{
}

WPAF4VitEvent::WPAF4VitEvent(WPAF4Collection* collection, const char* otherEventRecord)
        : WPAF34VitEvent(collection, collection->Mapping(), sx::OtherEvent,
            otherEventRecord ? otherEventRecord + Other::Block : nullptr),
          m_paf4(collection)
{
    if (!otherEventRecord)
        return;
    WPAFMMF* map = collection->Mapping();
    // The type record is looked up apart from the description, so an event of unknown type still
    // gets its description.
    const char* type = map->RecordAt(
        collection->EventTypeAddress(sx::GetI32(otherEventRecord + Other::EventType)), PAF4dbd::EventType.bytes);
    if (type && sx::GetI32(type + EventTypeRec::Name) != 0)
        m_typeName = sx::AnselToAnsi(map->TextRecordText(sx::GetI32(type + EventTypeRec::Name)));
    const qint32 description = sx::GetI32(otherEventRecord + Other::Description);
    if (description != 0) {
        m_description = sx::AnselToAnsi(map->TextRecordText(description));
        m_hasDescription = true;
    }
}

std::unique_ptr<WABSPlace> WPAF4VitEvent::Place()
{
    // A place object is returned even for a null block; its text is then empty.
    return std::make_unique<WPAF4VitPlace>(m_paf4, m_block);
}

std::unique_ptr<WABSCitation> WPAF4VitEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF4Citation>(m_paf4, n) : nullptr;
}

bool WPAF4VitEvent::HasNote()
{
    return m_hasDescription;
}

std::unique_ptr<WABSNote> WPAF4VitEvent::Note()
{
    if (!m_hasDescription)
        return nullptr;
    auto note = std::make_unique<WABSNote>();
    note->AddLine(m_description);
    return note;
}
