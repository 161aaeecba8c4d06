/*
 * Finds settings by item name, straight from the table, with no rows held in memory.
 */
#include "WBRNTabHR.h"

void WBRNTabHR::Load()
{
    UseIndex(QStringLiteral("Item"));
}

QString WBRNTabHR::Setting(const QString& key)
{
    return SeekRow(key) ? Text(QStringLiteral("Setting")) : QString();
}
