/*
 * Maps a file and hands out pointers or copies after checking the requested range against the
 * mapped size.
 */
#include "ReadOnlyFile.h"

#include <QByteArray>
#include <QFile>

namespace dbase {

ReadOnlyFile::ReadOnlyFile() = default;
ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const QString& fileName)
{
    // Cleared before the old QFile goes, since its mapping goes with it and a failed Open must
    // leave nothing to read.
    m_base = nullptr;
    m_size = 0;
    m_file = std::make_unique<QFile>(fileName);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_file.reset();
        return false;
    }
    const qint64 size = m_file->size();
    uchar* base = size > 0 ? m_file->map(0, size) : nullptr;
    if (!base) {
        m_file.reset();
        return false;
    }
    // The mapping outlives the descriptor; only the QFile object must stay.
    m_file->close();
    m_base = base;
    m_size = size;
    return true;
}

const uchar* ReadOnlyFile::At(qint64 offset, qint64 length) const
{
    // Subtracting, rather than adding offset and length, cannot overflow: with size 100, offset 96
    // allows length 4 but not 5.
    if (!m_base || offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        return nullptr;
    return m_base + offset;
}

QByteArray ReadOnlyFile::BytesClipped(qint64 offset, qint64 length) const
{
    if (!m_base || offset < 0 || offset >= m_size || length <= 0)
        return {};
    const qint64 n = std::min(length, m_size - offset);
    return QByteArray(reinterpret_cast<const char*>(m_base + offset), static_cast<qsizetype>(n));
}

} // namespace dbase
