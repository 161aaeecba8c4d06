/*
 * Skips options when choosing the file: "prog -x a.ged b.ged" gives "a.ged".
 */
#include "CommandLine.h"

namespace sx {

QString FileFromCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-')))
            return arguments[i];
    }
    return {};
}

} // namespace sx
