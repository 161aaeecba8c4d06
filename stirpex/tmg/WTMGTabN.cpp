/*
 * Reads name rows by position, with the field indexes looked up once in the constructor. Name,
 * note and sentence are returned as memo numbers, and the date as its undecoded code, which
 * WTMGNameSent turns into a WTMGDate.
 */
#include "WTMGTabN.h"

#include "TmgText.h"

WTMGTabN::WTMGTabN(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'N', prefix), m_recNo(FieldIndex("RECNO")), m_name(FieldIndex("NAME")),
          m_note(FieldIndex("NNOTE")), m_alType(FieldIndex("ALTYPE")), m_primary(FieldIndex("PRIMARY")),
          m_nper(FieldIndex("NPER")), m_date(FieldIndex("NDATE")), m_sentence(FieldIndex("SENTENCE"))
{
}

qint32 WTMGTabN::FirstOfPerson(qint32 personId) const
{
    // Gives a place in the id index rather than a row position, or 0 when there is no index.
    return IdIndex() ? IdIndex()->FindFirst(personId) : 0;
}

qint32 WTMGTabN::PersonIdOf(qint32 position) const
{
    return FieldInteger(position, m_nper);
}

qint32 WTMGTabN::RecNo(qint32 position) const
{
    return FieldInteger(position, m_recNo);
}

qint32 WTMGTabN::NameMemo(qint32 position) const
{
    return FieldInteger(position, m_name);
}

qint32 WTMGTabN::NoteMemo(qint32 position) const
{
    return FieldInteger(position, m_note);
}

qint32 WTMGTabN::TagType(qint32 position) const
{
    return FieldInteger(position, m_alType);
}

qint32 WTMGTabN::SentenceMemo(qint32 position) const
{
    return FieldInteger(position, m_sentence);
}

bool WTMGTabN::IsPrimary(qint32 position) const
{
    // Only an exact "T" counts as primary; an empty field does not.
    return FieldValue(position, m_primary) == "T";
}

QString WTMGTabN::DateCode(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_date));
}
