#pragma once

#include "WMMF.h"

// An append-only scratch map with an 8-byte header: version (always 1) and the
// data end (offset just past the last byte appended). Data starts at offset 8.
class WVersionMMF : public WMMF {
public:
    static constexpr qint64 HeaderSize = 8;

    WVersionMMF(const QString& fileName, qint64 growthStep, qint64 initialSize);

    void Reset();
    quint32 DataEnd() const;
    void SetDataEnd(quint32 end);

    qint64 WriteData(const void* buffer, qint64 count) override;
    qint64 Append(const void* buffer, qint64 count);
    qint64 AppendZeros(qint64 count);
};
