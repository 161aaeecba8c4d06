/*
 * Keeps eight 32-bit numbers per person in fixed records, addressed by individual number and
 * field.
 */
#include "WTMGPrimeEventArray.h"

#include "RecordBytes.h"

#include <cstring>

WTMGPrimeEventArray::WTMGPrimeEventArray(qint32 people) : WABSArrayIndex(QString(), false, RecordBytes, people)
{
    GrowTo(people);
    // -1 marks a record still to be looked up, which 0 could not, as it means none.
    for (qint32 i = 1; i <= people; ++i)
        SetValue(i, FirstPlace, -1);
}

qint32 WTMGPrimeEventArray::Value(qint32 individual, Field field) const
{
    const char* r = Record(individual);
    // Burial is field 4, so it starts at byte 16.
    return r ? sx::GetI32(r + 4 * field) : 0;
}

void WTMGPrimeEventArray::SetValue(qint32 individual, Field field, qint32 value)
{
    if (char* r = Record(individual))
        sx::PutI32(r + 4 * field, value);
}

void WTMGPrimeEventArray::Clear(qint32 individual)
{
    if (char* r = Record(individual))
        std::memset(r, 0, RecordBytes);
}
