/*
 * Declares the family object, which reads both the link data and the table row of one family.
 * Neither the collection nor the links belong to it, so both must outlive it.
 */
#pragma once

#include "WABSMarriage.h"

class WBRNCollection;
class WFamLinks;

// A family: husband, wife and children from the family links, the rest from
// its "TBLMR" row.
class WBRNMarriage final : public WABSMarriage {
public:
    WBRNMarriage(WBRNCollection* collection, qint32 number);

    void LoadMarriageDate() override;
    qint32 HusbandNumber() override;
    qint32 WifeNumber() override;
    qint32 Child(qint32 index) override;
    qint32 SpouseCount() override;
    void SortChildren() override;
    qint32 LDSEventCount() override;
    std::unique_ptr<WABSLDSEvent> LDSEvent(qint32 index) override;
    QString MarriagePlaceText() override;
    QString RecordText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Notes() override;

private:
    QString RowText(const char* column);
    qint32 RowInt(const char* column);

    WBRNCollection* m_brn;
    // Null for family number 0 or when the collection has no links.
    WFamLinks* m_links = nullptr;
    // Row key of the family, used for columns and citations; the inherited number is used for the
    // links.
    qint32 m_id = 0;
};
