/*
 * Answers by a single seek on IDTR, which Load selects.
 */
#include "WBRNTabTR.h"

void WBRNTabTR::Load()
{
    UseIndex(QStringLiteral("IDTR"));
}

QString WBRNTabTR::TempleText(const qint32& key)
{
    return SeekRow(key) ? Text(QStringLiteral("Temple")) : QString();
}
