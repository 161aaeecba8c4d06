/*
 * Answers for one citation: no detail text, the detail as a note unless it is empty, and its
 * source by id.
 */
#include "WBRNCitation.h"

#include "WBRNNote.h"
#include "WBRNSource.h"

QString WBRNCitation::DetailText()
{
    return {};
}

std::unique_ptr<WABSNote> WBRNCitation::Note()
{
    return m_detail.isEmpty() ? nullptr : std::make_unique<WBRNNote>(m_detail);
}

std::unique_ptr<WABSSource> WBRNCitation::Source()
{
    return std::make_unique<WBRNSource>(m_sources, m_sourceId);
}
