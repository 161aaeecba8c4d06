/*
 * Returns null for every citation index and for the note.
 */
#include "WPAFName.h"

#include "WABSCitation.h"
#include "WABSNote.h"

std::unique_ptr<WABSCitation> WPAFName::Citation(qint32)
{
    return nullptr;
}

std::unique_ptr<WABSNote> WPAFName::Note()
{
    return nullptr;
}
