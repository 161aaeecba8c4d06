/*
 * Keeps a person object that can be pointed at one record after another of the mapped file.
 * SetRecord turns a number into an address, and SetRecordAddress drops what was read from the
 * previous record before it takes the new pointer. LoadCitations and SecondsDate then read through
 * Field and set a flag on first use, so a result, even an empty one, is kept until the next
 * re-pointing.
 */
#include "WPAFIndividual.h"

#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WDate.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

#include <QLocale>

WPAFIndividual::WPAFIndividual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin, qint32 recordBytes)
        : WABSIndividual(collection, rin), m_paf(collection), m_mapping(mapping), m_recordBytes(recordBytes)
{
}

WPAFIndividual::~WPAFIndividual() = default;

void WPAFIndividual::FreeExtras() { }

void WPAFIndividual::SetRecord(qint32 rin)
{
    m_number = rin;
    // A number of 0 or less becomes address 0, which RecordAt refuses, so the person is left
    // without a record.
    SetRecordAddress(rin > 0 ? m_paf->IndividualAddress(rin) : 0);
}

void WPAFIndividual::SetRecordAddress(qint64 address)
{
    m_createdDate.reset();
    m_changedDate.reset();
    m_createdDateBuilt = false;
    m_changedDateBuilt = false;
    m_spouseRaredos.clear();
    m_spouseRaredosLoaded = false;
    m_citations.clear();
    m_citationCount = 0;
    m_citationsLoaded = false;
    m_parentLinks.clear();
    m_parentLinksLoaded = false;
    m_otherEventCount = 0;
    m_otherEventsLoaded = false;
    m_address = address;
    // Only m_recordBytes bytes are checked here, so an offset given to Field must leave room for
    // four bytes within that length.
    m_record = m_mapping->RecordAt(address, m_recordBytes);
}

QString WPAFIndividual::IdText()
{
    return QString::number(m_number);
}

QString WPAFIndividual::RecordText()
{
    return {};
}

qint32 WPAFIndividual::Field(int offset) const
{
    return m_record ? sx::GetI32(m_record + offset) : 0;
}

void WPAFIndividual::LoadCitations(int firstCitationField)
{
    if (m_citationsLoaded)
        return;
    m_citationsLoaded = true;
    m_citationCount = m_record ? m_paf->CitationChain(Field(firstCitationField), m_citations) : 0;
}

// Loads nothing itself: until LoadCitations has run, the count is 0 and every index gives 0.
qint32 WPAFIndividual::CitationNumber(qint32 index)
{
    if (index < 1 || index > m_citationCount || index > m_citations.size())
        return 0;
    return m_citations[index - 1];
}

const WDate* WPAFIndividual::SecondsDate(int field, std::unique_ptr<WDate>& date, bool& built)
{
    if (built)
        return date.get();
    // Set before decoding, so a zero or invalid field, which leaves date null, is not decoded
    // again.
    built = true;
    const auto seconds = static_cast<quint32>(Field(field));
    if (seconds == 0)
        return nullptr;
    const QDate day = sx::UnixSecondsToDate(seconds);
    if (day.isValid())
        date = std::make_unique<WDate>(QLocale::c().toString(day, QStringLiteral("d MMM yyyy")));
    return date.get();
}
