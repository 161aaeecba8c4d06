/*
 * Searches for growisofs afresh at each call and caches nothing.
 */
#include "AlternateDvdBurner.h"

#include <QStandardPaths>

namespace mdlRaredo {

bool AlternateDvdBurnerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("growisofs")).isEmpty();
}

} // namespace mdlRaredo
