#pragma once

#include "WTMGDBF.h"

// One parent-child relationship: person ids and the relationship's tag type.
struct WTMGRelation {
    qint32 Child = 0;
    qint32 Parent = 0;
    qint32 Type = 0;
};

// The parent-child relationships table ("F"); it has no id field.
class WTMGTabF final : public WTMGDBF {
public:
    WTMGTabF(const QString& folder, const QString& prefix);

    WTMGRelation Relation(qint32 position) const;

private:
    qint32 m_child, m_parent, m_ptype;
};
