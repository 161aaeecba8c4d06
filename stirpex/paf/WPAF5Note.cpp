/*
 * Fills a note on construction by having the collection follow its record chain.
 */
#include "WPAF5Note.h"

#include "WPAFCollection.h"
#include "paf5dbd.h"

WPAF5Note::WPAF5Note(WPAFCollection* collection, qint32 number)
{
    if (collection)
        collection->ReadNoteChain(*this, number, paf5dbd::NoteText5::Text, paf5dbd::NoteText5::TextMax, true);
}
