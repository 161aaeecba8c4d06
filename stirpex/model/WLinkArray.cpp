/*
 * Keeps many lists in one record array, each a chain of three-entry blocks joined by block number,
 * with 0 as the end of the chain. Add walks a short chain to its first empty entry; a long one
 * gets an index in m_long that holds its last block and its values, so later additions skip the
 * walk. Code that rewrites entries in place must drop that index first. Appending a block may move
 * the records, so pointers into them are fetched again afterwards.
 */
#include "WLinkArray.h"

#include "RecordBytes.h"

#include <algorithm>

// The link to the next block follows the three entries: at byte 24 of 28 with bytes, at byte 12 of
// 16 without. m_next is computed from m_entrySize, which therefore has to stay declared before it.
WLinkArray::WLinkArray(qint32 sizeHint, Layout layout)
        : WABSArrayIndex(QString(), false, layout == WithBytes ? BlockSize : ValuesOnlyBlockSize, sizeHint),
          m_entrySize(layout == WithBytes ? 8 : 4), m_next(3 * m_entrySize)
{
}

void WLinkArray::PutEntry(char* p, qint32 value, quint8 a, quint8 b) const
{
    sx::PutI32(p, value);
    if (KeepsBytes()) {
        p[4] = static_cast<char>(a);
        p[5] = static_cast<char>(b);
        p[6] = p[7] = 0;
    }
}

void WLinkArray::GetEntry(const char* p, quint8& byteA, quint8& byteB) const
{
    byteA = KeepsBytes() ? static_cast<quint8>(p[4]) : 0;
    byteB = KeepsBytes() ? static_cast<quint8>(p[5]) : 0;
}

qint32 WLinkArray::NewBlock(qint32 value, quint8 byteA, quint8 byteB)
{
    // The zeroed buffer leaves entries 2 and 3 empty and the link 0, so the new block is a
    // complete chain by itself. It has the larger of the two block sizes and serves both layouts.
    char rec[BlockSize] = {};
    PutEntry(rec, value, byteA, byteB);
    return Append(rec);
}

bool WLinkArray::Add(qint32 block, bool allowDuplicate, quint8 byteB, quint8 byteA, qint32 value)
{
    if (const auto it = m_long.find(block); it != m_long.end())
        return AddToIndexed(block, *it, allowDuplicate, byteB, byteA, value);
    qint32 b = block;
    // Counts the filled entries passed so far, so length + 1 is the length of the chain once the
    // value is in.
    qint32 length = 0;
    // A chain never has more blocks than the array; this also stops a loop.
    for (qint32 guard = 0; guard <= Count(); ++guard) {
        char* rec = Record(b);
        // Tested for each block reached: a block whose first entry is empty is refused, not
        // filled.
        if (!rec || sx::GetI32(rec) == 0)
            return false;
        for (int e = 1; e <= 3; ++e) {
            char* p = EntryPtr(rec, e);
            const qint32 v = sx::GetI32(p);
            if (v == 0) {
                PutEntry(p, value, byteA, byteB);
                if (length + 1 > kIndexedLength)
                    Index(block);
                return true;
            }
            if (!allowDuplicate && v == value)
                return false;
            ++length;
        }
        const qint32 next = sx::GetI32(rec + m_next);
        if (next == 0) {
            const qint32 nb = NewBlock(value, byteA, byteB);
            sx::PutI32(Record(b) + m_next, nb); // the map may have moved
            // With ten full blocks length is 30; the 31st value opens an eleventh block, and 31 >
            // 30 builds the index. A chain that lost its index through SetEntry gets it back here
            // or above at its next addition.
            if (length + 1 > kIndexedLength)
                Index(block);
            return true;
        }
        b = next;
    }
    return false;
}

void WLinkArray::Index(qint32 block)
{
    // Built aside and stored only when the real end is reached. Each early return leaves the chain
    // without an index, and Add goes on walking it.
    LongChain chain;
    qint32 b = block;
    for (qint32 guard = 0; guard <= Count(); ++guard) {
        const char* rec = Record(b);
        if (!rec)
            return;
        const qint32 next = sx::GetI32(rec + m_next);
        for (int e = 1; e <= 3; ++e) {
            const qint32 v = sx::GetI32(EntryPtr(rec, e));
            if (v != 0)
                ++chain.held[v];
            else if (next != 0)
                return; // an empty entry before the end takes the next value
        }
        chain.last = b;
        if (next == 0) {
            m_long.insert(block, std::move(chain));
            return;
        }
        b = next;
    }
}

