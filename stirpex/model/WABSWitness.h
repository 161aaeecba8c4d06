#pragma once

#include "WABSEvent.h"

// A person's part as a witness of someone else's event. It has no place,
// citation or note of its own.
class WABSWitness : public WABSEvent {
public:
    std::unique_ptr<WABSPlace> Place() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    bool HasNote() override;
    std::unique_ptr<WABSNote> Note() override;
    // The principals of the witnessed event, as the reader numbers them.
    virtual qint32 PrincipalNumber();
    virtual qint32 SecondPrincipalNumber();
};
