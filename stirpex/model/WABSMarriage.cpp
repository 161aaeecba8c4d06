/*
 * Derives a family's dates and texts from what a subclass reads. The date getters call their load
 * method every time, so LoadMarriageDate() has to do nothing on a repeated call. The text methods
 * go through these getters, which spares callers from loading first.
 */
#include "WABSMarriage.h"

#include "WABSCitation.h"
#include "WABSLDSEvent.h"
#include "WABSNote.h"
#include "WDate.h"

WABSMarriage::WABSMarriage(WABSCollection* collection, qint32 number) : WABSCollectionItem(collection, number) { }
WABSMarriage::~WABSMarriage() = default;

void WABSMarriage::LoadSortDate()
{
    // The sort date borrows the marriage date's object, so that must be loaded first and kept as
    // long as m_sortDate is used. Without a marriage date both are null.
    LoadMarriageDate();
    m_sortDate = m_marriageDate.get();
    m_sortDateIsMarriageDate = true;
}

void WABSMarriage::SortChildren() { }
bool WABSMarriage::NoRaredoRecord()
{
    return false;
}
qint32 WABSMarriage::CitationCount()
{
    return m_citationCount;
}

qint32 WABSMarriage::OtherSpouse(qint32 individual)
{
    const qint32 husband = HusbandNumber();
    // A number that belongs to neither spouse also gives the husband.
    return individual == husband ? WifeNumber() : husband;
}

const WDate* WABSMarriage::MarriageDate()
{
    LoadMarriageDate();
    return m_marriageDate.get();
}

const WDate* WABSMarriage::SortDate()
{
    LoadSortDate();
    return m_sortDate;
}

QString WABSMarriage::MarriageDateText()
{
    const WDate* d = MarriageDate();
    return d ? d->DisplayText() : QString();
}

QString WABSMarriage::SortDateText()
{
    const WDate* d = SortDate();
    return d ? d->DisplayText() : QString();
}

QString WABSMarriage::MarriageText()
{
    QString s = MarriageDateText();
    const QString place = MarriagePlaceText();
    if (!place.isEmpty())
        s += QStringLiteral(", ") + place;
    return s;
}

QString WABSMarriage::CitationsText()
{
    return sx::NumberedCitations(CitationCount(), [this](qint32 i) { return Citation(i); });
}

QString WABSMarriage::NotesText()
{
    std::unique_ptr<WABSNote> note = Notes();
    return note ? note->JoinedText(QStringLiteral("\r\n")) : QString();
}
