#include "WMMFReadOnly.h"

WMMFReadOnly::WMMFReadOnly(const QString& fileName) : WMMF(FileTag {}, fileName, 0, 0x40) { }
