/*
 * Splits an individual's name text into given names, surname and suffix. The accessors share one
 * lazy Split, which goes from the individual's record to its name record, cuts the text at the
 * first two slashes and keeps the parts. The parts stay empty if the name record cannot be read.
 */
#include "WPAF5Name.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "TextHelpers.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;

WPAF5Name::WPAF5Name(WPAFCollection* collection, WPAFMMF* mapping, const char* individual)
        : WPAFName(collection, mapping), m_individual(individual)
{
}

void WPAF5Name::Split()
{
    if (m_split)
        return;
    m_split = true;
    const qint32 first = m_individual ? sx::GetI32(m_individual + Individual5::FirstName) : 0;
    const qint64 address = sx::PafTextAddress(first);
    const char* head = m_mapping->RecordAt(address, NameRecord::Text);
    if (!head)
        return;
    // The length is signed: a stored 0xFFFF becomes -1 and is then raised to 0, so a negative size
    // never reaches the mapping.
    const qint16 length = static_cast<qint16>(sx::GetU16(head + NameRecord::Length));
    const QByteArrayView text = m_mapping->ZeroEndedAt(address + NameRecord::Text, std::max<qint16>(length, 0));
    auto part = [](QByteArrayView bytes) { return sx::Utf8ToAnsi(bytes).left(NameRecord::MaxPart); };
    // "John /Smith/ Jr" gives "John", "Smith" and "Jr". Without a slash the whole text is given
    // names; with only one, the rest is surname. Each part is cut to MaxPart before trimming, and
    // the surname keeps its spaces.
    const qsizetype slash1 = text.indexOf('/');
    if (slash1 < 0) {
        m_given = part(text).trimmed();
        return;
    }
    m_given = part(text.first(slash1)).trimmed();
    const QByteArrayView rest = text.sliced(slash1 + 1);
    const qsizetype slash2 = rest.indexOf('/');
    if (slash2 < 0) {
        m_surname = part(rest);
        return;
    }
    m_surname = part(rest.first(slash2));
    m_suffix = part(rest.sliced(slash2 + 1)).trimmed();
}

QString WPAF5Name::Surname()
{
    Split();
    return m_surname;
}

QString WPAF5Name::GivenNames()
{
    Split();
    return m_given;
}

QString WPAF5Name::Prefix()
{
    return {};
}

QString WPAF5Name::Suffix()
{
    Split();
    return m_suffix;
}
