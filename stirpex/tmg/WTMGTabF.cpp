/*
 * Reads a relationship row in one call; the values must follow the member order of WTMGRelation:
 * child, parent, type.
 */
#include "WTMGTabF.h"

WTMGTabF::WTMGTabF(const QString& folder, const QString& prefix)
        : WTMGDBF(folder, u'F', prefix), m_child(FieldIndex("CHILD")), m_parent(FieldIndex("PARENT")),
          m_ptype(FieldIndex("PTYPE"))
{
}

WTMGRelation WTMGTabF::Relation(qint32 position) const
{
    return {FieldInteger(position, m_child), FieldInteger(position, m_parent), FieldInteger(position, m_ptype)};
}
