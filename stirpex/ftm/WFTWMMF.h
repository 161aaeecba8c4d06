#pragma once

#include "WMMFReadOnly.h"

// A Raredo Tree Maker file, mapped for reading only.
class WFTWMMF final : public WMMFReadOnly {
public:
    explicit WFTWMMF(const QString& fileName) : WMMFReadOnly(fileName) { }
};
