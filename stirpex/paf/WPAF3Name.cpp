/*
 * Looks up the name suffix through a text reference in the individual record and leaves the prefix
 * empty.
 */
#include "WPAF3Name.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAFCollection.h"

QString WPAF3Name::Prefix()
{
    return {};
}

QString WPAF3Name::Suffix()
{
    return m_individual ? m_paf->TextOf(sx::GetI32(m_individual + PAFdbd::Individual34::Suffix)) : QString();
}
