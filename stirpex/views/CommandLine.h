#pragma once

#include <QString>
#include <QStringList>

namespace sx {

// The file to open: the first argument (after the program's own name) that
// does not begin with "-"; empty when there is none.
QString FileFromCommandLine(const QStringList& arguments);

} // namespace sx
