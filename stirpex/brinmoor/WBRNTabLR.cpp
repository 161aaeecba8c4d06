/*
 * Answers by a single seek on IDLR, which Load selects.
 */
#include "WBRNTabLR.h"

void WBRNTabLR::Load()
{
    UseIndex(QStringLiteral("IDLR"));
}

QString WBRNTabLR::LocationText(const qint32& key)
{
    return SeekRow(key) ? Text(QStringLiteral("Location")) : QString();
}
