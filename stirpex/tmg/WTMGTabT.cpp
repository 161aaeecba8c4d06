/*
 * Answers questions about tag types by turning the type number into a row position, or by scanning
 * the rows for a group.
 */
#include "WTMGTabT.h"

#include "TmgText.h"

WTMGTabT::WTMGTabT(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'T', prefix), m_name(FieldIndex("ETYPENAME")), m_sentence(FieldIndex("TSENTENCE")),
          m_admin(FieldIndex("ADMIN")), m_typeNum(FieldIndex("ETYPENUM"))
{
}

QString WTMGTabT::TagName(qint32 tagType) const
{
    // A field index of 0 means the table has no such column.
    if (tagType < 1 || m_name == 0)
        return {};
    const qint32 p = NumberOfId(tagType);
    return p == 0 ? QString() : sx::TmgText(FieldValue(p, m_name)).trimmed();
}

qint32 WTMGTabT::SentenceMemo(qint32 tagType) const
{
    if (tagType < 1)
        return 0;
    // An unknown type has position 0, which reads as 0.
    return FieldInteger(NumberOfId(tagType), m_sentence);
}

qint32 WTMGTabT::Group(qint32 tagType) const
{
    if (tagType < 1)
        return 0;
    return FieldInteger(NumberOfId(tagType), m_admin);
}

QList<qint32> WTMGTabT::TagsOfGroup(qint32 group) const
{
    QList<qint32> tags;
    // The cap ends the scan early.
    for (qint32 p = 1; p <= LiveCount() && tags.size() < MaxTagsOfGroup; ++p) {
        if (FieldInteger(p, m_admin) == group)
            tags.append(FieldInteger(p, m_typeNum));
    }
    return tags;
}
