#pragma once

#include <QDateTime>
#include <QString>

namespace sx {

// The automatic update check is due when more than periodDays have passed
// since the last check ("yyyymmdd", taken as midnight). A text that is not 8
// characters long, or not a date, counts as the start of the date scale, so
// the check is due.
bool UpdateCheckDue(const QString& lastUpdate, int periodDays, const QDateTime& now);

} // namespace sx
