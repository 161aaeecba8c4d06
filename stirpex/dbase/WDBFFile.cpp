/*
 * Parses the header and field descriptors of a mapped table once, in the constructor, and later
 * computes each value's place from them. A reader turns the record number into a byte offset with
 * RecordStart, adds the field's offset and has ReadOnlyFile clip the range. FieldValue yields text
 * cut at the first zero byte and feeds the number parser, while FieldBytes keeps binary fields
 * whole. Record or field numbers out of range give empty or 0, not an error.
 */
#include "WDBFFile.h"

#include "DbaseError.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr qint64 kDescriptorSize = 32;
constexpr qint64 kFirstDescriptor = 32;
constexpr char kTerminator = 0x0D;
} // namespace

WDBFFile::WDBFFile(const QString& fileName) : m_fileName(fileName)
{
    if (!m_file.Open(fileName))
        throw dbase::OpenError(fileName);

    if (const uchar* p = m_file.At(4, 4))
        m_storedCount = qFromLittleEndian<quint32>(p);
    // Read as signed, so a stored length above 32767 turns negative and the check below leaves the
    // record count at 0.
    if (const uchar* p = m_file.At(10, 2))
        m_recordLength = qFromLittleEndian<qint16>(p);

    qint32 offset = 0;
    for (qint64 i = 0; i < MaxFields; ++i) {
        // A descriptor cut off by the end of the file ends the list too.
        const uchar* d = m_file.At(kFirstDescriptor + kDescriptorSize * i, kDescriptorSize);
        if (!d || d[0] == kTerminator)
            break;
        FieldEntry f;
        const char* name = reinterpret_cast<const char*>(d);
        // A name that fills all 11 bytes has no terminating zero, hence the bounded strnlen.
        f.Name = QByteArray(name, static_cast<qsizetype>(strnlen(name, 11)));
        f.Type = static_cast<char>(d[11]);
        f.Value = qFromLittleEndian<quint32>(d + 12);
        f.Length = d[16];
        f.Offset = offset;
        // Offsets are running sums of the lengths: fields of 10, 4 and 8 bytes start at 0, 10 and
        // 14.
        offset += f.Length;
        m_fields.append(f);
    }
    // The data follow the header, whose length the file states: after the
    // descriptors' terminator a Visual FoxPro table keeps a 263-byte
    // back-link to its database. A stated length too short to hold the
    // descriptors, or longer than the file (a cut file), is not believed.
    m_dataStart = kDescriptorSize * m_fields.size() + kFirstDescriptor + 1;
    // With 3 fields the smallest start is 32 * 3 + 32 + 1 = 129; a stated 392 (129 + 263) replaces
    // it if the file is that long, a stated 100 does not.
    if (const uchar* p = m_file.At(8, 2)) {
        const qint64 stated = qFromLittleEndian<quint16>(p);
        if (stated > m_dataStart && stated <= m_file.Size())
            m_dataStart = stated;
    }

    // Only whole records count: a damaged count must not turn the end-of-file
    // mark or a cut-off tail into records.
    const qint64 room = m_file.Size() - m_dataStart;
    // The length test also guards the division. With 871 bytes of room, 50-byte records number at
    // most 17, even when the header says 20.
    if (m_recordLength > 0 && room > 0)
        m_recordCount = std::min<qint64>(m_storedCount, room / m_recordLength);
}

WDBFFile::~WDBFFile() = default;

const WDBFFile::FieldEntry* WDBFFile::Field(qint32 index) const
{
    if (index < 1 || index > m_fields.size())
        return nullptr;
    return &m_fields[index - 1];
}

qint32 WDBFFile::FieldIndex(QByteArrayView name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Name == name)
            return static_cast<qint32>(i + 1);
    }
    return 0;
}

qint64 WDBFFile::RecordStart(qint64 record) const
{
    if (record < 1 || record > m_recordCount)
        return -1;
    return (record - 1) * m_recordLength + m_dataStart;
}

bool WDBFFile::IsDeleted(qint64 record) const
{
    const qint64 start = RecordStart(record);
    const uchar* flag = start < 0 ? nullptr : m_file.At(start, 1);
    // Counting an unreadable record as deleted makes loops that skip deleted records pass over it.
    return !flag || *flag == '*';
}

QByteArray WDBFFile::FieldValue(qint64 record, qint32 index) const
{
    const FieldEntry* f = Field(index);
    const qint64 start = RecordStart(record);
    if (!f || start < 0)
        return {};
    // The 1 steps over the deletion flag, which field offsets do not include.
    QByteArray bytes = m_file.BytesClipped(start + 1 + f->Offset, f->Length);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

QByteArray WDBFFile::FieldValueByName(qint64 record, QByteArrayView name) const
{
    return FieldValue(record, FieldIndex(name));
}

qint32 WDBFFile::ParseInteger(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return 0;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
        // Stopping here keeps n from overflowing however many digits follow, yet lets 2147483648
        // through so that "-2147483648" parses; without the minus the last check turns it into 0.
        if (n > 0x80000000LL)
            return 0;
    }
    if (negative)
        n = -n;
    if (n > 0x7FFFFFFFLL)
        return 0;
    return static_cast<qint32>(n);
}

qint32 WDBFFile::FieldInteger(qint64 record, qint32 index) const
{
    if (index < 1)
        return 0;
    return ParseInteger(FieldValue(record, index));
}

qint32 WDBFFile::FieldIntegerByName(qint64 record, QByteArrayView name) const
{
    return FieldInteger(record, FieldIndex(name));
}

char WDBFFile::FieldFirstChar(qint64 record, qint32 index) const
{
    if (index < 1)
        return 0;
    const QByteArray v = FieldValue(record, index);
    return v.isEmpty() ? '\0' : v[0];
}

qint32 WDBFFile::FieldIndexIgnoringCase(QByteArrayView name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<qint32>(i + 1);
    }
    return 0;
}

QByteArray WDBFFile::FieldBytes(qint64 record, qint32 index) const
{
    const FieldEntry* f = Field(index);
    const qint64 start = RecordStart(record);
    if (!f || start < 0)
        return {};
    return m_file.BytesClipped(start + 1 + f->Offset, f->Length);
}

qint32 WDBFFile::FieldWholeNumber(qint64 record, qint32 index) const
{
    const FieldEntry* f = Field(index);
    if (!f)
        return 0;
    if (f->Type == 'I') {
        // FieldValue would not do here: 5 is stored as 05 00 00 00 and would be cut to one byte.
        const QByteArray bytes = FieldBytes(record, index);
        return bytes.size() == 4 ? qFromLittleEndian<qint32>(bytes.constData()) : 0;
    }
    // Trimming drops the trailing blanks that ParseInteger rejects: "12 " gives 12 here but 0
    // through FieldInteger.
    return ParseInteger(FieldValue(record, index).trimmed());
}

qint64 WDBFFile::FieldMemoBlock(qint64 record, qint32 index) const
{
    const FieldEntry* f = Field(index);
    if (!f)
        return 0;
    if (f->Length == 4) {
        const QByteArray bytes = FieldBytes(record, index);
        // Read unsigned, so block numbers from 2147483648 up stay positive in the 64-bit result.
        return bytes.size() == 4 ? qFromLittleEndian<quint32>(bytes.constData()) : 0;
    }
    return ParseInteger(FieldValue(record, index).trimmed());
}
