#include "WGEDIndIndex.h"

#include "RecordBytes.h"
#include "ViewerError.h"

namespace {
constexpr int kOffset = 0;
constexpr int kLines = 4;
constexpr int kSex = kLines + 4 * WGEDIndIndex::LineSlots;
constexpr int kFlags = kSex + 1;
constexpr qint32 kRecordSize = kFlags + 3;
} // namespace

WGEDIndIndex::WGEDIndIndex(const QString& fileName, qint32 expectedCount)
        : WABSArrayIndex(fileName, false, kRecordSize, expectedCount)
{
}

void WGEDIndIndex::AddIndividual(quint32 offset)
{
    char rec[kRecordSize] = {};
    sx::PutU32(rec + kOffset, offset);
    rec[kSex] = 'U';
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
    char* p = Record(number);
    if (!p)
        throw sx::ViewerError(sx::ViewerError::Kind::Index, sx::InvalidIndexText(number));
    return p;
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
    for (int s = 0; s < LineSlots; ++s)
        SetLineOffset(summary, static_cast<LineSlot>(s), 0);
    summary[kSex] = 'U';
    summary[kFlags] = 0;
}
