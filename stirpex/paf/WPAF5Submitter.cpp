/*
 * Reads the submitter's name and contact details from fixed offsets in the file header, without
 * any record lookup or caching: each call goes back to the mapping. Field isolates the bytes and
 * the accessors choose the conversion.
 */
#include "WPAF5Submitter.h"

#include "TextHelpers.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;

QByteArrayView WPAF5Submitter::Field(int offset, int width) const
{
    return sx::PafField(m_mapping->RecordAt(offset, width), width);
}

QString WPAF5Submitter::Name()
{
    // Only the name is trimmed; the address lines keep surrounding spaces.
    return sx::Utf8ToAnsi(Field(Header::SubmitterName, Header::SubmitterWidth)).trimmed();
}

QString WPAF5Submitter::AddressLine1()
{
    return sx::Utf8ToAnsi(Field(Header::SubmitterAddress1, Header::SubmitterWidth));
}

QString WPAF5Submitter::AddressLine2()
{
    return sx::Utf8ToAnsi(Field(Header::SubmitterAddress2, Header::SubmitterWidth));
}

QString WPAF5Submitter::AddressLine3()
{
    return sx::Utf8ToAnsi(Field(Header::SubmitterAddress3, Header::SubmitterWidth));
}

QString WPAF5Submitter::Country()
{
    return sx::Utf8ToAnsi(Field(Header::SubmitterCountry, Header::SubmitterWidth));
}

QString WPAF5Submitter::Phone()
{
    // Phone and email are converted from Windows-1252, whereas the name, address and country are
    // converted from UTF-8.
    return sx::FromWindows1252(Field(Header::SubmitterPhone, Header::PhoneWidth));
}

QString WPAF5Submitter::Email()
{
    return sx::FromWindows1252(Field(Header::SubmitterEmail, Header::SubmitterWidth));
}

QString WPAF5Submitter::RecordText()
{
    return {};
}
