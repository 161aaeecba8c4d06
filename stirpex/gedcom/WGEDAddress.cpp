/*
 * Finds the parts of a postal address in a GEDCOM file and reads their text on request. The
 * constructor scans the lines once and keeps their offsets; the getters go back to the file text
 * through the collection, which must therefore outlive the object.
 */
#include "WGEDAddress.h"

#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

namespace {
// In the order of the Part enum, since one index is used for both.
const char* const kTags[] = {"ADDR", "ADR1", "ADR2", "CITY", "STAE", "POST", "CTRY", "PHON"};
}

WGEDAddress::WGEDAddress(WGEDCollection* collection, qint64 addressLine) : m_ged(collection)
{
    // -1 marks a part without a line, and Text then gives an empty string.
    for (qint64& l : m_lines)
        l = -1;
    const WGEDTextMMF& text = collection->Text();
    auto note = [&](const GedLine& l) {
        for (int p = 0; p < PartCount; ++p) {
            if (text.TagIs(l, kTags[p]))
                m_lines[p] = l.start;
        }
    };
    note(text.ParseLine(addressLine));
    for (qint64 p = text.Following(addressLine); p >= 0; p = text.Following(p)) {
        const GedLine l = text.ParseLine(p);
        if (l.level == 0)
            break;
        note(l);
    }
}

QString WGEDAddress::Text(Part part)
{
    if (m_lines[part] < 0)
        return {};
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine l = text.ParseLine(m_lines[part]);
    QStringList parts;
    // A line without a value is read from its end.
    for (const QByteArray& t : text.ContinuedLines(l.value >= 0 ? l.value : l.end))
        parts.append(m_ged->ConvertText(t));
    return parts.join(QStringLiteral("\r\n"));
}

QString WGEDAddress::AddressText()
{
    return Text(Addr);
}
QString WGEDAddress::Line1()
{
    return Text(Adr1);
}
QString WGEDAddress::Line2()
{
    return Text(Adr2);
}
QString WGEDAddress::City()
{
    return Text(City_);
}
QString WGEDAddress::State()
{
    return Text(Stae);
}
QString WGEDAddress::PostalCode()
{
    return Text(Post);
}
QString WGEDAddress::Country()
{
    return Text(Ctry);
}
QString WGEDAddress::Phone()
{
    return Text(Phon);
}
