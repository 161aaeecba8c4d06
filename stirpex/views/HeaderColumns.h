#pragma once

#include <QList>
#include <QString>

// Where the parts of a header value are drawn in the General view.
namespace sx {

struct PlacedText {
    int x = 0;
    QString text;
};

// Without column positions the value at 2 pixels. With them ("100,200"),
// the value's TAB-separated parts: part 0 at 2, part k at position k + 2.
// Parts beyond the positions follow the last placed part, a blank apart.
QList<PlacedText> PlaceHeaderValue(const QString& value, const QString& columnPositions);

} // namespace sx
