#pragma once

#include "WABSArrayIndex.h"

#include <memory>
#include <vector>

// One record per individual, in file order: the offset of its level-0 line
// and, once the individual has been asked for, where its main lines are
// (distances from the record start, 0 = none), its sex and flags. The
// distances are 32-bit, so records of any length are read whole.
//
// Loading keeps only the offsets; the summaries, which a viewer fills for
// the few people it shows, take memory a block of people at a time when one
// of them is first asked for.
class WGEDIndIndex : public WABSArrayIndex {
public:
    enum LineSlot {
        NameLine,
        AfnValue,
        NoteLine,
        BirthLine,
        ChristeningLine,
        DeathLine,
        BurialLine,
        ChangeLine,
        BaptismLine,
        EndowmentLine,
        SealingLine,
        LineSlots
    };
    static constexpr quint8 SummaryFilled = 0x01;
    static constexpr quint8 SeveralNotes = 0x02;

    WGEDIndIndex(const QString& fileName, qint32 expectedCount);

    void AddIndividual(quint32 offset);
    // Both raise sx::ViewerError "Error: In valid index value = n" outside
    // 1..Count.
    quint32 OffsetOf(qint32 number) const;
    char* SummaryOf(qint32 number);

    static quint32 LineOffset(const char* summary, LineSlot slot);
    static void SetLineOffset(char* summary, LineSlot slot, quint32 distance);
    static char SexOf(const char* summary);
    static void SetSex(char* summary, char sex);
    static quint8 FlagsOf(const char* summary);
    static void SetFlags(char* summary, quint8 flags);
    static void Clear(char* summary);

private:
    std::vector<std::unique_ptr<char[]>> m_summaryBlocks;
};
