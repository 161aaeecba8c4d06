#pragma once

#include "WABSArrayIndex.h"

#include <QHash>

#include <vector>

// Lists of unknown length as chains of 28-byte blocks: three entries (value,
// byte A, byte B) and the number of the next block. Entry i of a chain is
// entry (i - 1) mod 3 + 1 of its ((i - 1) div 3 + 1)-th block; a value of 0
// marks an empty entry. Parent-family lists keep the father relation in byte
// A and the mother relation in byte B.
//
// Lists that never use the two bytes (children, spouse families) are kept in
// 16-byte blocks of three values and the next block: the same chains at
// little more than half the memory. Their bytes read as 0 and are not kept.
class WLinkArray : public WABSArrayIndex {
public:
    static constexpr qint32 BlockSize = 28;
    static constexpr qint32 ValuesOnlyBlockSize = 16;
    enum Layout { WithBytes, ValuesOnly };

    explicit WLinkArray(qint32 sizeHint, Layout layout = WithBytes);

    // Every block given below is the first block of its chain.
    qint32 NewBlock(qint32 value, quint8 byteA, quint8 byteB);
    // Adds to the chain from block; false for a duplicate (unless allowed)
    // or a chain that does not start with a value.
    bool Add(qint32 block, bool allowDuplicate, quint8 byteB, quint8 byteA, qint32 value);
    qint32 ValueAt(qint32 block, qint32 position) const;
    bool EntryAt(qint32 block, qint32 position, quint8& byteB, quint8& byteA, qint32& value) const;
    bool SetEntry(qint32 block, qint32 position, quint8 byteB, quint8 byteA, qint32 value);
    void ReplaceValue(qint32 block, qint32 oldValue, quint8 byteB, quint8 byteA, qint32 newValue);
    qint32 FindPosition(qint32 block, qint32 value) const;
    // The values at positions 1 .. count (fewer when the chain is shorter),
    // read in one walk.
    std::vector<qint32> Values(qint32 block, qint32 count) const;
    // Writes the values to positions 1 .. their number, with zero bytes, in
    // one walk; false when the chain is shorter.
    bool SetValues(qint32 block, const std::vector<qint32>& values);

private:
    // A chain longer than this gets an index of its own, so adding to it (a
    // person of hundreds of spouse families) walks neither to its end nor
    // through it for a duplicate: loading stays linear in the links.
    static constexpr qint32 kIndexedLength = 30;
    struct LongChain {
        qint32 last = 0; // its last block
        QHash<qint32, qint32> held; // value -> how many entries hold it
    };
    void Index(qint32 block);
    bool AddToIndexed(qint32 block, LongChain& chain, bool allowDuplicate, quint8 byteB, quint8 byteA, qint32 value);
    // A chain changed in place is walked again at the next addition.
    void Unindex(qint32 block) { m_long.remove(block); }

    bool KeepsBytes() const { return m_entrySize == 8; }
    // The block holding a position of the chain, and the entry in it.
    char* Locate(qint32 block, qint32 position, int& entry);
    const char* Locate(qint32 block, qint32 position, int& entry) const;
    char* EntryPtr(char* block, int entry) const { return block + (entry - 1) * m_entrySize; }
    const char* EntryPtr(const char* block, int entry) const { return block + (entry - 1) * m_entrySize; }
    void PutEntry(char* p, qint32 value, quint8 a, quint8 b) const;
    void GetEntry(const char* p, quint8& byteA, quint8& byteB) const;

    int m_entrySize;
    int m_next;
    QHash<qint32, LongChain> m_long; // by first block
};
