/*
 * Reads a family from its fixed-size record: spouses, children, marriage date and place, the
 * sealing, citations and note. SetRecord must find the record first; the other methods then pick
 * fields from it by offset. Spouse fields hold RINs and are turned into display numbers through
 * the collection, while events, citations and notes are created as new objects for the caller to
 * own.
 */
#include "WPAF5Marriage.h"

#include "ModelTypes.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF5Citation.h"
#include "WPAF5Collection.h"
#include "WPAF5LDSEvent.h"
#include "WPAF5Note.h"
#include "WPAFMMF.h"
#include "WPafDate.h"
#include "paf5dbd.h"

using namespace paf5dbd;
using PAFdbd::IsReference;

WPAF5Marriage::WPAF5Marriage(WPAF5Collection* collection, qint32 mrin, qint64 address)
        : WPAFMarriage(collection, collection->Mapping(), mrin, paf5dbd::Raredo.bytes)
{
    SetRecord(address);
}

void WPAF5Marriage::SetRecord(qint64 address)
{
    TakeRecord(address);
    // Children hang on a linked list of child-link records, so the first link number comes from
    // the family record and the two offsets say where each link keeps its child and its successor.
    if (m_record)
        ReadChildren(
            Field(Raredo5::FirstChildLink), ChildLink5::Child, ChildLink5::NextChild, paf5dbd::ChildLink.bytes);
}

void WPAF5Marriage::LoadMarriageDate()
{
    if (m_marriageDateLoaded)
        return;
    // Set before the date is examined, so an undated marriage is not examined again on the next
    // call.
    m_marriageDateLoaded = true;
    const char* block = m_record ? m_record + Raredo5::Marriage : nullptr;
    if (block && sx::GetU32(block + EventBlock::Date) != 0)
        m_marriageDate
            = std::make_unique<WPafDate>(QByteArrayView(block + EventBlock::Date, EventBlock::DateBytes), m_mapping);
}

qint32 WPAF5Marriage::HusbandNumber()
{
    const qint32 rin = Field(Raredo5::Husband);
    // A reference to a deleted individual gives -1 and one past the last RIN gives 0, so a caller
    // must not take every nonzero answer for a display number.
    return IsReference(rin) ? m_paf->RecordToDisplay(rin) : 0;
}

qint32 WPAF5Marriage::WifeNumber()
{
    const qint32 rin = Field(Raredo5::Wife);
    return IsReference(rin) ? m_paf->RecordToDisplay(rin) : 0;
}

qint32 WPAF5Marriage::SpouseCount()
{
    // Counts the references as stored, without asking whether the individuals are deleted.
    return (IsReference(Field(Raredo5::Husband)) ? 1 : 0) + (IsReference(Field(Raredo5::Wife)) ? 1 : 0);
}

qint32 WPAF5Marriage::LDSEventCount()
{
    // The sealing counts only if the first four bytes of its date are not all zero; one with a
    // temple but no date gives 0.
    return m_record && sx::GetU32(m_record + Raredo5::Sealing + LdsBlock::Date) != 0 ? 1 : 0;
}

std::unique_ptr<WABSLDSEvent> WPAF5Marriage::LDSEvent(qint32)
{
    if (LDSEventCount() == 0)
        return nullptr;
    return std::make_unique<WPAF5LDSEvent>(m_paf, sx::LdsSealedToSpouseEvent, m_record + Raredo5::Sealing);
}

QString WPAF5Marriage::MarriagePlaceText()
{
    return m_record ? m_paf->StoredTextOf(Field(Raredo5::Marriage + EventBlock::Place)) : QString();
}

void WPAF5Marriage::LoadCitations()
{
    // Takes the offset of the field within the record, not the citation number itself.
    LoadCitationChain(Raredo5::Marriage + EventBlock::FirstCitation);
}

std::unique_ptr<WABSCitation> WPAF5Marriage::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF5Citation>(m_paf, n) : nullptr;
}

std::unique_ptr<WABSNote> WPAF5Marriage::Notes()
{
    const qint32 note = Field(Raredo5::Note);
    if (!IsReference(note))
        return nullptr;
    return std::make_unique<WPAF5Note>(m_paf, note);
}
