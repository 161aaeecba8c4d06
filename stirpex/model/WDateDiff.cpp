/*
 * Turns the gap between two dates into a day count, then splits that count into years, months and
 * days by average lengths, so Compute has to run before the getters. Empty or unstructured dates
 * leave the count at 0.
 */
#include "WDateDiff.h"

#include "WDate.h"

#include <cmath>
#include <cstdlib>

bool WDateDiff::Compute(const WDate* a, const WDate* b)
{
    m_days = 0;
    if (!a || !b || a->Empty || b->Empty || a->Unstructured || b->Unstructured)
        return false;
    m_exact = a->Day() != 0 && b->Day() != 0 && a->Qualifier == 0 && b->Qualifier == 0 && !a->HasSecondYear()
        && !b->HasSecondYear();
    if (m_exact) {
        m_days = std::abs(a->DayNumber(2) - b->DayNumber(2)) - 1;
    } else {
        const int precision = (a->Month() != 0 && b->Month() != 0) ? 1 : 0;
        m_days = std::abs(a->DayNumber(precision) - b->DayNumber(precision)) + 1;
    }
    return true;
}

int WDateDiff::Years() const
{
    return static_cast<int>(std::trunc(std::abs(m_days) / 365.25));
}

double WDateDiff::MonthsValue() const
{
    const double years = std::abs(m_days) / 365.25;
    // For 800 days the years take 730.5, and the remaining 69.5 days make 2.28 months; Days turns
    // the 0.28 back into 8.
    return (years - std::trunc(years)) * 365.25 / 30.4275;
}

int WDateDiff::Months() const
{
    return static_cast<int>(std::trunc(MonthsValue()));
}

int WDateDiff::Days() const
{
    const double m = MonthsValue();
    return static_cast<int>(std::trunc((m - std::trunc(m)) * 30.4275));
}

QString WDateDiff::Text() const
{
    return (m_exact ? QString() : QStringLiteral("~")) + QString::number(Years());
}
