#pragma once

#include "WABSIndividual.h"

#include <QList>

class WPAFCollection;
class WPAFMMF;

// A person of a PAF database over its record in the mapping. Its number is
// its RIN. Lists (spouse families, citations, parent links, other events)
// are read the first time they are asked for; an address that does not give
// a whole record leaves the person without a record, never reading outside
// the file.
class WPAFIndividual : public WABSIndividual {
public:
    WPAFIndividual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin, qint32 recordBytes);
    ~WPAFIndividual() override;

    void FreeExtras() override;
    // Re-points the object to another RIN.
    void SetRecord(qint32 rin) override;
    QString IdText() override;
    QString RecordText() override;
    virtual void LoadOtherEvents() = 0;

    // Frees both dates, clears every loaded list, then takes the record at
    // address (none when it is not wholly in the file).
    virtual void SetRecordAddress(qint64 address);
    bool HasRecord() const { return m_record != nullptr; }
    qint64 RecordAddress() const { return m_address; }

protected:
    // The i-th loaded citation number (from 1), 0 beyond the count.
    qint32 CitationNumber(qint32 index);
    void LoadCitations(int firstCitationField);
    // A day date from a seconds-since-1970 field, built once.
    const WDate* SecondsDate(int field, std::unique_ptr<WDate>& date, bool& built);
    // 32-bit field of the record; 0 without one.
    qint32 Field(int offset) const;

    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
    qint64 m_address = 0;
    const char* m_record = nullptr;
    qint32 m_recordBytes;
    QList<qint32> m_spouseRaredos;
    bool m_spouseRaredosLoaded = false;
    qint32 m_citationCount = 0;
    QList<qint32> m_citations;
    bool m_citationsLoaded = false;
    QList<qint32> m_parentLinks;
    bool m_parentLinksLoaded = false;
    std::unique_ptr<WDate> m_createdDate;
    std::unique_ptr<WDate> m_changedDate;
    bool m_createdDateBuilt = false;
    bool m_changedDateBuilt = false;
    qint32 m_otherEventCount = 0;
    bool m_otherEventsLoaded = false;
};
