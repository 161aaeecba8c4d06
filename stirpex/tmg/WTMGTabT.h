#pragma once

#include "WTMGDBF.h"

#include <QList>

// The tag types table ("T"), indexed by tag type ("ETYPENUM"): each type's
// name, sentence template and group ("ADMIN").
class WTMGTabT final : public WTMGDBF {
public:
    static constexpr int MaxTagsOfGroup = 100;

    WTMGTabT(const QString& folder, const QString& prefix);

    // Empty for a type below 1, an unknown type or without the name field.
    QString TagName(qint32 tagType) const;
    // 0 for a type below 1, an unknown type or a missing field.
    qint32 SentenceMemo(qint32 tagType) const;
    qint32 Group(qint32 tagType) const;
    // The types of that group, in table order, at most MaxTagsOfGroup.
    QList<qint32> TagsOfGroup(qint32 group) const;

private:
    qint32 m_name, m_sentence, m_admin, m_typeNum;
};
