/*
 * Answers the request for a place's note with null.
 */
#include "WPAFVitPlace.h"

#include "WABSNote.h"

std::unique_ptr<WABSNote> WPAFVitPlace::Note()
{
    return nullptr;
}
