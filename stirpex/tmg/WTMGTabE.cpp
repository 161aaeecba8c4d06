/*
 * Reads participant rows and finds a person's own sentence for an event by way of the id index.
 */
#include "WTMGTabE.h"

WTMGTabE::WTMGTabE(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'E', prefix), m_eper(FieldIndex("EPER")), m_gnum(FieldIndex("GNUM")),
          m_primary(FieldIndex("PRIMARY")), m_sentence(FieldIndex("WSENTENCE"))
{
}

qint32 WTMGTabE::FirstOfPerson(qint32 personId) const
{
    // This is a place in the id index, not a row position; PositionAt turns one into the other.
    return IdIndex() ? IdIndex()->FindFirst(personId) : 0;
}

qint32 WTMGTabE::PersonIdOf(qint32 position) const
{
    return FieldInteger(position, m_eper);
}

qint32 WTMGTabE::EventId(qint32 position) const
{
    return FieldInteger(position, m_gnum);
}

bool WTMGTabE::IsPrimary(qint32 position) const
{
    return FieldValue(position, m_primary) == "T";
}

qint32 WTMGTabE::SentenceMemo(qint32 position) const
{
    return FieldInteger(position, m_sentence);
}

qint32 WTMGTabE::WitnessSentence(qint32 personId, qint32 eventId) const
{
    const WTMGIDtoIndex* index = IdIndex();
    if (!index)
        return 0;
    // Rows of one person lie together in the index, so the walk stops at the first other id. The
    // first matching row decides, even if its sentence number is 0.
    for (qint32 k = index->FindFirst(personId); k > 0 && index->IdAt(k) == personId; ++k) {
        const qint32 p = index->PositionAt(k);
        if (EventId(p) == eventId && !IsPrimary(p))
            return SentenceMemo(p);
    }
    return 0;
}
