#pragma once

#include <QByteArrayView>
#include <QString>

namespace sx {

// The event type of a GEDCOM event tag and the name shown for it (empty for
// the four vital events and for unknown tags, which are "other" events).
int GedEventType(QByteArrayView tag, QString& typeName);
// The LDS ordinance type of a tag (BAPL, CONS, ENDL, SLGC; SLGS gives 0).
int GedLdsType(QByteArrayView tag);

} // namespace sx
