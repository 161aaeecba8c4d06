/*
 * Decodes one PAF 4 citation record in the mapped file, giving empty text and null objects when
 * there is no record, and null for a note or source whose reference is unset.
 */
#include "WPAF4Citation.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF34Note.h"
#include "WPAF4Collection.h"
#include "WPAF4Source.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

// The collection is also kept as a WPAF4Collection pointer, which Source() hands on to
// WPAF4Source.
WPAF4Citation::WPAF4Citation(WPAF4Collection* collection, qint32 number)
        : WPAFCitation(collection, collection->Mapping()), m_paf4(collection)
{
    if (number > 0)
        m_record = m_mapping->RecordAt(collection->CitationAddress(number), Citation34::Bytes);
}

QString WPAF4Citation::DetailText()
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + Citation34::Detail, Citation34::DetailWidth)) : QString();
}

std::unique_ptr<WABSNote> WPAF4Citation::Note()
{
    const qint32 note = m_record ? sx::GetI32(m_record + Citation34::Note) : 0;
    return IsReference(note) ? std::make_unique<WPAF34Note>(m_paf, note) : nullptr;
}

std::unique_ptr<WABSSource> WPAF4Citation::Source()
{
    const qint32 source = m_record ? sx::GetI32(m_record + Citation34::Source) : 0;
    return IsReference(source) ? std::make_unique<WPAF4Source>(m_paf4, source) : nullptr;
}
