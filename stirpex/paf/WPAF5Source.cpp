/*
 * Reads a bibliographic source from its record, located once in the constructor. Two helpers carry
 * the accessors: one reads a 32-bit number, the other a fixed-width UTF-8 text, and both give an
 * empty result when there is no record. The note and the source text are chains of their own, of
 * which the record holds just the starting numbers.
 */
#include "WPAF5Source.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF5Note.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;
using PAFdbd::IsReference;

WPAF5Source::WPAF5Source(WPAFCollection* collection, qint32 number) : WPAFSource(collection, collection->Mapping())
{
    // Numbers below 1 are not looked up, which leaves m_record as the base class set it.
    if (number > 0)
        m_record = m_mapping->RecordAt(collection->SourceAddress(number), paf5dbd::Source.bytes);
}

qint32 WPAF5Source::Field(int offset) const
{
    return m_record ? sx::GetI32(m_record + offset) : 0;
}

QString WPAF5Source::TextField(int offset, int width) const
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + offset, width)) : QString();
}

qint32 WPAF5Source::RepositoryNumber()
{
    return Field(Source5::Repository);
}

QString WPAF5Source::Author()
{
    return TextField(Source5::Author, Source5::TextWidth);
}

QString WPAF5Source::Title()
{
    return TextField(Source5::Title, Source5::TextWidth);
}

QString WPAF5Source::Publication()
{
    return TextField(Source5::Publication, Source5::TextWidth);
}

QString WPAF5Source::CallNumber()
{
    return TextField(Source5::CallNumber, Source5::CallNumberWidth);
}

QString WPAF5Source::Abbreviation()
{
    return {};
}

std::unique_ptr<WABSNote> WPAF5Source::Note()
{
    // An object comes back whenever the record exists, even if the field holds no reference;
    // HasNote is what tells whether a note is attached. Text and HasText pair up the same way.
    return m_record ? std::make_unique<WPAF5Note>(m_paf, Field(Source5::Note)) : nullptr;
}

std::unique_ptr<WABSNote> WPAF5Source::Text()
{
    return m_record ? std::make_unique<WPAF5Note>(m_paf, Field(Source5::TextNote)) : nullptr;
}

bool WPAF5Source::HasNote()
{
    return IsReference(Field(Source5::Note));
}

bool WPAF5Source::HasText()
{
    return IsReference(Field(Source5::TextNote));
}

bool WPAF5Source::HasRepository()
{
    return IsReference(Field(Source5::Repository));
}
