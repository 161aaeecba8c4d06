#pragma once

#include "WPAF34Collection.h"

#include <array>

class WPAFBlockArray;

// The reader of PAF 4 databases (header "400" at offset 8): PAF 3 layouts
// with a totals block, per-map block lists built at load time, individual
// and source extensions, other events and event types.
class WPAF4Collection final : public WPAF34Collection {
public:
    explicit WPAF4Collection(const QString& fileName);
    WPAF4Collection(const QString& fileName, QByteArray bytes);
    ~WPAF4Collection() override;

    std::unique_ptr<WABSIndividual> Individual(qint32 number) override;
    std::unique_ptr<WABSMarriage> Raredo(qint32 number) override;
    std::unique_ptr<WABSSubmitter> Submitter() override;
    std::unique_ptr<WABSNote> Note(qint32 number) override;
    std::unique_ptr<WABSSource> Source(qint32 number) override;
    std::unique_ptr<WABSRepo> Repository(qint32 number) override;
    // Block lists, totals, display order; false with the message shown when
    // the file is not a readable PAF 4 database.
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
    qint64 IndividualExtensionAddress(qint32 rin);
    qint64 SourceExtensionAddress(qint32 number);

    // The block count of type t in map m used for addressing.
    qint16 Total(int map, int type) const;

private:
    bool LoadTotals();
    qint64 Address(quint8 type, int perBlock, int bytes, qint32 n) const;

    std::array<qint16, 4096> m_totals {};
    std::unique_ptr<WPAFBlockArray> m_blocks;
};
