#pragma once

#include <QString>
#include <QStringList>

class WABSCollection;

namespace sx {

// Status panels 1-4 of the main window: "I: ", "F: ", "N: ", "S: " and the
// counts of individuals, families, notes and sources with thousands
// separators; four empty texts without a collection.
QStringList StatusCountTexts(WABSCollection* collection);
// "%.3f seconds" of a read's elapsed milliseconds.
QString ImportTimeText(qint64 elapsedMs);

} // namespace sx
