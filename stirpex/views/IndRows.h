#pragma once

#include "IndInfoRec.h"

#include <QList>

class WABSCollection;
class WDate;

// The rows of the Individual view for one person: ids, name, vital events,
// LDS ordinances, other events, witness roles, parents, marriages with their
// children; in chronological mode ordered by date after the first two rows.
namespace sx {

constexpr int MaxIndRows = 1023;

QList<IndInfoRec> BuildIndRows(WABSCollection* collection, qint32 individual, bool chronological, bool useLDS);

// The age column: empty without either date or when the date has no year;
// "-----" for equal dates; else the whole years between them, "-" in front
// when the reference is later, in "[" "]" when the reference came from the
// christening.
QString AgeText(const WDate* reference, const WDate* date, bool referenceFromChristening);

// Rows from the third on by sort date (undated rows first, in text order),
// ties by type.
void SortChronologically(QList<IndInfoRec>& rows);

} // namespace sx
