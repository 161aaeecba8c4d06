#include "UpdateSchedule.h"

#include <QDate>

namespace sx {

bool UpdateCheckDue(const QString& lastUpdate, int periodDays, const QDateTime& now)
{
    // Day 0 of the date scale the stored dates count from.
    QDate last(1899, 12, 30);
    if (lastUpdate.size() == 8) {
        const QDate d = QDate::fromString(lastUpdate, QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            last = d;
    }
    // Midnight of that day as now counts time: a desktop without time-zone
    // data has no zone to name, and a date built in that zone is invalid.
    QDateTime start = now;
    start.setDate(last);
    start.setTime(QTime(0, 0));
    const double days = start.secsTo(now) / 86400.0;
    return days > periodDays;
}

} // namespace sx
