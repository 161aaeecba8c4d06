/*
 * Marks the citations as loaded with a count of 0, without reading the file.
 */
#include "WPAFLDSPlace.h"

void WPAFLDSPlace::LoadCitations()
{
    m_citationsLoaded = true;
    m_citationCount = 0;
}
