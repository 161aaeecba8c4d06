#pragma once

#include "WABSCollection.h"

#include <QByteArrayView>

#include <array>
#include <memory>
#include <vector>

class WDate;
class GedIdTable;
class WFamLinks;
class WGEDIndIndex;
class WGEDTextMMF;
class WIndLinks;
class WOffsetIndex;

// The reader of GEDCOM files. Loading maps the file and reads only its
// level-0 lines (an offset index and a sorted id index per record kind) and
// then the level-1 lines of individuals and families (the link tables).
// Records are parsed when they are asked for, in place in the map.
class WGEDCollection final : public WABSCollection {
public:
    // Index slots by record kind.
    enum Slot {
        IndividualSlot = 1,
        FamilySlot,
        NoteSlot,
        SourceSlot,
        OtherSlot,
        SubmissionSlot,
        RepositorySlot,
        ObjectSlot,
        SlotCount = ObjectSlot
    };

    // Maps the file; raises sx::ViewerError when it cannot be mapped.
    explicit WGEDCollection(const QString& path);
    // Over a file's bytes already in memory (path only names them).
    WGEDCollection(const QString& path, QByteArray bytes);
    ~WGEDCollection() override;

    void Close() override;
    QString FileSizeText() override;
    QString FileDateText() override;
    void AfterLoad() override;
    std::unique_ptr<WABSIndividual> Individual(qint32 number) override;
    std::unique_ptr<WABSMarriage> Raredo(qint32 number) override;
    std::unique_ptr<WDate> MarriageDateOf(qint32 number) override;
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
    // Builds the indexes and links; false when cancelled (nothing of the
    // partial load stays).
    bool Load() override;
    qint32 FindIndividualById(const QString& id) override;
    qint32 FindRaredoById(const QString& id) override;
    qint32 FindNoteById(const QString& id) override;
    qint32 FindSourceById(const QString& id) override;
    qint32 FindRepositoryById(const QString& id) override;

    // The file's texts in the viewer's character set, by the header's
    // character set (ANSEL, UTF-8, or the Windows code page).
    QString ConvertText(QByteArrayView raw) const;
    // Texts shown as the file holds them.
    static QString PlainText(QByteArrayView raw);
    std::unique_ptr<WDate> DateOf(QByteArrayView raw) const;

    WGEDTextMMF& Text() const { return *m_map; }
    WGEDIndIndex* IndIndex() const { return m_indIndex.get(); }
    WIndLinks* IndLinks() const { return m_indLinks.get(); }
    WFamLinks* FamLinks() const { return m_famLinks.get(); }
    qint64 HeaderStart() const { return m_headerStart; }
    qint32 CountOf(Slot slot) const;
    // Raises "Error: In valid index value = n" outside the slot's records.
    quint32 RecordOffset(Slot slot, qint32 number) const;
    qint32 NumberOfId(Slot slot, QByteArrayView id) const;
    // The id of a slot's record as the file holds it.
    QByteArrayView IdOfRecord(Slot slot, qint32 number) const;
    // The note a NOTE line gives: the note record its id names, or its own
    // text with the notes one level below it.
    std::unique_ptr<WABSNote> NoteFromLine(qint64 noteLine);

private:
    void CheckSize() const;
    void CreateIndexes();
    void DropIndexes();
    bool ScanRecords();
    bool BuildLinks();
    quint8 HeaderCharacterSet() const;

    std::unique_ptr<WGEDTextMMF> m_map;
    qint64 m_headerStart = -1;
    std::unique_ptr<WGEDIndIndex> m_indIndex;
    std::array<std::unique_ptr<WOffsetIndex>, SlotCount + 1> m_offsets;
    std::array<std::unique_ptr<GedIdTable>, SlotCount + 1> m_ids;
    std::unique_ptr<WIndLinks> m_indLinks;
    std::unique_ptr<WFamLinks> m_famLinks;
    // Each family's first MARR line (its offset + 1; 0 none), found by the
    // link pass for the sort of the spouse families that follows it.
    std::vector<quint32> m_marriageLines;
};
