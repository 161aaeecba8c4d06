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
    return 0;
}
