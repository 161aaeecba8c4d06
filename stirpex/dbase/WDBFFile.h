#pragma once

#include "ReadOnlyFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A dBase III style table (".dbf"), mapped read-only. The header is parsed
// once; a value is read straight from the map by record number (1-based) and
// field index (1-based, in record order).
//
// The data area starts where the header length the file states says (after
// the field descriptors, their terminator and whatever the writer keeps
// there), or right after the terminator when the stated length is shorter
// than that or longer than the file. Every offset and length taken from the
// file is checked against its size: a field or record past the end reads as
// empty, and the record count never claims more records than the file holds.
class WDBFFile {
public:
    static constexpr int MaxFields = 256;

    struct FieldEntry {
        qint32 Offset = 0; // inside the record, after the deletion flag
        QByteArray Name;
        char Type = 0;
        quint32 Value = 0; // the descriptor's 32-bit word, kept as read
        quint8 Length = 0;
    };

    // Raises dbase::OpenError when the file is missing or cannot be mapped.
    explicit WDBFFile(const QString& fileName);
    WDBFFile(const WDBFFile&) = delete;
    WDBFFile& operator=(const WDBFFile&) = delete;
    virtual ~WDBFFile();

    const QString& FileName() const { return m_fileName; }
    qint64 FileSize() const { return m_file.Size(); }
    qint32 FieldCount() const { return static_cast<qint32>(m_fields.size()); }
    // Field i (1-based), or nullptr.
    const FieldEntry* Field(qint32 index) const;
    // The first field whose name is exactly this (case matters), 0 when none.
    qint32 FieldIndex(QByteArrayView name) const;
    qint64 DataStart() const { return m_dataStart; }
    qint16 RecordLength() const { return m_recordLength; }
    // The header's count, as stored.
    quint32 StoredRecordCount() const { return m_storedCount; }
    // The header's count, less the records that do not lie wholly inside the
    // file.
    qint64 RecordCount() const { return m_recordCount; }

    // True beyond the record count or when the record's flag byte is "*".
    bool IsDeleted(qint64 record) const;
    // The field's bytes up to the first zero byte, padding kept; empty for a
    // record outside 1..RecordCount or a field index outside the table.
    QByteArray FieldValue(qint64 record, qint32 index) const;
    QByteArray FieldValueByName(qint64 record, QByteArrayView name) const;
    // The value as a decimal number: leading blanks skipped, an optional
    // sign, digits only (a trailing blank, too, makes it 0); 0 when it is not
    // a number or does not fit 32 bits.
    qint32 FieldInteger(qint64 record, qint32 index) const;
    qint32 FieldIntegerByName(qint64 record, QByteArrayView name) const;
    // The value's first byte, or 0 when it is empty.
    char FieldFirstChar(qint64 record, qint32 index) const;

    static qint32 ParseInteger(QByteArrayView text);

    // For tables written by other programs: the first field of that name in
    // any case (0 when none); the field's bytes as stored (no cut at a zero
    // byte); a whole number of any numeric kind (a binary "I" field is its
    // 32-bit little-endian value, any other field its decimal text between
    // blanks); a memo field's block number (a 4-byte field is binary, a
    // longer one decimal text).
    qint32 FieldIndexIgnoringCase(QByteArrayView name) const;
    QByteArray FieldBytes(qint64 record, qint32 index) const;
    qint32 FieldWholeNumber(qint64 record, qint32 index) const;
    qint64 FieldMemoBlock(qint64 record, qint32 index) const;

private:
    // Start of a record inside the file, or -1.
    qint64 RecordStart(qint64 record) const;

    QString m_fileName;
    dbase::ReadOnlyFile m_file;
    QList<FieldEntry> m_fields;
    qint64 m_dataStart = 0;
    qint16 m_recordLength = 0;
    quint32 m_storedCount = 0;
    qint64 m_recordCount = 0;
};
