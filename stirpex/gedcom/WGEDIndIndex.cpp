/*
 * Holds two stores per individual: a 4-byte record offset, appended through AddIndividual, and a
 * 52-byte summary that SummaryOf creates on demand. Numbers are 1-based in both. The caller gets a
 * raw pointer into a summary block owned by the index, and the static accessors read and write
 * fixed byte positions behind it, without checking the pointer.
 */
#include "WGEDIndIndex.h"

#include "RecordBytes.h"
#include "ViewerError.h"

#include <cstring>

namespace {
constexpr int kOffset = 0;
constexpr int kLines = 4;
// With 11 line slots the sex byte lies at 4 + 44 = 48 and the flags at 49. The size of 52 leaves
// two spare bytes.
constexpr int kSex = kLines + 4 * WGEDIndIndex::LineSlots;
constexpr int kFlags = kSex + 1;
constexpr qint32 kSummarySize = kFlags + 3;
constexpr qint32 kBlockPeople = 1024;
} // namespace

WGEDIndIndex::WGEDIndIndex(const QString& fileName, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, 4, expectedCount)
{
}

void WGEDIndIndex::AddIndividual(quint32 offset)
{
    char rec[4];
    sx::PutU32(rec, offset);
    Append(rec);
}

quint32 WGEDIndIndex::OffsetOf(qint32 number) const
{
    const char* p = Record(number);
    if (!p)
        throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
    return sx::GetU32(p + kOffset);
}

char* WGEDIndIndex::SummaryOf(qint32 number)
{
    const char* p = Record(number);
    if (!p)
        throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
    // Number 2500 falls in block 2 (2499 / 1024), whose first person is 2049, at position 451
    // (2499 % 1024).
    const auto block = static_cast<size_t>((number - 1) / kBlockPeople);
    if (block >= m_summaryBlocks.size())
        m_summaryBlocks.resize(block + 1);
    // Taken after the resize, which may relocate the vector's elements and would leave an earlier
    // reference dangling.
    std::unique_ptr<char[]>& summaries = m_summaryBlocks[block];
    if (!summaries) {
        // Blocks never move, so a summary pointer stays good for the index's life.
        summaries = std::make_unique<char[]>(static_cast<size_t>(kBlockPeople) * kSummarySize);
        const qint32 first = static_cast<qint32>(block) * kBlockPeople + 1;
        for (qint32 k = 0; k < kBlockPeople && first + k <= Count(); ++k) {
            char* s = summaries.get() + static_cast<size_t>(k) * kSummarySize;
            std::memset(s, 0, kSummarySize);
            sx::PutU32(s + kOffset, OffsetOf(first + k));
            s[kSex] = 'U';
        }
    }
    return summaries.get() + static_cast<size_t>((number - 1) % kBlockPeople) * kSummarySize;
}

quint32 WGEDIndIndex::LineOffset(const char* summary, LineSlot slot)
{
    return sx::GetU32(summary + kLines + 4 * slot);
}

void WGEDIndIndex::SetLineOffset(char* summary, LineSlot slot, quint32 distance)
{
    sx::PutU32(summary + kLines + 4 * slot, distance);
}

char WGEDIndIndex::SexOf(const char* summary)
{
    return summary[kSex];
}
void WGEDIndIndex::SetSex(char* summary, char sex)
{
    summary[kSex] = sex;
}
quint8 WGEDIndIndex::FlagsOf(const char* summary)
{
    return static_cast<quint8>(summary[kFlags]);
}
void WGEDIndIndex::SetFlags(char* summary, quint8 flags)
{
    summary[kFlags] = static_cast<char>(flags);
}

void WGEDIndIndex::Clear(char* summary)
{
    // The record offset at the front stays, so a cleared summary still belongs to the same person.
    for (int s = 0; s < LineSlots; ++s)
        SetLineOffset(summary, static_cast<LineSlot>(s), 0);
    summary[kSex] = 'U';
    summary[kFlags] = 0;
}
