#pragma once

#include "WABSCollectionItem.h"

#include <QString>

#include <memory>

class WABSCitation;
class WABSLDSEvent;
class WABSNote;
class WDate;

// A family (a couple and their children) of the open file.
class WABSMarriage : public WABSCollectionItem {
public:
    WABSMarriage(WABSCollection* collection, qint32 number);
    ~WABSMarriage() override;

    // Fills the marriage date once.
    virtual void LoadMarriageDate() = 0;
    virtual void LoadSortDate();
    virtual qint32 HusbandNumber() = 0;
    virtual qint32 WifeNumber() = 0;
    virtual qint32 Child(qint32 index) = 0;
    virtual qint32 SpouseCount() = 0;
    virtual void SortChildren();
    // True for a family that only parent-child links make up.
    virtual bool NoRaredoRecord();
    virtual qint32 LDSEventCount() = 0;
    virtual std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) = 0;
    virtual QString MarriagePlaceText() = 0;
    virtual QString RecordText() = 0;
    virtual qint32 CitationCount();
    virtual std::unique_ptr<WABSCitation> Citation(qint32 index) = 0;
    virtual std::unique_ptr<WABSNote> Notes() = 0;

    qint32 ChildCount() const { return m_childCount; }
    // The wife when given the husband, else the husband.
    qint32 OtherSpouse(qint32 individual);
    const WDate* MarriageDate();
    const WDate* SortDate();
    QString MarriageDateText();
    QString SortDateText();
    QString MarriageText();
    QString CitationsText();
    QString NotesText();

protected:
    qint32 m_childCount = 0;
    std::unique_ptr<WDate> m_marriageDate;
    bool m_marriageDateLoaded = false;
    std::unique_ptr<WDate> m_ownSortDate;
    const WDate* m_sortDate = nullptr;
    bool m_sortDateIsMarriageDate = false;
    qint32 m_citationCount = 0;
};
