/*
 * Selects the key index at load and reads no rows into memory.
 */
#include "WBRNTabAR.h"

void WBRNTabAR::Load()
{
    UseIndex(QStringLiteral("IDAR"));
}
