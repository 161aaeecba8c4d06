/*
 * Splits a NAME line into given names, surname, prefix and suffix. The constructor copies the raw
 * value and notes the lines one level below it. The first getter called runs Split, which converts
 * the parts and stores them for the later calls. Split works on the raw bytes, so the slashes are
 * found before any text conversion.
 */
#include "WGEDName.h"

#include "WABSNote.h"
#include "WGEDCitation.h"
#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

WGEDName::WGEDName(WGEDCollection* collection, qint64 nameLine) : m_ged(collection)
{
    const WGEDTextMMF& text = collection->Text();
    const GedLine name = text.ParseLine(nameLine);
    if (name.value >= 0)
        m_value = text.LineValue(name.value);
    text.ForEachLineBelow(nameLine, [&](const GedLine& l) {
        if (l.level != name.level + 1)
            return true;
        if (text.TagIs(l, "NOTE"))
            m_noteLine = l.start;
        else if (text.TagIs(l, "SURN"))
            m_surnameLine = l.start;
        else if (text.TagIs(l, "GIVN"))
            m_givenLine = l.start;
        else if (text.TagIs(l, "NPFX"))
            m_prefixLine = l.start;
        else if (text.TagIs(l, "NSFX"))
            m_suffixLine = l.start;
        else if (text.TagIs(l, "SOUR") && m_citations.size() < MaxCitations)
            m_citations.append(l.start);
        return true;
    });
    m_citationCount = static_cast<qint32>(m_citations.size());
}

void WGEDName::Split()
{
    if (m_cached)
        return;
    m_cached = true;
    const QByteArray& v = m_value;
    const qsizetype open = v.indexOf('/');
    const qsizetype close = open < 0 ? -1 : v.indexOf('/', open + 1);
    // In "John /Smith/ Jr" open is 5 and close is 11, giving "John" and "Smith". In "/Smith/ John"
    // open is 0 and close is 6, so the given names are taken from behind the second slash.
    const bool surnameFirst = !v.isEmpty() && v[0] == '/';

    QByteArray given;
    if (v.size() > 1) {
        // Without any slash the whole value is given names and the surname stays empty.
        if (!surnameFirst)
            given = (open < 0 ? v : v.left(open)).trimmed();
        else if (close >= 0)
            given = v.mid(close + 1).trimmed();
    }
    m_given = m_ged->ConvertText(given);

    if (open >= 0) {
        // A missing second slash lets the surname run to the end of the value: "John /Smith" still
        // gives "Smith".
        const QByteArray surname = close < 0 ? v.mid(open + 1) : v.mid(open + 1, close - open - 1);
        // A longer surname is cut at the limit, never dropped.
        m_surname = m_ged->ConvertText(surname).left(MaxAffixLength);
    }

    const WGEDTextMMF& text = m_ged->Text();
    if (m_prefixLine >= 0)
        m_prefix = m_ged->ConvertText(text.ValueOfLine(m_prefixLine));
    // An NSFX line goes before the text behind the second slash, which is used only when there is
    // no such line.
    if (m_suffixLine >= 0) {
        m_suffix = m_ged->ConvertText(text.ValueOfLine(m_suffixLine));
    } else if (!surnameFirst && close >= 0) {
        // With the surname first, what follows it are the given names.
        m_suffix = m_ged->ConvertText(v.mid(close + 1).left(MaxAffixLength));
    }
}

QString WGEDName::Surname()
{
    Split();
    return m_surname;
}

QString WGEDName::GivenNames()
{
    Split();
    return m_given;
}

QString WGEDName::Prefix()
{
    Split();
    return m_prefix;
}

QString WGEDName::Suffix()
{
    Split();
    return m_suffix;
}

std::unique_ptr<WABSCitation> WGEDName::Citation(qint32 index)
{
    // Counted from 1; an index outside the list gives null.
    if (index < 1 || index > m_citations.size())
        return nullptr;
    return std::make_unique<WGEDCitation>(m_ged, m_citations[index - 1]);
}

std::unique_ptr<WABSNote> WGEDName::Note()
{
    return m_noteLine < 0 ? nullptr : m_ged->NoteFromLine(m_noteLine);
}
