#pragma once

#include "WABSPlace.h"

class WFTWCollection;

// A place: the text chain its record number names.
class WFTWPlace final : public WABSPlace {
public:
    WFTWPlace(WFTWCollection* collection, qint32 record);

    QString PlaceText() override;
    std::unique_ptr<WABSCitation> Citation(qint32 index) override;
    std::unique_ptr<WABSNote> Note() override;

private:
    WFTWCollection* m_ftw;
    qint32 m_record;
    QString m_text;
};
