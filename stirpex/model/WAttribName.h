#pragma once

#include "WAttrib.h"

// Name columns: 4 surname, 5 given names, 6 full name, 7 "Surname, Given",
// 46 and 47 the Soundex codes of surname and first given name.
class WAttribName final : public WAttrib {
public:
    WAttribName(WABSCollection* collection, int attributeId);
    QString ValueText(qint32 individual) override;
};
