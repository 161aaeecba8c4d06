/*
 * Fills a note's single line; a note number below 1 adds none.
 */
#include "WFTWNote.h"

#include "WFTWCollection.h"

WFTWNote::WFTWNote(WFTWCollection* collection, qint32 note)
{
    if (note > 0)
        AddLine(collection->NoteText(note));
}

WFTWNote::WFTWNote(const QString& text)
{
    AddLine(text);
}
