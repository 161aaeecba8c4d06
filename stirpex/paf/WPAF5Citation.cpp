/*
 * Looks up a citation record by number once and builds its note and source objects on request,
 * each only when the stored number is a reference.
 */
#include "WPAF5Citation.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF5Note.h"
#include "WPAF5Source.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;
using PAFdbd::IsReference;

WPAF5Citation::WPAF5Citation(WPAFCollection* collection, qint32 number)
        : WPAFCitation(collection, collection->Mapping())
{
    // A number of 0 or less leaves the record null; the detail text is then empty and Note and
    // Source return null, so a citation object can exist without a record behind it.
    if (number > 0)
        m_record = m_mapping->RecordAt(collection->CitationAddress(number), paf5dbd::Citation.bytes);
}

QString WPAF5Citation::DetailText()
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + Citation5::Detail, Citation5::DetailWidth)) : QString();
}

std::unique_ptr<WABSNote> WPAF5Citation::Note()
{
    const qint32 note = m_record ? sx::GetI32(m_record + Citation5::Note) : 0;
    return IsReference(note) ? std::make_unique<WPAF5Note>(m_paf, note) : nullptr;
}

std::unique_ptr<WABSSource> WPAF5Citation::Source()
{
    const qint32 source = m_record ? sx::GetI32(m_record + Citation5::Source) : 0;
    return IsReference(source) ? std::make_unique<WPAF5Source>(m_paf, source) : nullptr;
}
