#pragma once

#include "WPAFCollection.h"

// What the PAF 3 and PAF 4 readers share: the file header and its counts,
// the header rows of the general view, and citation chains.
class WPAF34Collection : public WPAFCollection {
public:
    using WPAFCollection::WPAFCollection;

    qint32 RaredoCount() override;
    qint32 NoteCount() override;
    qint32 SourceCount() override;
    QList<HeaderRec> HeaderInfo() override;
    qint32 CitationChain(qint32 first, QList<qint32>& list) override;

    const char* Header() const { return m_header; }

protected:
    // Sets the header pointer; false without a mapping.
    bool LoadHeader();
    // The display order from the header's counts and free chains.
    void LoadDisplayOrder();

    const char* m_header = nullptr;
};
