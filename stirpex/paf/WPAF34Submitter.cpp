/*
 * Reads the submitter's name, address and phone from the file header, which starts at offset 0 of
 * the mapping, so header offsets serve directly as record addresses. Email and RecordText are
 * empty here, but a subclass can override them.
 */
#include "WPAF34Submitter.h"

#include "PAFdbd.h"
#include "TextHelpers.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

QByteArrayView WPAF34Submitter::Field(int offset, int width) const
{
    return sx::PafField(m_mapping->RecordAt(offset, width), width);
}

QString WPAF34Submitter::Name()
{
    const QString first = sx::Utf8ToAnsi(Field(Header34::SubmitterName1, Header34::SubmitterWidth));
    const QString second = sx::Utf8ToAnsi(Field(Header34::SubmitterName2, Header34::SubmitterWidth));
    // Trimming removes the joining space when one part is empty: "Ann" with an empty second field
    // gives "Ann", and two empty fields give an empty text.
    return QString(first + QLatin1Char(' ') + second).trimmed();
}

QString WPAF34Submitter::AddressLine1()
{
    return sx::Utf8ToAnsi(Field(Header34::SubmitterAddress1, Header34::SubmitterWidth));
}

QString WPAF34Submitter::AddressLine2()
{
    return sx::Utf8ToAnsi(Field(Header34::SubmitterAddress2, Header34::SubmitterWidth));
}

QString WPAF34Submitter::AddressLine3()
{
    return sx::Utf8ToAnsi(Field(Header34::SubmitterAddress3, Header34::SubmitterWidth));
}

QString WPAF34Submitter::Country()
{
    return sx::Utf8ToAnsi(Field(Header34::SubmitterCountry, Header34::SubmitterWidth));
}

QString WPAF34Submitter::Phone()
{
    // The phone has its own, narrower width and is decoded as Windows-1252, unlike the fields
    // above.
    return sx::FromWindows1252(Field(Header34::SubmitterPhone, Header34::PhoneWidth));
}

QString WPAF34Submitter::Email()
{
    return {};
}

QString WPAF34Submitter::RecordText()
{
    return {};
}
