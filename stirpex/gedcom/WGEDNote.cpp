/*
 * Gathers the text of a NOTE record while it is constructed, adding one converted line per
 * continued text.
 */
#include "WGEDNote.h"

#include "WGEDCollection.h"
#include "WGEDTextMMF.h"

WGEDNote::WGEDNote(WGEDCollection* collection, qint64 recordStart)
{
    const WGEDTextMMF& text = collection->Text();
    const GedLine head = text.ParseLine(recordStart);
    qint64 value = -1;
    if (head.value >= 0 && !text.LineValue(head.value).isEmpty()) {
        // With "0 @N1@ NOTE" followed by "1 CONT Born", the text starts at "Born". A level-0 line
        // there belongs to the next record, so the note stays empty.
        value = head.value;
    } else {
        const qint64 next = text.Following(recordStart);
        const GedLine l = text.ParseLine(next);
        if (l.IsValid() && l.level != 0)
            value = l.value >= 0 ? l.value : l.end;
    }
    if (value < 0)
        return;
    for (const QByteArray& t : text.ContinuedLines(value))
        AddLine(collection->ConvertText(t));
}
