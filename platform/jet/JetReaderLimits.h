#pragma once

#include <algorithm>
#include <cstdint>

// What the reader program (JetReader) may use of the machine, by the size of
// the file it reads. libmdb believes the counts a file's pages give, so a
// damaged file can make it allocate or loop without end; the reader then ends
// at these bounds and its caller sees a damaged file.
namespace jet::reader {

// Memory beyond what the reader holds when it starts. A table is sent as it
// is read; what the reader keeps is the place of each row (at most one row
// for two bytes of the file), the catalog and each table's columns and
// indexes, and a sanitized build's bookkeeping.
constexpr std::uint64_t MemoryLimitBytes(std::uint64_t fileSize)
{
    return (std::uint64_t(512) << 20) + 16 * std::min<std::uint64_t>(fileSize, std::uint64_t(1) << 40);
}

// Processor time of the whole reading, however many tables are asked for.
constexpr std::uint64_t ProcessorLimitSeconds(std::uint64_t fileSize)
{
    return 60 + std::min<std::uint64_t>(fileSize, std::uint64_t(1) << 40) / (512 * 1024);
}

} // namespace jet::reader
