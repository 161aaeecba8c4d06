/*
 * Looks up a submitter's details in the record each time a getter is called. Nothing is scanned or
 * kept beforehand: FirstLine walks the record to the first line with a tag, and ValueOf converts
 * its value. The address differs, as its parts are spread over continuation lines.
 */
#include "WGEDSubmitter.h"

#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

WGEDSubmitter::WGEDSubmitter(WGEDCollection* collection, qint64 recordStart) : m_ged(collection), m_start(recordStart)
{
}

qint64 WGEDSubmitter::FirstLine(const char* tag, bool prefix) const
{
    const WGEDTextMMF& text = m_ged->Text();
    qint64 found = -1;
    text.ForEachRecordLine(m_start, [&](const GedLine& l) {
        // A prefix match lets "_EMA" find a longer tag such as _EMAIL. Returning false stops the
        // walk, so the first match wins; -1 means none.
        if (prefix ? text.TagStartsWith(l, tag) : text.TagIs(l, tag)) {
            found = l.start;
            return false;
        }
        return true;
    });
    return found;
}

QString WGEDSubmitter::ValueOf(qint64 line) const
{
    return line < 0 ? QString() : m_ged->ConvertText(m_ged->Text().ValueOfLine(line));
}

QString WGEDSubmitter::Name()
{
    return ValueOf(FirstLine("NAME", false));
}

QString WGEDSubmitter::AddressLine(int n)
{
    const qint64 line = FirstLine("ADDR", false);
    if (line < 0)
        return {};
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine l = text.ParseLine(line);
    const QList<QByteArray> texts = text.ContinuedLines(l.value >= 0 ? l.value : l.end);
    // n counts from 1 and must not be less. With "1 ADDR 5 Mill Lane" and "2 CONT Leeds", 1 and 2
    // give those texts and 3 gives an empty string.
    return n <= texts.size() ? m_ged->ConvertText(texts[n - 1]) : QString();
}

QString WGEDSubmitter::AddressLine1()
{
    return AddressLine(1);
}
QString WGEDSubmitter::AddressLine2()
{
    return AddressLine(2);
}
QString WGEDSubmitter::AddressLine3()
{
    return AddressLine(3);
}
QString WGEDSubmitter::Country()
{
    return ValueOf(FirstLine("CTRY", false));
}
QString WGEDSubmitter::Phone()
{
    return ValueOf(FirstLine("PHON", false));
}

QString WGEDSubmitter::Email()
{
    const QString email = ValueOf(FirstLine("_EMA", true));
    // The second tag is tried when the first is absent and also when it is there without a value.
    return email.isEmpty() ? ValueOf(FirstLine("EMAI", true)) : email;
}

QString WGEDSubmitter::RecordText()
{
    return WGEDCollection::PlainText(m_ged->Text().RecordText(m_start));
}
