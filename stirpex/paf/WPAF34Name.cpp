/*
 * Builds the surname and given names by looking up, through the collection, the text references
 * held in the individual record.
 */
#include "WPAF34Name.h"

#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAFCollection.h"

using namespace PAFdbd;

WPAF34Name::WPAF34Name(WPAFCollection* collection, const char* individual, WPAFMMF* mapping)
        : WPAFName(collection, mapping), m_individual(individual)
{
}

QString WPAF34Name::Surname()
{
    return m_individual ? m_paf->TextOf(sx::GetI32(m_individual + Individual34::Surname)) : QString();
}

QString WPAF34Name::GivenNames()
{
    if (!m_individual)
        return {};
    QString s;
    const int parts[3] = {Individual34::Given1, Individual34::Given2, Individual34::Given3};
    for (int k = 0; k < 3; ++k) {
        const qint32 field = sx::GetI32(m_individual + parts[k]);
        // An unused part adds neither text nor a space: references 40, 0, 52 give text 40, one
        // space and text 52.
        if (!IsReference(field))
            continue;
        if (k > 0)
            s += QLatin1Char(' ');
        s += m_paf->TextOf(field);
    }
    return s;
}
