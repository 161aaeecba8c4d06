#pragma once

#include "WPAFCollection.h"

#include <array>

class WPAFBlockArray;

// The reader of PAF 5 databases ("500" at offset 4, "PAF" at offset 8): its
// own header and record layouts, 12-byte dates, slash-separated names, a
// totals table at offset 4096 and per-map block lists built at load time.
class WPAF5Collection final : public WPAFCollection {
public:
    explicit WPAF5Collection(const QString& fileName);
    WPAF5Collection(const QString& fileName, QByteArray bytes);
    ~WPAF5Collection() override;

    std::unique_ptr<WABSIndividual> Individual(qint32 number) override;
    std::unique_ptr<WABSMarriage> Raredo(qint32 number) override;
    std::unique_ptr<WABSSubmitter> Submitter() override;
    std::unique_ptr<WABSNote> Note(qint32 number) override;
    std::unique_ptr<WABSSource> Source(qint32 number) override;
    std::unique_ptr<WABSRepo> Repository(qint32 number) override;
    qint32 RaredoCount() override;
    qint32 NoteCount() override;
    qint32 SourceCount() override;
    QList<HeaderRec> HeaderInfo() override;
    // Block lists, totals, display order; false with "Problem with first
    // Block" shown when a map block is damaged.
    bool Load() override;

    qint64 IndividualAddress(qint32 rin) override;
    qint64 RaredoAddress(qint32 mrin) override;
    qint64 TextBlockAddress(qint32 number) override;
    qint64 ChildLinkAddress(qint32 number) override;
    qint64 SourceAddress(qint32 number) override;
    qint64 RepositoryAddress(qint32 number) override;
    qint64 CitationAddress(qint32 number) override;
    qint64 OtherEventAddress(qint32 number) override;
    qint64 EventTypeAddress(qint32 number) override;
    qint32 CitationChain(qint32 first, QList<qint32>& list) override;

    const char* Header() const { return m_header; }

private:
    qint64 Address(quint8 type, int perBlock, int bytes, qint32 n) const;

    const char* m_header = nullptr;
    std::array<qint16, 4096> m_totals {};
    std::unique_ptr<WPAFBlockArray> m_blocks;
};
