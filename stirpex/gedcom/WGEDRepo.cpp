/*
 * Reads a repository record. The constructor scans its level-1 lines once and notes positions;
 * name, address and record text are then read on each call. Of repeated lines with the same tag
 * the last one counts.
 */
#include "WGEDRepo.h"

#include "WGEDAddress.h"
#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

WGEDRepo::WGEDRepo(WGEDCollection* collection, qint64 recordStart) : m_ged(collection), m_start(recordStart)
{
    const WGEDTextMMF& text = collection->Text();
    text.ForEachRecordLine(recordStart, [&](const GedLine& l) {
        if (l.level != 1)
            return true;
        if (text.TagIs(l, "NAME"))
            m_nameLine = l.start;
        else if (text.TagIs(l, "ADDR"))
            m_addressLine = l.start;
        else if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        return true;
    });
}

QString WGEDRepo::Name()
{
    if (m_nameLine < 0)
        return {};
    const WGEDTextMMF& text = m_ged->Text();
    const GedLine l = text.ParseLine(m_nameLine);
    QStringList parts;
    // Starting at the line's end when it has no value gives an empty first part and still picks up
    // the CONT lines below. The parts are joined with a bare carriage return, unlike the CR LF
    // used in WGEDSource.
    for (const QByteArray& t : text.ContinuedLines(l.value >= 0 ? l.value : l.end))
        parts.append(m_ged->ConvertText(t));
    return parts.join(QLatin1Char('\r'));
}

std::unique_ptr<WABSAddress> WGEDRepo::Address()
{
    return m_addressLine < 0 ? nullptr : std::make_unique<WGEDAddress>(m_ged, m_addressLine);
}

QString WGEDRepo::RecordText()
{
    return m_ged->ConvertText(m_ged->Text().RecordText(m_start));
}
