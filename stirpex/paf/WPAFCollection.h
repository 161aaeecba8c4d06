#pragma once

#include "WABSCollection.h"

#include <QByteArrayView>
#include <QList>

#include <memory>

class WABSNote;
class WIntArray;
class WPAFBlockArray;
class WPAFMMF;

// What the readers of PAF 3, 4 and 5 databases share: the read-only mapping,
// the display order of the living individuals, the address operations each
// generation implements, and the reading of texts, places and notes.
//
// Individuals are named by display number (living individuals counted in RIN
// order from 1); families keep their MRIN. Every address operation answers 0
// when the record cannot be addressed or does not lie wholly in the file.
class WPAFCollection : public WABSCollection {
public:
    // Maps the file; raises sx::ViewerError when it cannot be mapped.
    explicit WPAFCollection(const QString& fileName);
    // Over a database's bytes already in memory (fileName only names them).
    WPAFCollection(const QString& fileName, QByteArray bytes);
    ~WPAFCollection() override;

    void Close() override;
    QString FileSizeText() override;
    QString FileDateText() override;
    qint32 IndividualCount() override;
    QString HeaderText() override;
    QString NotAvailableText() override;
    qint32 DisplayToRecord(qint32 index) override;
    // 0 past the last RIN, -1 for a deleted one.
    qint32 RecordToDisplay(qint32 number) override;
    qint32 FindIndividualById(const QString& id) override;

    virtual qint64 IndividualAddress(qint32 rin) = 0;
    virtual qint64 RaredoAddress(qint32 mrin) = 0;
    virtual qint64 TextBlockAddress(qint32 number) = 0;
    virtual qint64 NoteAddress(qint32 number);
    virtual qint64 ChildLinkAddress(qint32 number) = 0;
    virtual qint64 SpouseRaredoAddress(qint32 mrin);
    virtual qint64 DisplayedIndividualAddress(qint32 number);
    virtual qint64 SourceAddress(qint32 number) = 0;
    virtual qint64 RepositoryAddress(qint32 number) = 0;
    virtual qint64 CitationAddress(qint32 number) = 0;
    virtual qint64 OtherEventAddress(qint32 number) = 0;
    virtual qint64 EventTypeAddress(qint32 number) = 0;
    // Follows the citation chain from first: keeps the first 99 numbers in
    // list and answers how many the chain holds.
    virtual qint32 CitationChain(qint32 first, QList<qint32>& list) = 0;

    WPAFMMF* Mapping() const { return m_map.get(); }
    qint32 DeletedIndividuals() const { return m_deletedIndividuals; }
    qint32 DeletedRaredos() const { return m_deletedRaredos; }
    // Why the last Load failed, as shown to the user; empty otherwise.
    const QString& LoadMessage() const { return m_loadMessage; }

    // The text of the text record a text field names, converted from UTF-8.
    QString TextOf(qint32 field) const;
    // The same shown as stored.
    QString StoredTextOf(qint32 field) const;
    // Up to four place-part text fields from parts on, joined with ", ".
    QString PlacePartsText(const char* parts) const;
    // A note-text chain from number into note: record texts at textOffset
    // (at most maxText bytes) joined and split into lines at carriage returns.
    void ReadNoteChain(WABSNote& note, qint32 number, int textOffset, int maxText, bool dropLineFeeds);

protected:
    struct DisplayOrderFields {
        qint32 individualCount;
        qint32 firstDeletedIndividual;
        qint32 individualFreeChain; // offset of the next deleted RIN in a record
        qint32 individualBytes;
        qint32 raredoCount;
        qint32 firstDeletedRaredo;
        qint32 raredoFreeChain;
        qint32 raredoBytes;
    };
    // Counts the deleted families, marks the deleted individuals and builds
    // both display arrays. Every chain ends at a repeat or a number outside
    // the records.
    void BuildDisplayOrder(const DisplayOrderFields& fields);
    // Shows the message and keeps it for LoadMessage.
    void Refuse(const QString& message);
    // Builds one row per map, stopping at the first map that fails.
    bool BuildBlockLists(WPAFBlockArray& blocks, qint32 maps, int types, qint64 firstMap);
    // Record n of a kind through the block lists and the totals table.
    qint64 BlockListAddress(const WPAFBlockArray* blocks, const qint16* totals, int types, qint64 firstMap, int lastMap,
        quint8 type, int perBlock, int bytes, qint32 n) const;
    qint32 WalkCitationChain(qint32 first, QList<qint32>& list, int nextField, int citationBytes);
    // The header field, 0 outside the file.
    qint32 HeaderI32(int offset) const;
    QByteArrayView HeaderField(int offset, int width) const;

    std::unique_ptr<WPAFMMF> m_map;
    qint32 m_deletedIndividuals = 0;
    qint32 m_deletedRaredos = 0;
    std::unique_ptr<WIntArray> m_displayToRecord;
    std::unique_ptr<WIntArray> m_recordToDisplay;
    QString m_loadMessage;
};
