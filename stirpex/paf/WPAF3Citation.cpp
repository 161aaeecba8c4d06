/*
 * Decodes one citation record out of the mapped file: the constructor turns the record number into
 * a pointer, and the accessors read text and references at fixed offsets from it.
 */
#include "WPAF3Citation.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF34Note.h"
#include "WPAF3Source.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF3Citation::WPAF3Citation(WPAFCollection* collection, WPAFMMF* mapping, qint32 number)
        : WPAFCitation(collection, mapping)
{
    // Numbers below 1 leave m_record null; the detail text is then empty, and note and source are
    // null.
    if (number > 0)
        m_record = mapping->RecordAt(collection->CitationAddress(number), Citation34::Bytes);
}

QString WPAF3Citation::DetailText()
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + Citation34::Detail, Citation34::DetailWidth)) : QString();
}

std::unique_ptr<WABSNote> WPAF3Citation::Note()
{
    const qint32 note = m_record ? sx::GetI32(m_record + Citation34::Note) : 0;
    return IsReference(note) ? std::make_unique<WPAF34Note>(m_paf, note) : nullptr;
}

std::unique_ptr<WABSSource> WPAF3Citation::Source()
{
    const qint32 source = m_record ? sx::GetI32(m_record + Citation34::Source) : 0;
    return IsReference(source) ? std::make_unique<WPAF3Source>(m_paf, m_mapping, source) : nullptr;
}
