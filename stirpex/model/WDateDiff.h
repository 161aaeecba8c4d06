#pragma once

#include <QString>

class WDate;

// The difference between two dates in days, as ages are shown: exact when
// both dates have a day, no qualifier and no dual year; otherwise measured
// from the starts of the years (or months) and marked with "~".
class WDateDiff final {
public:
    bool Compute(const WDate* a, const WDate* b);

    int Years() const;
    int Months() const;
    int Days() const;
    QString Text() const;
    qint32 TotalDays() const { return m_days; }
    bool Exact() const { return m_exact; }

private:
    double MonthsValue() const;

    qint32 m_days = 0;
    bool m_exact = false;
};
