/*
 * Scans the element rows in order for a prefix match and answers that row's group.
 */
#include "WTMGTabU.h"

#include "TmgText.h"

WTMGTabU::WTMGTabU(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'U', prefix), m_element(FieldIndex("ELEMENT")), m_group(FieldIndex("GROUPNUM"))
{
}

qint32 WTMGTabU::GroupOfElement(const QString& text) const
{
    for (qint32 p = 1; p <= LiveCount(); ++p) {
        // "[AUTH" would match "[AUTHOR]"; an empty text matches the first row.
        if (sx::TmgText(FieldValue(p, m_element)).startsWith(text))
            return FieldInteger(p, m_group);
    }
    return 0;
}
