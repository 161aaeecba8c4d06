/*
 * Decodes any bytes as stored text, parses that as a record, and traps if a count disagrees with
 * its lists or, for ASCII input, if reading in chunks yields other objects than the parse.
 */
#include "TextCodec.h"
#include "mdlFileFormat.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = cv::TextCodec::DecodeStored(bytes);
    const ParsedRecord r = mdlFileFormat::ParseRecord(text);
    if (r.FieldCount != r.FieldNames.size() || r.FieldNames.size() != r.FieldValues.size() ||
        r.ObjectCount != r.ObjectNames.size() || r.ObjectNames.size() != r.ObjectBodies.size())
        __builtin_trap();
    for (const QString& name : r.ObjectNames)
        (void)mdlFileFormat::GetSubRecord(r, name);
    (void)mdlFileFormat::GetField(r, QStringLiteral("title"), QString());
    (void)mdlFileFormat::GetSearchableText(r);
    // Read a few characters at a time, a plain text gives the same objects.
    if (!bytes.contains('\x1A')) {
        bool plain = true;
        for (const char c : bytes)
            plain = plain && static_cast<unsigned char>(c) < 0x80;
        if (plain) {
            qsizetype k = 0;
            bool same = true;
            mdlFileFormat::ForEachObjectInBytes(bytes, [&](const QString& name, QStringView body) {
                // Testing k before indexing keeps a surplus object from reading past the lists; it
                // clears same instead.
                same = same && k < r.ObjectCount && name == r.ObjectNames[k] && body == r.ObjectBodies[k];
                ++k;
            }, 7);
            // A missing object leaves same true, so the count is compared too: 2 delivered of 3
            // parsed gives k = 2.
            if (!same || k != r.ObjectCount)
                __builtin_trap();
        }
    }
    return 0;
}
