/*
 * Returns the string literal that the macro CV_JET_DAMAGED_FILE supplies at compile time.
 */
#include "DamagedJetFile.h"

namespace jet::testing {

QString DamagedJetFile()
{
    return QStringLiteral(CV_JET_DAMAGED_FILE);
}

} // namespace jet::testing
