/*
 * Reads a name's prefix and suffix through text numbers held in two separate records, so either
 * can be missing on its own; a null record gives an empty string.
 */
#include "WPAF4Name.h"

#include "PAF4dbd.h"
#include "PAFdbd.h"
#include "RecordBytes.h"
#include "WPAFCollection.h"

WPAF4Name::WPAF4Name(WPAFCollection* collection, const char* extension, const char* individual, WPAFMMF* mapping)
        : WPAF34Name(collection, individual, mapping), m_extension(extension)
{
}

QString WPAF4Name::Prefix()
{
    return m_extension ? m_paf->TextOf(sx::GetI32(m_extension + PAF4dbd::Extension::Prefix)) : QString();
}

QString WPAF4Name::Suffix()
{
    return m_individual ? m_paf->TextOf(sx::GetI32(m_individual + PAFdbd::Individual34::Suffix)) : QString();
}
