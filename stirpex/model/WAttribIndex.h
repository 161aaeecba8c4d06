/*
 * Declares the column whose value needs no lookup in the collection's records.
 */
#pragma once

#include "WAttrib.h"

// Column 1: the record index.
class WAttribIndex final : public WAttrib {
public:
    explicit WAttribIndex(WABSCollection* collection);
    QString ValueText(qint32 individual) override;
    qint32 IntValue(qint32 individual) override;
};
