/*
 * Looks up the PLACE column once and reads its memo number by position.
 */
#include "WTMGTabP.h"

WTMGTabP::WTMGTabP(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'P', prefix), m_place(FieldIndex("PLACE"))
{
}

qint32 WTMGTabP::PlaceMemo(qint32 position) const
{
    return FieldInteger(position, m_place);
}
