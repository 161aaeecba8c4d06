/*
 * Finds event type names by key, straight from the table, with no rows held in memory.
 */
#include "WBRNTabET.h"

void WBRNTabET::Load()
{
    UseIndex(QStringLiteral("IDET"));
}

QString WBRNTabET::EventTypeName(const qint32& key)
{
    return SeekRow(key) ? Text(QStringLiteral("EventType")) : QString();
}
