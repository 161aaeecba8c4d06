/*
 * Turns a collection's counts and a read's duration into display texts, keeping no state of its
 * own.
 */
#include "FileStatus.h"

#include "TextHelpers.h"
#include "WABSCollection.h"

namespace sx {

QStringList StatusCountTexts(WABSCollection* collection)
{
    if (!collection)
        return {QString(), QString(), QString(), QString()};
    return {
        QStringLiteral("I: ") + ThousandsText(collection->IndividualCount()),
        QStringLiteral("F: ") + ThousandsText(collection->RaredoCount()),
        QStringLiteral("N: ") + ThousandsText(collection->NoteCount()),
        QStringLiteral("S: ") + ThousandsText(collection->SourceCount()),
    };
}

QString ImportTimeText(qint64 elapsedMs)
{
    // Dividing by 1000.0 rather than 1000 keeps the fraction: 1234 ms gives "1.234 seconds".
    return QString::asprintf("%.3f seconds", static_cast<double>(elapsedMs) / 1000.0);
}

} // namespace sx
