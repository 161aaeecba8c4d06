#pragma once

#include "WABSCollection.h"

#include <memory>

class WBRNTabAR;
class WBRNTabCR;
class WBRNTabER;
class WBRNTabET;
class WBRNTabHR;
class WBRNTabInd;
class WBRNTabLR;
class WBRNTabMR;
class WBRNTabSR;
class WBRNTabSX;
class WBRNTabTR;
class WFamLinks;
class WIndLinks;

namespace jet {
class JetTableSource;
}

// The reader of Brinmoor family files (Jet databases). Load reads the key
// columns of the large tables into sorted arrays and builds the links; every
// other value is read by a seek when a record object asks for it.
class WBRNCollection final : public WABSCollection {
public:
    // Opens the family file read-only; raises sx::ViewerError when it is
    // missing, not a Jet database, or lacks a table the reader needs.
    explicit WBRNCollection(const QString& fileName);
    // Over an already open database (the tests' in-memory tables).
    WBRNCollection(const QString& fileName, std::unique_ptr<jet::JetTableSource> database);
    ~WBRNCollection() override;

    // False for files older than version "3i"; the factory refuses them.
    bool IsCurrentVersion() const { return m_isCurrentVersion; }
    QString VersionText();
    // Versions before "3s" have no event column "Description".
    bool HasDescriptionColumn() const { return m_hasDescription; }

    QString FileSizeText() override;
    QString FileDateText() override;
    void AfterLoad() override;
    std::unique_ptr<WABSIndividual> Individual(qint32 number) override;
    std::unique_ptr<WABSMarriage> Raredo(qint32 number) override;
    std::unique_ptr<WABSSubmitter> Submitter() override;
    std::unique_ptr<WABSNote> Note(qint32 number) override;
    std::unique_ptr<WABSSource> Source(qint32 number) override;
    std::unique_ptr<WABSRepo> Repository(qint32 number) override;
    qint32 IndividualCount() override;
    qint32 RaredoCount() override;
    qint32 NoteCount() override;
    qint32 SourceCount() override;
    QList<HeaderRec> HeaderInfo() override;
    QString HeaderText() override;
    QString NotAvailableText() override;
    // False when cancelled; the tables read before then keep their arrays.
    bool Load() override;
    qint32 FindIndividualById(const QString& id) override;

    WBRNTabInd* IndTable() const { return m_ir.get(); }
    WBRNTabMR* MRTable() const { return m_mr.get(); }
    WBRNTabCR* CRTable() const { return m_cr.get(); }
    WBRNTabHR* HRTable() const { return m_hr.get(); }
    WBRNTabLR* LRTable() const { return m_lr.get(); }
    WBRNTabET* ETTable() const { return m_et.get(); }
    WBRNTabER* ERTable() const { return m_er.get(); }
    WBRNTabSR* SRTable() const { return m_sr.get(); }
    WBRNTabSX* SXTable() const { return m_sx.get(); }
    WBRNTabTR* TRTable() const { return m_tr.get(); }
    WIndLinks* IndLinks() const { return m_indLinks.get(); }
    WFamLinks* FamLinks() const { return m_famLinks.get(); }

private:
    void Open();
    bool LoadTables();
    bool BuildLinks();

    std::unique_ptr<jet::JetTableSource> m_database;
    std::unique_ptr<WBRNTabInd> m_ir;
    std::unique_ptr<WBRNTabMR> m_mr;
    std::unique_ptr<WBRNTabCR> m_cr;
    std::unique_ptr<WBRNTabHR> m_hr;
    std::unique_ptr<WBRNTabLR> m_lr;
    std::unique_ptr<WBRNTabET> m_et;
    std::unique_ptr<WBRNTabER> m_er;
    std::unique_ptr<WBRNTabSR> m_sr;
    std::unique_ptr<WBRNTabSX> m_sx;
    std::unique_ptr<WBRNTabAR> m_ar;
    std::unique_ptr<WBRNTabTR> m_tr;
    bool m_isCurrentVersion = false;
    bool m_hasDescription = false;
    std::unique_ptr<WFamLinks> m_famLinks;
    std::unique_ptr<WIndLinks> m_indLinks;
};
