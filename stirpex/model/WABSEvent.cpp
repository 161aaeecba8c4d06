/*
 * Turns an event's parts into display text and supplies the defaults that concrete events may
 * override. The date getters call LoadDate first and then read m_date, while place, note and
 * citations are fetched anew as objects and freed once their text is taken. A part that is absent
 * gives an empty text.
 */
#include "WABSEvent.h"

#include "WABSCitation.h"
#include "WABSNote.h"
#include "WABSPlace.h"
#include "WABSWitness.h"
#include "WDate.h"

WABSEvent::~WABSEvent() = default;

void WABSEvent::LoadSortDate()
{
    m_sortDateIsDate = true;
    LoadDate();
    // Only borrowed: m_date stays the owner, so replacing that object would leave m_sortDate
    // dangling.
    m_sortDate = m_date.get();
}

QString WABSEvent::DescriptionText()
{
    return m_description;
}

qint32 WABSEvent::CitationCount()
{
    return m_citationCount;
}

const WDate* WABSEvent::Date()
{
    LoadDate();
    return m_date.get();
}

bool WABSEvent::HasValidDate()
{
    const WDate* d = Date();
    return d && d->IsValid();
}

QString WABSEvent::DateText()
{
    const WDate* d = Date();
    return d ? d->DisplayText() : QString();
}

QString WABSEvent::SortDateText()
{
    LoadSortDate();
    return m_sortDate ? m_sortDate->DisplayText() : QString();
}

QString WABSEvent::PlaceText()
{
    std::unique_ptr<WABSPlace> place = Place();
    return place ? place->DisplayText() : QString();
}

QString WABSEvent::CitationsText()
{
    return sx::NumberedCitations(CitationCount(), [this](qint32 i) { return Citation(i); });
}

QString WABSEvent::NoteText()
{
    std::unique_ptr<WABSNote> note = Note();
    return note ? note->JoinedText(QStringLiteral("\r\n")) : QString();
}

// A witness has no place, citation, note or principals unless a derived class provides them.
std::unique_ptr<WABSPlace> WABSWitness::Place()
{
    return nullptr;
}
std::unique_ptr<WABSCitation> WABSWitness::Citation(qint32)
{
    return nullptr;
}
bool WABSWitness::HasNote()
{
    return false;
}
std::unique_ptr<WABSNote> WABSWitness::Note()
{
    return nullptr;
}
qint32 WABSWitness::PrincipalNumber()
{
    return 0;
}
qint32 WABSWitness::SecondPrincipalNumber()
{
    return 0;
}
