/*
 * Declares the person class whose factory methods return PAF 3 names, citations and events, or
 * null when there is nothing to return.
 */
#pragma once

#include "WPAF34Individual.h"

// A person of a PAF 3 database; PAF 3 has no other events.
class WPAF3Individual final : public WPAF34Individual {
public:
    WPAF3Individual(WPAFCollection* collection, WPAFMMF* mapping, qint32 rin, qint64 address);

    std::unique_ptr<WABSName> PrimaryName() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    // Reads nothing: it marks the list as loaded with a count of 0, matching OtherEvent(), which
    // gives null for any index.
    void LoadOtherEvents() override;
    std::unique_ptr<WABSVitEvent> MakeVitalEvent(int eventType, const char* block) override;
    std::unique_ptr<WABSLDSEvent> MakeLDSEvent(int eventType, const char* block) override;
    std::unique_ptr<WABSVitEvent> OtherEvent(qint32 index) override;
};
