#pragma once

#include "WAttrib.h"

// Columns 2 (record id), 3 (Ancestral File Number) and 48 (user id).
class WAttribID final : public WAttrib {
public:
    WAttribID(WABSCollection* collection, int attributeId);
    // Ids of GEDCOM files, AFNs and user ids are texts; other record ids
    // are numbers.
    void Init(WABSCollection* collection) override;
    QString ValueText(qint32 individual) override;
    qint32 IntValue(qint32 individual) override;
};
