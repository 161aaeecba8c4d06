#pragma once

#include <QList>
#include <QStringList>

class WABSCollection;

namespace sx {

// The spouses and children of one person, as the spouse-and-children
// pop-up lists them: per spouse family "Spouse: " and the spouse's name,
// then one line per child ("< " for a child with children of its own, the
// birth year or eight blanks, the name). numbers[i] is the individual behind
// lines[i], 0 for a family without a second spouse.
struct RelativesList {
    QList<qint32> numbers;
    QStringList lines;
};

// sortChildren: let each family sort its children first.
RelativesList BuildRelativesList(WABSCollection* collection, qint32 individual, bool sortChildren);
// The relative line of a child ("< " or three blanks, year or eight blanks,
// display name); "<No Given Name>" for 0.
QString ChildRelativeLine(WABSCollection* collection, qint32 child);

} // namespace sx
