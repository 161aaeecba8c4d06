#pragma once

#include "WMMF.h"

// An existing family file mapped for reading for its whole life; the base of
// the readers' own file classes. Readers never write to it.
class WMMFReadOnly : public WMMF {
public:
    explicit WMMFReadOnly(const QString& fileName);
    // The file's bytes, given in memory; fileName only names them.
    WMMFReadOnly(const QString& fileName, QByteArray bytes);
};
