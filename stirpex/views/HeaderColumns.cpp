/*
 * Splits a header value at its TABs and pairs each later part with its own column position.
 */
#include "HeaderColumns.h"

#include <QStringList>

namespace sx {

QList<PlacedText> PlaceHeaderValue(const QString& value, const QString& columnPositions)
{
    if (columnPositions.isEmpty())
        return {{2, value}};
    const QStringList parts = value.split(QLatin1Char('\t'));
    const QStringList positions = columnPositions.split(QLatin1Char(','));
    QList<PlacedText> placed;
    placed.append({2, parts.value(0)});
    for (qsizetype k = 1; k < parts.size(); ++k) {
        bool ok = false;
        // With "100,200" part 1 is drawn at 102 and part 2 at 202; a missing or non-numeric
        // position leaves ok false.
        const int position = k - 1 < positions.size() ? positions[k - 1].trimmed().toInt(&ok) : 0;
        if (ok) {
            placed.append({position + 2, parts[k]});
        } else {
            // No position of its own: joined to the part before it.
            placed.last().text += QLatin1Char(' ') + parts[k];
        }
    }
    return placed;
}

} // namespace sx
