#pragma once

#include "WABSPlace.h"

class WTMGCollection;

// A place: the pieces of its "PLACE" memo, trimmed, empty ones left out,
// joined by ", ". A piece that starts with "^" loses its first two
// characters.
class WTMGPlace final : public WABSPlace {
public:
    WTMGPlace(WTMGCollection* collection, qint32 placeId);

    QString PlaceText() override { return m_text; }
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    qint32 m_placeId;
    QString m_text;
};
