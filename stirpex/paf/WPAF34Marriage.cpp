/*
 * Reads a family record: spouses, children, marriage date and place, notes and citations.
 * SetRecord takes the record and reads its children at once, while the marriage date is built only
 * when LoadMarriageDate is first called.
 */
#include "WPAF34Marriage.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAF34Note.h"
#include "WPAFCollection.h"
#include "WPafDate.h"

using namespace PAFdbd;

WPAF34Marriage::WPAF34Marriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin)
        : WPAFMarriage(collection, mapping, mrin, Raredo34::Bytes)
{
}

void WPAF34Marriage::SetRecord(qint64 address)
{
    TakeRecord(address);
    // Children form a chain of child-link records: the family holds the first link, and each link
    // names its child and the next link.
    if (m_record)
        ReadChildren(Field(Raredo34::FirstChildLink), ChildLink34::Child, ChildLink34::NextChild, ChildLink34::Bytes);
}

void WPAF34Marriage::LoadMarriageDate()
{
    if (m_marriageDateLoaded)
        return;
    m_marriageDateLoaded = true;
    if (m_record && sx::GetU32(m_record + Raredo34::MarriageDate) != 0)
        m_marriageDate
            = std::make_unique<WPafDate>(QByteArrayView(m_record + Raredo34::MarriageDate, VitalBlock34::DateBytes));
}

qint32 WPAF34Marriage::HusbandNumber()
{
    const qint32 rin = Field(Raredo34::Husband);
    // The record stores a record number but callers get a display number, so it has to be
    // converted; 0 means no husband.
    return IsReference(rin) ? m_paf->RecordToDisplay(rin) : 0;
}

qint32 WPAF34Marriage::WifeNumber()
{
    const qint32 rin = Field(Raredo34::Wife);
    return IsReference(rin) ? m_paf->RecordToDisplay(rin) : 0;
}

qint32 WPAF34Marriage::SpouseCount()
{
    // Counts references only, giving 0, 1 or 2, without looking up the individuals.
    return (IsReference(Field(Raredo34::Husband)) ? 1 : 0) + (IsReference(Field(Raredo34::Wife)) ? 1 : 0);
}

QString WPAF34Marriage::MarriagePlaceText()
{
    return m_record ? m_paf->PlacePartsText(m_record + Raredo34::Place1) : QString();
}

std::unique_ptr<WABSNote> WPAF34Marriage::Notes()
{
    const qint32 note = Field(Raredo34::Note);
    if (!IsReference(note))
        return nullptr;
    return std::make_unique<WPAF34Note>(m_paf, note);
}

void WPAF34Marriage::LoadCitations()
{
    LoadCitationChain(Raredo34::FirstCitation);
}

const char* WPAF34Marriage::SealingBlock() const
{
    // The returned pointer lies inside the family record and is not a copy, so it must not be used
    // once the mapping is gone.
    if (!m_record || sx::GetU32(m_record + Raredo34::Sealing) == 0)
        return nullptr;
    return m_record + Raredo34::Sealing;
}
