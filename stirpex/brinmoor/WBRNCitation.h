#pragma once

#include "WABSCitation.h"

class WBRNTabSR;

// A citation row of "TBLSX": its source and its detail, shown as a note.
class WBRNCitation final : public WABSCitation {
public:
    WBRNCitation(WBRNTabSR* sources, qint32 sourceId, QString detail)
            : m_sources(sources), m_sourceId(sourceId), m_detail(std::move(detail))
    {
    }

    QString DetailText() override;
    std::unique_ptr<WABSNote> Note() override;
    std::unique_ptr<WABSSource> Source() override;

private:
    WBRNTabSR* m_sources;
    qint32 m_sourceId;
    QString m_detail;
};
