/*
 * Reads single columns of the people table. The constructor resolves the column names to indexes
 * once, and each accessor then takes a live position, not a person id. The father and mother ids
 * must therefore go through NumberOfId before they can serve as positions.
 */
#include "WTMGTab_.h"

#include "TmgText.h"

WTMGTab_::WTMGTab_(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'$', prefix), m_sex(FieldIndex("SEX")), m_living(FieldIndex("LIVING")),
          m_perNo(FieldIndex("PER_NO")), m_pbirth(FieldIndex("PBIRTH")), m_pdeath(FieldIndex("PDEATH")),
          m_reference(FieldIndex("REFERENCE")), m_lastEdit(FieldIndex("LAST_EDIT")), m_father(FieldIndex("FATHER")),
          m_mother(FieldIndex("MOTHER"))
{
}

QChar WTMGTab_::Sex(qint32 position) const
{
    return QChar::fromLatin1(FieldFirstChar(position, m_sex));
}

bool WTMGTab_::IsLiving(qint32 position) const
{
    // Only a capital Y counts; N, a blank or another mark reads as not living.
    return FieldFirstChar(position, m_living) == 'Y';
}

qint32 WTMGTab_::PersonId(qint32 position) const
{
    return FieldInteger(position, m_perNo);
}

qint32 WTMGTab_::FatherId(qint32 position) const
{
    return FieldInteger(position, m_father);
}

qint32 WTMGTab_::MotherId(qint32 position) const
{
    return FieldInteger(position, m_mother);
}

QString WTMGTab_::BirthCode(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_pbirth));
}

QString WTMGTab_::DeathCode(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_pdeath));
}

QString WTMGTab_::LastEdit(qint32 position) const
{
    return sx::TmgText(FieldValue(position, m_lastEdit));
}

QString WTMGTab_::Reference(qint32 position) const
{
    // Only this text is trimmed; the date codes pass through without that step.
    return sx::TmgText(FieldValue(position, m_reference)).trimmed();
}