bool WLinkArray::AddToIndexed(
    qint32 block, LongChain& chain, bool allowDuplicate, quint8 byteB, quint8 byteA, qint32 value)
{
    char* rec = Record(chain.last);
    if (!rec || sx::GetI32(rec + m_next) != 0) {
        // No longer its end: the chain was changed behind the index.
        Unindex(block);
        // The index entry is gone by now, so Add takes the walking path and does not come back
        // here. The chain reference points to the removed entry and must not be used any more.
        return Add(block, allowDuplicate, byteB, byteA, value);
    }
    if (!allowDuplicate && chain.held.contains(value))
        return false;
    // Only the last block can have room, because Index refuses a chain with an empty entry before
    // its end.
    for (int e = 1; e <= 3; ++e) {
        char* p = EntryPtr(rec, e);
        if (sx::GetI32(p) == 0) {
            PutEntry(p, value, byteA, byteB);
            ++chain.held[value];
            return true;
        }
    }
    const qint32 nb = NewBlock(value, byteA, byteB);
    sx::PutI32(Record(chain.last) + m_next, nb); // the map may have moved
    // Moved on only after the old last block has been linked to the new one; the other way round,
    // the new block would be linked to itself.
    chain.last = nb;
    ++chain.held[value];
    return true;
}

const char* WLinkArray::Locate(qint32 block, qint32 position, int& entry) const
{
    if (position < 1)
        return nullptr;
    // Position 6 gives 1 hop and entry 3, the last entry of the second block; position 7 gives 2
    // hops and entry 1. For a position below 1 entry is not set, so callers must test the returned
    // pointer first.
    qint32 hops = (position - 1) / 3;
    entry = (position - 1) % 3 + 1;
    const char* rec = Record(block);
    while (rec && hops > 0) {
        rec = Record(sx::GetI32(rec + m_next));
        --hops;
    }
    return rec;
}

char* WLinkArray::Locate(qint32 block, qint32 position, int& entry)
{
    return const_cast<char*>(static_cast<const WLinkArray*>(this)->Locate(block, position, entry));
}

qint32 WLinkArray::ValueAt(qint32 block, qint32 position) const
{
    int entry = 0;
    const char* rec = Locate(block, position, entry);
    return rec ? sx::GetI32(EntryPtr(rec, entry)) : 0;
}

bool WLinkArray::EntryAt(qint32 block, qint32 position, quint8& byteB, quint8& byteA, qint32& value) const
{
    int entry = 0;
    const char* rec = Locate(block, position, entry);
    if (!rec)
        return false;
    const char* p = EntryPtr(rec, entry);
    value = sx::GetI32(p);
    // An empty entry counts as absent: value is then 0 and the two bytes are left as the caller
    // had them.
    if (value == 0)
        return false;
    GetEntry(p, byteA, byteB);
    return true;
}

bool WLinkArray::SetEntry(qint32 block, qint32 position, quint8 byteB, quint8 byteA, qint32 value)
{
    // Dropped before the write, since the counts in held would no longer match the entries.
    Unindex(block);
    int entry = 0;
    char* rec = Locate(block, position, entry);
    if (!rec)
        return false;
    PutEntry(EntryPtr(rec, entry), value, byteA, byteB);
    return true;
}

void WLinkArray::ReplaceValue(qint32 block, qint32 oldValue, quint8 byteB, quint8 byteA, qint32 newValue)
{
    // Only the first entry that holds oldValue is replaced; when it is not found nothing changes.
    const qint32 position = FindPosition(block, oldValue);
    if (position > 0)
        SetEntry(block, position, byteB, byteA, newValue);
}

qint32 WLinkArray::FindPosition(qint32 block, qint32 value) const
{
    qint32 position = 0;
    const char* rec = Record(block);
    for (qint32 guard = 0; rec && guard <= Count(); ++guard) {
        for (int e = 1; e <= 3; ++e) {
            ++position;
            const qint32 v = sx::GetI32(EntryPtr(rec, e));
            // The first empty entry ends the search, even if later blocks hold values.
            if (v == 0)
                return 0;
            if (v == value)
                return position;
        }
        rec = Record(sx::GetI32(rec + m_next));
    }
    return 0;
}

std::vector<qint32> WLinkArray::Values(qint32 block, qint32 count) const
{
    std::vector<qint32> values;
    // A negative count reserves nothing and the loop below does not run, so the result is empty.
    values.reserve(static_cast<size_t>(std::max(count, 0)));
    const char* rec = Record(block);
    for (qint32 guard = 0; rec && guard <= Count() && qint32(values.size()) < count; ++guard) {
        for (int e = 1; e <= 3 && qint32(values.size()) < count; ++e) {
            const qint32 v = sx::GetI32(EntryPtr(rec, e));
            if (v == 0)
                return values;
            values.push_back(v);
        }
        rec = Record(sx::GetI32(rec + m_next));
    }
    return values;
}

bool WLinkArray::SetValues(qint32 block, const std::vector<qint32>& values)
{
    // Only blocks already in the chain are written; none is added. Five values for a chain of one
    // block write three and return false, and those three stay written. Entries after the last
    // given value keep what they held.
    Unindex(block);
    size_t k = 0;
    char* rec = Record(block);
    for (qint32 guard = 0; rec && guard <= Count() && k < values.size(); ++guard) {
        for (int e = 1; e <= 3 && k < values.size(); ++e)
            PutEntry(EntryPtr(rec, e), values[k++], 0, 0);
        rec = Record(sx::GetI32(rec + m_next));
    }
    return k == values.size();
}
