/*
 * Reads the whole note chain during construction; without a collection nothing is read.
 */
#include "WPAF34Note.h"

#include "PAFdbd.h"
#include "WPAFCollection.h"

WPAF34Note::WPAF34Note(WPAFCollection* collection, qint32 number)
{
    if (collection)
        collection->ReadNoteChain(*this, number, PAFdbd::NoteText34, PAFdbd::NoteTextMax34, false);
}
