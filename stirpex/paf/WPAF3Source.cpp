/*
 * Reads a source record through two helpers, Field() for 32-bit numbers and TextField() for
 * fixed-width text, which give 0 and an empty string without a record, so the accessors need no
 * null checks of their own.
 */
#include "WPAF3Source.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAF34Note.h"
#include "WPAFCollection.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

WPAF3Source::WPAF3Source(WPAFCollection* collection, WPAFMMF* mapping, qint32 number) : WPAFSource(collection, mapping)
{
    // A number below 1 is not looked up and leaves m_record null.
    if (number > 0)
        m_record = mapping->RecordAt(collection->SourceAddress(number), Source34::Bytes);
}

qint32 WPAF3Source::Field(int offset) const
{
    return m_record ? sx::GetI32(m_record + offset) : 0;
}

QString WPAF3Source::TextField(int offset, int width) const
{
    return m_record ? sx::Utf8ToAnsi(sx::PafField(m_record + offset, width)) : QString();
}

qint32 WPAF3Source::RepositoryNumber()
{
    return Field(Source34::Repository);
}

QString WPAF3Source::Author()
{
    return TextField(Source34::Author, Source34::TextWidth);
}

QString WPAF3Source::Title()
{
    return TextField(Source34::Title, Source34::TextWidth);
}

QString WPAF3Source::Publication()
{
    return TextField(Source34::Publication, Source34::TextWidth);
}

QString WPAF3Source::CallNumber()
{
    return TextField(Source34::CallNumber, Source34::CallNumberWidth);
}

QString WPAF3Source::Abbreviation()
{
    return {};
}

// The result is never null, even when the reference is unset; HasNote() is the test for a real
// reference.
std::unique_ptr<WABSNote> WPAF3Source::Note()
{
    return std::make_unique<WPAF34Note>(m_paf, Field(Source34::Note));
}

// Null here goes together with HasText() being false.
std::unique_ptr<WABSNote> WPAF3Source::Text()
{
    return nullptr;
}

bool WPAF3Source::HasNote()
{
    return IsReference(Field(Source34::Note));
}

bool WPAF3Source::HasText()
{
    return false;
}

bool WPAF3Source::HasRepository()
{
    return IsReference(Field(Source34::Repository));
}
