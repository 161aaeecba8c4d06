/*
 * Creates the place, citation and note objects of a PAF 3 vital event.
 */
#include "WPAF3VitEvent.h"

#include "PAFdbd.h"
#include "WPAF34Note.h"
#include "WPAF3Citation.h"
#include "WPAF3VitPlace.h"

std::unique_ptr<WABSPlace> WPAF3VitEvent::Place()
{
    return std::make_unique<WPAF3VitPlace>(m_paf, m_mapping, m_block);
}

// CitationNumber() gives 0 when the index has no citation, and the result is then null.
std::unique_ptr<WABSCitation> WPAF3VitEvent::Citation(qint32 index)
{
    const qint32 n = CitationNumber(index);
    return n != 0 ? std::make_unique<WPAF3Citation>(m_paf, m_mapping, n) : nullptr;
}

std::unique_ptr<WABSNote> WPAF3VitEvent::Note()
{
    // PAF 3 never fills the note reference of a vital event.
    return PAFdbd::IsReference(m_noteReference) ? std::make_unique<WPAF34Note>(m_paf, m_noteReference) : nullptr;
}
