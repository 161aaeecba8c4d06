/*
 * Builds small dBase tables and FoxPro memo files in memory and writes each out in one go. A
 * record becomes a fixed-width row as soon as it is added, while the table header is made from the
 * field list and the row count when the bytes are asked for. Memo texts go into whole blocks, and
 * the block number returned for one is what a table's memo field has to hold.
 */
#include "DbaseTableWriter.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace dbase::testing {

namespace {

constexpr int kMemoBlock = 33;
constexpr int kMemoHeaderBlocks = 16;

QByteArray Fit(const FieldDef& f, const QByteArray& value)
{
    // Binary fields take 4 bytes, least significant first, so 258 is stored as 02 01 00 00; blank
    // text gives 0.
    if ((f.type == 'I' || f.type == 'M') && f.length == 4) {
        QByteArray binary(4, '\0');
        qToLittleEndian<qint32>(value.trimmed().toInt(), binary.data());
        return binary;
    }
    QByteArray v = value.left(f.length);
    // The cut above keeps this count at 0 or more, so the result has f.length bytes, as the
    // offsets in Bytes() need: 42 in an N field of 6 becomes four blanks and 42.
    const QByteArray pad(f.length - v.size(), ' ');
    const bool rightAligned = f.type == 'N' || f.type == 'M' || f.type == 'F';
    return rightAligned ? pad + v : v + pad;
}

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

TableWriter::TableWriter(std::vector<FieldDef> fields, quint8 version, int backLink)
        : m_fields(std::move(fields)), m_version(version), m_backLink(backLink)
{
}

int TableWriter::RecordLength() const
{
    // The deletion mark takes the first byte: fields of 6, 10 and 1 give 18.
    int n = 1;
    for (const FieldDef& f : m_fields)
        n += f.length;
    return n;
}

void TableWriter::Add(const QList<QByteArray>& values, bool deleted)
{
    QByteArray rec(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < m_fields.size(); ++i)
        rec += Fit(
            m_fields[i], i < static_cast<size_t>(values.size()) ? values[static_cast<qsizetype>(i)] : QByteArray());
    m_records.append(rec);
}

void TableWriter::AddNamed(const QList<std::pair<QByteArray, QByteArray>>& values, bool deleted)
{
    QList<QByteArray> ordered(static_cast<qsizetype>(m_fields.size()));
    for (const auto& [name, value] : values) {
        bool found = false;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name == name) {
                ordered[static_cast<qsizetype>(i)] = value;
                found = true;
            }
        }
        if (!found)
            throw std::runtime_error("no field " + name.toStdString());
    }
    Add(ordered, deleted);
}

QByteArray TableWriter::Bytes() const
{
    // 32 fixed bytes, 32 for each descriptor and 1 terminator: three fields give 129 before the
    // back link.
    const int headerLength = 32 * static_cast<int>(m_fields.size()) + 33 + m_backLink;
    QByteArray out(32, '\0');
    out[0] = static_cast<char>(m_version);
    out[1] = 99;
    out[2] = 1;
    out[3] = 1;
    qToLittleEndian<quint32>(static_cast<quint32>(m_records.size()), out.data() + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(RecordLength()), out.data() + 10);
    // Offset 0 is the deletion mark, so the first field lies at 1.
    int offset = 1;
    for (const FieldDef& f : m_fields) {
        QByteArray d(32, '\0');
        d.replace(0, std::min<qsizetype>(f.name.size(), 11), f.name.left(11));
        d[11] = f.type;
        qToLittleEndian<quint32>(static_cast<quint32>(offset), d.data() + 12);
        d[16] = static_cast<char>(f.length);
        out += d;
        offset += f.length;
    }
    out += '\x0D';
    out += QByteArray(m_backLink, '\0');
    for (const QByteArray& r : m_records)
        out += r;
    out += '\x1A';
    return out;
}

void TableWriter::Save(const QString& path) const
{
    SaveBytes(path, Bytes());
}

MemoWriter::MemoWriter() : m_blockSize(kMemoBlock), m_bytes(kMemoBlock * kMemoHeaderBlocks, '\0')
{
    qToBigEndian<quint16>(kMemoBlock, m_bytes.data() + 6);
}

// The header is rounded up so that memos start on a block boundary: 500 bytes in blocks of 64
// become 512, and the first memo is block 8. blockSize must be above 0.
MemoWriter::MemoWriter(int blockSize, int headerBytes)
        : m_blockSize(blockSize), m_bytes((headerBytes + blockSize - 1) / blockSize * blockSize, '\0')
{
    qToBigEndian<quint16>(static_cast<quint16>(blockSize), m_bytes.data() + 6);
}

qint32 MemoWriter::Add(const QByteArray& text)
{
    if (text.isEmpty())
        return 0;
    // The division is exact, because the header and each memo are padded to whole blocks.
    const qint32 block = static_cast<qint32>(m_bytes.size() / m_blockSize);
    QByteArray head(8, '\0');
    qToBigEndian<quint32>(1, head.data());
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), head.data() + 4);
    m_bytes += head + text;
    const qsizetype tail = m_bytes.size() % m_blockSize;
    if (tail != 0)
        m_bytes += QByteArray(m_blockSize - tail, '\0');
    return block;
}

QByteArray MemoWriter::Bytes() const
{
    QByteArray out = m_bytes;
    // The number of the block just past the last memo goes into the copy; m_bytes stays as it is
    // and can still grow.
    qToBigEndian<quint32>(static_cast<quint32>(out.size() / m_blockSize), out.data());
    return out;
}

void MemoWriter::Save(const QString& path) const
{
    SaveBytes(path, Bytes());
}

} // namespace dbase::testing
