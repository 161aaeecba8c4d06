#pragma once

#include "WPAF34Individual.h"

class WPAF4Collection;

// A person of a PAF 4 database with its extension record (name prefix, LDS
// place parts, other events).
class WPAF4Individual final : public WPAF34Individual {
public:
    WPAF4Individual(WPAF4Collection* collection, WPAFMMF* mapping, qint32 rin, qint64 address);

    void SetRecordAddress(qint64 address) override;
    std::unique_ptr<WABSName> PrimaryName() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    void LoadOtherEvents() override;
    std::unique_ptr<WABSVitEvent> MakeVitalEvent(int eventType, const char* block) override;
    std::unique_ptr<WABSLDSEvent> MakeLDSEvent(int eventType, const char* block) override;
    std::unique_ptr<WABSVitEvent> OtherEvent(qint32 index) override;

private:
    WPAF4Collection* m_paf4;
    const char* m_extension = nullptr;
    QList<const char*> m_otherEvents;
};
