/*
 * Reads any bytes as a pack, once for each name mode.
 */
#include "mdlFileFormat.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (auto names : {mdlFileFormat::PackNames::Bare, mdlFileFormat::PackNames::WithFolder}) {
        const auto r = mdlFileFormat::ReadPack(bytes, names);
        qsizetype total = 0;
        for (const auto& e : r.entries)
            total += e.data.size();
        // Entries that reuse the same bytes could exceed the input: two of 60 from 100 make 120.
        if (total > bytes.size())
            __builtin_trap();
    }
    return 0;
}
