#pragma once

#include "WABSMarriage.h"

#include <QList>

class WPAFCollection;
class WPAFMMF;

// A family of a PAF database over its record in the mapping; its number is
// its MRIN. The children (display numbers) are read when the record is set.
class WPAFMarriage : public WABSMarriage {
public:
    WPAFMarriage(WPAFCollection* collection, WPAFMMF* mapping, qint32 mrin, qint32 recordBytes);
    ~WPAFMarriage() override;

    qint32 Child(qint32 index) override;
    // By birth date, once, with option SortChildren and two children or more.
    void SortChildren() override;
    QString RecordText() override;
    qint32 CitationCount() override;
    virtual void LoadCitations() = 0;
    // Takes the record at address (none when it is not wholly in the file)
    // and reads its children.
    virtual void SetRecord(qint64 address) = 0;

    bool HasRecord() const { return m_record != nullptr; }

protected:
    // Clears the loaded lists and takes the record pointer.
    void TakeRecord(qint64 address);
    qint32 Field(int offset) const;
    qint32 CitationNumber(qint32 index);
    // Walks the child links from first: the child's RIN and the next link
    // at the given offsets of a child-link record of childLinkBytes.
    void ReadChildren(qint32 first, int childField, int nextField, int childLinkBytes);
    void LoadCitationChain(int firstCitationField);

    WPAFCollection* m_paf;
    WPAFMMF* m_mapping;
    qint64 m_address = 0;
    const char* m_record = nullptr;
    qint32 m_recordBytes;
    bool m_childrenSorted = false;
    QList<qint32> m_children;
    QList<qint32> m_citations;
    bool m_citationsLoaded = false;
};
