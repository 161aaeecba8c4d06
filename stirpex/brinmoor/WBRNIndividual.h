/*
 * Gives callers one person of a collection behind the WABSIndividual interface. Two values
 * identify the person: the number inherited from the base, used with the links, and the row key,
 * used with the tables, so SetRecord sets both together. Results returned as unique_ptr belong to
 * the caller, while the audit dates are plain pointers to objects owned here.
 */
#pragma once

#include "WABSIndividual.h"

class WBRNCollection;
class WBRNDate;
class WIndLinks;

// A person of a Brinmoor file: a "TBLIR" row, its other events in "TBLER",
// citations in "TBLSX" and the links built at load.
class WBRNIndividual final : public WABSIndividual {
public:
    WBRNIndividual(WBRNCollection* collection, qint32 number);
    ~WBRNIndividual() override;

    void FreeExtras() override;
    void SetRecord(qint32 number) override;
    QString IdText() override;
    QString RefText() override;
    QString AfnText() override;
    QChar Sex() override;
    const WDate* CreatedDate() override;
    const WDate* ChangedDate() override;
    std::unique_ptr<WABSName> PrimaryName() override;
    qint32 EventCount(int eventType) override;
    std::unique_ptr<WABSVitEvent> Event(int eventType, qint32 index) override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(int eventType) override;
    qint32 ParentRaredoCount() override;
    qint32 ParentRaredo(qint32 index) override;
    bool ParentRaredoWithRelations(qint32 index, qint32& family, int& motherRelation, int& fatherRelation) override;
    qint32 SpouseRaredoCount() override;
    qint32 SpouseRaredo(qint32 index) override;
    bool IsLiving(int years) override;
    bool HasNoParents() override;
    bool HasNoSpouseRaredo() override;
    qint32 CitationCount() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;
    QString RecordText() override;

    // The row key in the table, not the person number.
    qint32 Id() const { return m_id; }

private:
    QString Field(const char* column);
    qint32 FieldInt(const char* column);
    const WDate* AuditDate(const char* column, std::unique_ptr<WBRNDate>& date, bool& made);

    // Borrowed; it must outlive this object, which reads its tables through it.
    WBRNCollection* m_brn;
    qint32 m_id = 0;
    // Borrowed as well. While it is null, the family counts and lookups answer 0.
    WIndLinks* m_links = nullptr;
    std::unique_ptr<WBRNDate> m_created;
    std::unique_ptr<WBRNDate> m_changed;
    // Tells a date not yet asked for from one found to be absent, which a null pointer alone
    // cannot.
    bool m_createdMade = false;
    bool m_changedMade = false;
};
