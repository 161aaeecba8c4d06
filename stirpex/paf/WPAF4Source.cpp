/*
 * Reads a source from two records that share one number: the main record and an extension holding
 * the number of its text note. The constructor looks both up once, and the getters then read
 * fields at fixed offsets through small helpers, which give 0 or an empty string when the record
 * is absent. Note and text objects are built on request.
 */
#include "WPAF4Source.h"

#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF34Note.h"
#include "WPAF4Collection.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF4Source::WPAF4Source(WPAF4Collection* collection, qint32 number) : WPAFSource(collection, collection->Mapping())
{
    // A number of 0 or less leaves both pointers null, which the getters answer with empty
    // results.
    if (number <= 0)
        return;
    m_record = m_mapping->RecordAt(collection->SourceAddress(number), Source34::Bytes);
    m_extension = m_mapping->RecordAt(collection->SourceExtensionAddress(number), PAF4dbd::SourceExtension.bytes);
}

qint32 WPAF4Source::Field(int offset) const
{
    return m_record ? sx::GetI32(m_record + offset) : 0;
}

qint32 WPAF4Source::TextNoteNumber() const
{
    return m_extension ? sx::GetI32(m_extension + PAF4dbd::SourceExt::TextNote) : 0;
}

QString WPAF4Source::TextField(int offset, int width) const
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + offset, width)) : QString();
}

qint32 WPAF4Source::RepositoryNumber()
{
    return Field(Source34::Repository);
}

QString WPAF4Source::Author()
{
    return TextField(Source34::Author, Source34::TextWidth);
}

QString WPAF4Source::Title()
{
    return TextField(Source34::Title, Source34::TextWidth);
}

QString WPAF4Source::Publication()
{
    return TextField(Source34::Publication, Source34::TextWidth);
}

QString WPAF4Source::CallNumber()
{
    return TextField(Source34::CallNumber, Source34::CallNumberWidth);
}

QString WPAF4Source::Abbreviation()
{
    return {};
}

std::unique_ptr<WABSNote> WPAF4Source::Note()
{
    // A note object comes back even when the stored number is 0, so HasNote is what tells whether
    // one is referenced.
    return m_record ? std::make_unique<WPAF34Note>(m_paf, Field(Source34::Note)) : nullptr;
}

std::unique_ptr<WABSNote> WPAF4Source::Text()
{
    return m_extension ? std::make_unique<WPAF34Note>(m_paf, TextNoteNumber()) : nullptr;
}

bool WPAF4Source::HasNote()
{
    return m_record && IsReference(Field(Source34::Note));
}

bool WPAF4Source::HasText()
{
    return m_extension && IsReference(TextNoteNumber());
}

bool WPAF4Source::HasRepository()
{
    return m_record && IsReference(Field(Source34::Repository));
}
