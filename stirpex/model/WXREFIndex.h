#pragma once

#include "WABSArrayIndex.h"

#include <QByteArray>
#include <QByteArrayView>

// Cross-reference ids mapped to record numbers. An id is kept in 16
// NUL-padded bytes, so at most its first 15 characters count, both when it is
// stored and when it is looked up. Ids are numbered in the order they were
// added, whatever order the index ends in.
class WXREFIndex : public WABSArrayIndex {
public:
    static constexpr int IdBytes = 16;
    static constexpr int MaxIdLength = 15;

    WXREFIndex(const QString& fileName, qint32 expectedCount);

    void AddId(QByteArrayView id);
    void SortIfNeeded();
    qint32 NumberOf(QByteArrayView id) const;
    bool OutOfOrder() const { return m_outOfOrder; }
    QByteArray IdAt(qint32 index) const;

    // Orders two 16-byte id fields: the first four bytes as one signed
    // little-endian integer, then the rest as unsigned bytes up to a NUL.
    static int CompareIds(const void* a, const void* b, void* context);

private:
    bool m_outOfOrder = false;
};
