/*
 * Turns one stored settings value into text. The look-up in use sits in a single process-wide
 * pointer that GetKeyValue reads on each call, and what it finds goes through FormatValue.
 */
#include "EllReg.h"

#include "TextCodec.h"

namespace EllReg {

namespace {

constexpr qsizetype kBufferSize = 2048;

RegistryLookup*& Current()
{
    static RegistryLookup* lookup = nullptr;
    return lookup;
}

} // namespace

// Only the pointer is kept, so the caller still owns the object and must install another or
// nullptr before destroying it.
void SetRegistryLookup(RegistryLookup* lookup)
{
    Current() = lookup;
}

QString FormatValue(const RegistryValue& value)
{
    // The query reads into a buffer of 2048 bytes; what does not fit is lost.
    const QByteArray data = value.data.left(kBufferSize);
    switch (value.type) {
    case REG_DWORD: {
        quint64 n = 0;
        // Lowest byte first: D2 04 00 00 gives 210 + 4 * 256 = 1234. Missing high bytes count as
        // zero.
        for (qsizetype i = 0; i < 4 && i < data.size(); ++i)
            n += quint64(static_cast<unsigned char>(data[i])) << (8 * i);
        return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    case REG_BINARY:
        return QString::fromLatin1(data.toHex().toUpper());
    default: {
        QByteArray text = data;
        if (text.endsWith('\0'))
            text.chop(1);
        return cv::TextCodec::DecodeStored(text);
    }
    }
}

QString GetKeyValue(quint32 rootKey, const QString& keyPath, const QString& valueName)
{
    RegistryLookup* lookup = Current();
    if (!lookup)
        return kNotFound;
    try {
        const std::optional<RegistryValue> value = lookup->Query(rootKey, keyPath, valueName);
        if (!value)
            return kNotFound;
        return FormatValue(*value);
    } catch (...) {
        return kNotFound;
    }
}

} // namespace EllReg
