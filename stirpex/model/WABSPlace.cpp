/*
 * Prepares a place's text for display.
 */
#include "WABSPlace.h"

#include "TextHelpers.h"
#include "WABSCitation.h"
#include "WABSNote.h"
#include "WOptions.h"

qint32 WABSPlace::CitationCount()
{
    return m_citationCount;
}

QString WABSPlace::DisplayText()
{
    QString s = PlaceText().trimmed();
    // The second trim removes the blank behind a stripped comma: ", Ohio" becomes "Ohio".
    if (WOptions::GetBool(WOpt::PlaceCommas))
        s = sx::StripLeadingChar(s, u',').trimmed();
    return s;
}
