/*
 * Reads source types and their footnote memo numbers.
 */
#include "WTMGTabA.h"

WTMGTabA::WTMGTabA(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'A', prefix), m_sourType(FieldIndex("SOURTYPE")), m_foot(FieldIndex("FOOT"))
{
}

qint32 WTMGTabA::FindSourceType(qint32 type) const
{
    // A linear scan over live rows; positions start at 1, which leaves 0 free for "none".
    for (qint32 p = 1; p <= LiveCount(); ++p) {
        if (FieldInteger(p, m_sourType) == type)
            return p;
    }
    return 0;
}

qint32 WTMGTabA::FootnoteMemo(qint32 position) const
{
    return FieldInteger(position, m_foot);
}
