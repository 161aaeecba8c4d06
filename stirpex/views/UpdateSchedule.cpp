#include "UpdateSchedule.h"

#include <QDate>
#include <QTimeZone>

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
    const double days = QDateTime(last, QTime(0, 0), now.timeZone()).secsTo(now) / 86400.0;
    return days > periodDays;
}

} // namespace sx
