/*
 * Returns the individual number itself as the value, sorted as an integer so that 9 precedes 10.
 */
#include "WAttribIndex.h"

WAttribIndex::WAttribIndex(WABSCollection* collection) : WAttrib(collection, 1, IntegerSort) { }
QString WAttribIndex::ValueText(qint32 individual)
{
    return QString::number(individual);
}
qint32 WAttribIndex::IntValue(qint32 individual)
{
    return individual;
}
