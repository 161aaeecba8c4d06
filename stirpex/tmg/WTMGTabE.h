#pragma once

#include "WTMGDBF.h"

// The event participants table ("E"), indexed by the participant's person
// id ("EPER"): witnesses of events, and the principals' own sentences.
class WTMGTabE final : public WTMGDBF {
public:
    WTMGTabE(const QString& folder, const QString& prefix);

    qint32 FirstOfPerson(qint32 personId) const;
    qint32 PersonIdOf(qint32 position) const;
    // The event number ("GNUM") the row takes part in.
    qint32 EventId(qint32 position) const;
    bool IsPrimary(qint32 position) const;
    qint32 SentenceMemo(qint32 position) const;
    // The memo block of the person's own sentence for that event: the first
    // row of the person for the event whose "PRIMARY" is not "T"; 0 when none.
    qint32 WitnessSentence(qint32 personId, qint32 eventId) const;

private:
    qint32 m_eper, m_gnum, m_primary, m_sentence;
};
