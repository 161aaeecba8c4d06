#pragma once

#include "WABSCollection.h"

#include <memory>

class WFamLinks;
class WIndLinks;
class WTMGFPT;
class WTMGIndividual;
class WTMGPrimeEventArray;
class WTMGTab_;
class WTMGTabA;
class WTMGTabE;
class WTMGTabF;
class WTMGTabG;
class WTMGTabM;
class WTMGTabN;
class WTMGTabP;
class WTMGTabS;
class WTMGTabT;
class WTMGTabU;
class WTMGDBF;

// The reader of projects of The Master Genealogist. The project file names
// the version; the data sits beside it in dBase tables and memo files named
// from the project's prefix. Load opens the tables, lists their live records
// and indexes them by id, and derives the families, which the project does
// not store: from marriage-type events, from the people's father and mother
// columns and from the parent-child relationships. Records are read from the
// tables on request; individual numbers are live positions of the people
// table, family numbers those of the family links.
class WTMGCollection final : public WABSCollection {
public:
    // The version the project file's first line names ("TMG Version 4.0d"
    // gives "4.0d"); empty for any other first line or an unreadable file.
    static QString ReadVersion(const QString& fileName);
    // The message of a table file the project lacks, which Load raises (a
    // table that is there but cannot be read gives sx::FileErrorText).
    static QString MissingTableText(const QString& fileName);

    explicit WTMGCollection(const QString& fileName);
    ~WTMGCollection() override;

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
    // Raises sx::ViewerError when a table cannot be opened; false when
    // cancelled (nothing of the partial load stays).
    bool Load() override;
    qint32 FindIndividualById(const QString& id) override;
    QString RelationName(int tagType) override;
    QString RelationNameBySex(int tagType, QChar sex) override;

    const QString& Prefix() const { return m_prefix; }
    const QString& Folder() const { return m_folder; }
    std::unique_ptr<WTMGIndividual> TmgIndividual(qint32 number);
    // The individual number of a person id, 0 when none.
    qint32 IndividualOfPerson(qint32 personId) const;

    const WTMGTab_* Tab_() const { return m_tab_.get(); }
    const WTMGTabN* TabN() const { return m_tabN.get(); }
    const WTMGTabE* TabE() const { return m_tabE.get(); }
    const WTMGTabG* TabG() const { return m_tabG.get(); }
    const WTMGTabF* TabF() const { return m_tabF.get(); }
    const WTMGTabS* TabS() const { return m_tabS.get(); }
    const WTMGTabM* TabM() const { return m_tabM.get(); }
    const WTMGTabP* TabP() const { return m_tabP.get(); }
    const WTMGTabT* TabT() const { return m_tabT.get(); }
    const WTMGTabA* TabA() const { return m_tabA.get(); }
    const WTMGTabU* TabU() const { return m_tabU.get(); }
    // The memo at that block of the memo file of a table letter; empty for
    // a block below 1 or a memo file that is missing.
    QString MemoText(char letter, qint32 block) const;
    WFamLinks* FamLinks() const { return m_famLinks.get(); }
    WIndLinks* IndLinks() const { return m_indLinks.get(); }
    WTMGPrimeEventArray* PrimeEvents() const { return m_primeEvents.get(); }

private:
    void DropAll();
    bool OpenTables();
    void OpenMemos();
    bool BuildLinks();

    QString m_prefix;
    QString m_folder;
    std::unique_ptr<WTMGTab_> m_tab_;
    std::unique_ptr<WTMGTabN> m_tabN;
    std::unique_ptr<WTMGTabE> m_tabE;
    std::unique_ptr<WTMGTabG> m_tabG;
    std::unique_ptr<WTMGTabF> m_tabF;
    std::unique_ptr<WTMGTabS> m_tabS;
    std::unique_ptr<WTMGTabM> m_tabM;
    std::unique_ptr<WTMGDBF> m_tabR;
    std::unique_ptr<WTMGDBF> m_tabW;
    std::unique_ptr<WTMGTabP> m_tabP;
    std::unique_ptr<WTMGTabT> m_tabT;
    std::unique_ptr<WTMGTabA> m_tabA;
    std::unique_ptr<WTMGTabU> m_tabU;
    // By table letter: N G F S E M R P T A.
    std::unique_ptr<WTMGFPT> m_memos[10];
    std::unique_ptr<WFamLinks> m_famLinks;
    std::unique_ptr<WIndLinks> m_indLinks;
    std::unique_ptr<WTMGPrimeEventArray> m_primeEvents;
};
