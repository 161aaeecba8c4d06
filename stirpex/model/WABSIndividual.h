#pragma once

#include "WABSCollectionItem.h"

#include <QChar>
#include <QString>

#include <memory>

class WABSCitation;
class WABSLDSEvent;
class WABSName;
class WABSNote;
class WABSVitEvent;
class WABSWitness;
class WDate;
class WDateDiff;

// A person of the open file. Every object or text it answers is read from
// the file on request; objects marked new belong to the caller.
class WABSIndividual : public WABSCollectionItem {
public:
    WABSIndividual(WABSCollection* collection, qint32 number) : WABSCollectionItem(collection, number) { }

    virtual void ResetSummary();
    virtual void FreeExtras();
    virtual void SetRecord(qint32 number) = 0;
    virtual QString IdText() = 0;
    virtual QString RefText() = 0;
    virtual QString AfnText() = 0;
    virtual QChar Sex() = 0;
    virtual const WDate* CreatedDate() = 0;
    virtual const WDate* ChangedDate() = 0;
    virtual std::unique_ptr<WABSName> PrimaryName() = 0;
    // 0 or 1 for the types 1-4, the number of other events for type 6.
    virtual qint32 EventCount(int eventType) = 0;
    // The index counts for type 6 only.
    virtual std::unique_ptr<WABSVitEvent> Event(int eventType, qint32 index) = 0;
    virtual std::unique_ptr<WABSLDSEvent> LDSEvent(int eventType) = 0;
    virtual qint32 ParentRaredoCount() = 0;
    virtual qint32 ParentRaredo(qint32 index) = 0;
    virtual bool ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation) = 0;
    virtual qint32 SpouseRaredoCount() = 0;
    virtual qint32 SpouseRaredo(qint32 index) = 0;
    virtual qint32 WitnessCount();
    virtual std::unique_ptr<WABSWitness> Witness(qint32 index);
    virtual bool IsLiving(int years);
    virtual bool HasNoParents() = 0;
    virtual bool HasNoSpouseRaredo() = 0;
    virtual qint32 CitationCount() = 0;
    virtual std::unique_ptr<WABSCitation> Citation(qint32 index) = 0;
    virtual std::unique_ptr<WABSNote> Notes() = 0;
    virtual QString RecordText() = 0;

    QString NameText(bool withPrefixSuffix);
    // The name with the id part that options FNValueFlag and FNValue choose.
    QString DisplayName();
    QString Surname();
    QString GivenNames();
    QString EventDateText(int eventType, qint32 index = 1);
    QString EventPlaceText(int eventType, qint32 index = 1);
    // Date, ", " and place; empty without the event.
    QString EventText(int eventType, qint32 index = 1);
    bool EventHasDate(int eventType, qint32 index = 1);
    int EventYear(int eventType, qint32 index = 1);
    bool HasLDSEvent(int eventType);
    QString LifeSpanText(bool useDisplayName);
    // From birth (or christening) to death (or burial), or to today with the
    // suffix "?". None when there is no such pair of dates.
    std::unique_ptr<WDateDiff> AgeDifference(bool& estimated, QString& suffix);
    // "34", "~34", "~71?" or "[~80]" when estimated; empty above 110 years.
    QString AgeText();
    QString CitationsText();
    QString NotesText();
    QString ChangedDateText();

protected:
    quint8 m_readerFlags = 0;
    qint32 m_readerCount = 0;
    qint32 m_witnessCount = 0;
};
