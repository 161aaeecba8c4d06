#pragma once

#include "FtwCitationItem.h"
#include "WABSCollection.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <vector>

class WAVLTree;
class WFTWMMF;
class WFamLinks;
class WIndLinks;
class WIntArray;

// The reader of Raredo Tree Maker files. The file is a set of 512-byte pages
// linked into chains by a page-link table; tables start at descriptors near
// the front. Load builds flat lists (record store, individuals, notes,
// sources, fact labels) and the family links; records are read on request.
//
// Every offset, count and chain comes from the file, so every one is
// checked: a read outside the file answers 0, a page that does not lie wholly
// in the file ends its chain, and a chain that comes back to a page or
// record it has already visited ends there.
class WFTWCollection final : public WABSCollection {
public:
    // The kinds of the special fact labels.
    enum SpecialKind {
        RecordChangeKind = 1,
        BaptismKind = 2,
        EndowmentKind = 3,
        SealedToParentsKind = 4,
        ChristeningKind = 6,
        BurialKind = 7,
    };
    static constexpr qint32 PageSize = 512;
    static constexpr qint32 RecordSize = 64;
    static constexpr qint32 IndividualSize = 128;
    static constexpr quint32 NoDate = 0x02000000u;
    static constexpr int MaxCitations = 512;

    // Maps the file read-only; raises sx::ViewerError when it cannot.
    explicit WFTWCollection(const QString& path);
    ~WFTWCollection() override;

    QString FileSizeText() override;
    QString FileDateText() override;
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
    // Always true; a cancel leaves the lists built so far.
    bool Load() override;
    qint32 FindIndividualById(const QString& id) override;

    // 32-bit little-endian value at a file offset; 0 outside the file.
    qint32 Int32At(qint64 offset) const;
    // 32-bit big-endian value (dates); 0 outside the file.
    quint32 BigEndianAt(qint64 offset) const;
    quint8 ByteAt(qint64 offset) const;
    quint16 Int16At(qint64 offset) const;
    // File offset of page n, or -1 when the page does not lie wholly in the file.
    qint64 PageOffset(qint32 page) const;
    qint32 NextPage(qint32 page) const;
    qint64 RecordAddress(qint32 record) const;
    qint64 IndividualAddress(qint32 individual) const;
    // The individual a slot holds, 0 for none.
    qint32 IndividualOfSlot(qint32 slot) const;
    QByteArray ReadTextChain(qint32 record) const;
    // The text chain converted from UTF-16.
    QString ConvertedTextChain(qint32 record) const;
    QString NoteText(qint32 note) const;
    qint32 NoteOfReference(qint32 reference) const;
    qint32 ParseCitations(qint32 record, QList<FtwCitationItem>& items) const;
    QString FactLabelText(quint16 tag) const;
    quint16 SpecialTag(int kind) const;
    qint32 SourceRecord(qint32 source) const;
    // The page of descriptor 1408's chain that the submitter starts from.
    qint32 FileInfoPage() const;

    WIndLinks* IndLinks() const { return m_indLinks.get(); }
    WFamLinks* FamLinks() const { return m_famLinks.get(); }
    WFTWMMF* Map() const { return m_map.get(); }
    // The individual count the file information gives, limited to what the
    // file can hold.
    qint32 FileIndividualCount() const { return m_fileIndividualCount; }

    // UTF-16 (little-endian) bytes as text, up to the first NUL.
    static QString FromUtf16(const QByteArray& bytes);
    // 1-based first page of a descriptor's chain.
    qint32 DescriptorFirstPage(qint64 descriptor) const;

private:
    // Visits a chain from its first page; stops at the end, at a page outside
    // the file, at a page met before, or when the visitor answers false.
    template<typename Visit> void WalkChain(qint32 first, Visit visit) const;
    bool BuildRecordStore();
    bool BuildNoteBlockSuccessors();
    bool BuildNoteTextPages();
    bool BuildNoteRecords();
    bool BuildSources();
    bool BuildIndividualsAndFamilies();
    void FindSpecialTags();
    qint32 FamilyOfRecord(qint32 record);
    void AddParentFamily(qint32 individual, qint32 record);
    void AddSpouseFamily(qint32 record);
    std::vector<qint32> ChainPages(qint32 first) const;
    // Two bytes of the file (two NULs outside it).
    void AppendBytes(QByteArray& bytes, qint64 offset) const;

    std::unique_ptr<WFTWMMF> m_map;
    qint32 m_fileIndividualCount = 0;
    qint32 m_pageCount = 0;
    std::unique_ptr<WIntArray> m_individuals;
    std::unique_ptr<WIntArray> m_records;
    std::unique_ptr<WIntArray> m_slotToIndividual;
    std::unique_ptr<WIntArray> m_factTags;
    std::unique_ptr<WIntArray> m_factTexts;
    std::unique_ptr<WIntArray> m_notes;
    std::unique_ptr<WIntArray> m_noteSuccessors;
    std::unique_ptr<WIntArray> m_notePages;
    std::unique_ptr<WIntArray> m_sources;
    std::unique_ptr<WIndLinks> m_indLinks;
    std::unique_ptr<WFamLinks> m_famLinks;
    std::unique_ptr<WAVLTree> m_familyTree;
    quint16 m_specialTags[8] = {};
};
