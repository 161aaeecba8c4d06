#pragma once

#include "WMMFReadOnly.h"

#include <QByteArrayView>

// A PAF database mapped read-only. Addresses taken from the file are never
// trusted: every access is tested against the mapped size, and an address
// that does not lie wholly inside the file gives nothing.
class WPAFMMF final : public WMMFReadOnly {
public:
    explicit WPAFMMF(const QString& fileName);
    WPAFMMF(const QString& fileName, QByteArray bytes);

    // The bytes address .. address + length - 1, or none when the address is
    // 0 or less or any of them lies outside the file.
    const char* RecordAt(qint64 address, qint64 length) const;
    bool Contains(qint64 address, qint64 length) const { return RecordAt(address, length) != nullptr; }
    // 0 outside the file.
    qint32 I32At(qint64 address) const;
    qint16 I16At(qint64 address) const;
    quint8 ByteAt(qint64 address) const;
    // At most maxLength bytes from address up to the first zero byte, cut at
    // the end of the file; empty outside it.
    QByteArrayView ZeroEndedAt(qint64 address, qint64 maxLength) const;
    // The text of the text record a text field names (from byte 13, at most
    // 256 bytes); empty for the references 0 and -1.
    QByteArrayView TextRecordText(qint32 field) const;
};

namespace sx {
// The bytes of a fixed-width text field up to its first zero byte.
QByteArrayView PafField(const char* field, int width);
// The file offset a text field holds: 0 for the references 0 and -1.
qint64 PafTextAddress(qint32 field);
} // namespace sx
