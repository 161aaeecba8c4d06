/*
 * Gives read-only access to a mapped file or to bytes held in memory.
 */
#include "WMMFReadOnly.h"

WMMFReadOnly::WMMFReadOnly(const QString& fileName) : WMMF(FileTag {}, fileName, 0, 0x40) { }

WMMFReadOnly::WMMFReadOnly(const QString& fileName, QByteArray bytes) : WMMF(fileName, std::move(bytes)) { }
