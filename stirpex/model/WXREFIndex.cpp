/*
 * Stores 20-byte records, a padded id followed by its number, and leaves sorting and searching to
 * the base class with CompareIds as the order. The calls run AddId, SortIfNeeded, NumberOf. Since
 * the number travels with its id, sorting does not change what a lookup returns.
 */
#include "WXREFIndex.h"

#include "RecordBytes.h"
#include "ViewerError.h"

#include <cstring>

namespace {
void MakeKey(QByteArrayView id, char* key)
{
    // Equal ids need equal padding, and a 15-character id still ends in a NUL.
    std::memset(key, 0, WXREFIndex::IdBytes);
    const qsizetype n = std::min<qsizetype>(id.size(), WXREFIndex::MaxIdLength);
    std::memcpy(key, id.data(), static_cast<size_t>(n));
}
} // namespace

WXREFIndex::WXREFIndex(const QString& fileName, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, IdBytes + 4, expectedCount)
{
}

int WXREFIndex::CompareIds(const void* a, const void* b, void*)
{
    if (!a || !b)
        throw sx::ViewerError(sx::ViewerError::Kind::Compare,
            QStringLiteral("Error in compare function of WRINAssocIndex - nil passed as an argument"));
    // I2 reads as 0x3249 and I10 as 0x303149, so I2 comes first.
    const qint32 ha = sx::GetI32(a);
    const qint32 hb = sx::GetI32(b);
    if (ha != hb)
        return ha < hb ? -1 : 1;
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    // The first four bytes were equal; a NUL among them ends both ids alike.
    for (int k = 0; k < 4; ++k) {
        if (pa[k] == 0)
            return 0;
    }
    for (int k = 4; k < IdBytes; ++k) {
        if (pa[k] == 0 || pb[k] == 0) {
            // The id that ends first is the smaller: ABCD1 before ABCD12.
            if (pa[k] == pb[k])
                return 0;
            return pa[k] == 0 ? -1 : 1;
        }
        if (pa[k] != pb[k])
            return pa[k] < pb[k] ? -1 : 1;
    }
    return 0;
}

void WXREFIndex::AddId(QByteArrayView id)
{
    if (id.isNull())
        return;
    char rec[IdBytes + 4];
    MakeKey(id, rec);
    // Append has not counted this record yet, so the first id gets number 1.
    sx::PutI32(rec + IdBytes, m_count + 1);
    Append(rec);
    // Comparing neighbours is enough, because until the flag is set all earlier records are in
    // order.
    if (m_count >= 2 && !m_outOfOrder && CompareIds(Record(m_count - 1), Record(m_count), nullptr) > 0)
        m_outOfOrder = true;
}

void WXREFIndex::SortIfNeeded()
{
    if (!m_outOfOrder)
        return;
    Sort(CompareIds, nullptr);
    m_outOfOrder = false;
}

qint32 WXREFIndex::NumberOf(QByteArrayView id) const
{
    if (id.isNull())
        return 0;
    char key[IdBytes];
    MakeKey(id, key);
    const qint32 n = Find(CompareIds, key);
    const char* p = Record(n);
    return p ? sx::GetI32(p + IdBytes) : 0;
}

QByteArray WXREFIndex::IdAt(qint32 index) const
{
    const char* p = Record(index);
    if (!p)
        return {};
    return QByteArray(p, static_cast<qsizetype>(qstrnlen(p, IdBytes)));
}
