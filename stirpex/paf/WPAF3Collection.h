#pragma once

#include "WPAF34Collection.h"

// The reader of PAF 3 databases (header "300" at offset 8). A record number
// becomes an address by scanning its map's type bytes on every request; no
// table is built at load time.
class WPAF3Collection final : public WPAF34Collection {
public:
    explicit WPAF3Collection(const QString& fileName);
    WPAF3Collection(const QString& fileName, QByteArray bytes);

    std::unique_ptr<WABSIndividual> Individual(qint32 number) override;
    std::unique_ptr<WABSMarriage> Raredo(qint32 number) override;
    std::unique_ptr<WABSSubmitter> Submitter() override;
    std::unique_ptr<WABSNote> Note(qint32 number) override;
    std::unique_ptr<WABSSource> Source(qint32 number) override;
    std::unique_ptr<WABSRepo> Repository(qint32 number) override;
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

private:
    // Record n of type t, s bytes each, 8192 div s to a block.
    qint64 ScanAddress(quint8 type, int bytes, qint32 n) const;
};
