#pragma once

#include <QString>

class WColSortIterator;

// Prefix searches over an iterator sorted ascending, for lists that follow
// the user's typing. Texts compare without regard to case or accents on the
// length of the key. Each answers the first matching position, or the position of the
// nearest entry before where the key would go.
namespace sx {

qint32 FindBySurnameGiven(WColSortIterator& iterator, const QString& surname, const QString& given);
qint32 FindByName(WColSortIterator& iterator, const QString& text);
qint32 FindByRef(WColSortIterator& iterator, const QString& text);
// The first position whose individual is that number (a linear walk); 0.
qint32 PositionOfIndividual(WColSortIterator& iterator, qint32 individual);

} // namespace sx
