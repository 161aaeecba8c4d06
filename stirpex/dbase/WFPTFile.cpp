/*
 * Finds a memo by block number in a mapped file; without a mapping the size is 0 and MemoText
 * returns empty.
 */
#include "WFPTFile.h"

#include <QtEndian>

WFPTFile::WFPTFile(const QString& fileName) : m_fileName(fileName)
{
    m_file.Open(fileName);
}

WFPTFile::~WFPTFile() = default;

qint64 WFPTFile::StoredBlockSize() const
{
    const uchar* p = m_file.At(6, 2);
    return p ? qFromBigEndian<quint16>(p) : 0;
}

QByteArray WFPTFile::MemoText(qint64 block) const
{
    const qint64 stated = StoredBlockSize();
    const qint64 blockSize = stated > 0 ? stated : BlockSize;
    // Dividing avoids the overflow a huge block number could cause in a product; 1000 bytes in
    // 64-byte blocks allow up to block 15, at offset 960.
    if (block < 1 || block > m_file.Size() / blockSize)
        return {};
    const qint64 offset = blockSize * block;
    const uchar* head = m_file.At(offset, 8);
    if (!head)
        return {};
    const quint32 length = qFromBigEndian<quint32>(head + 4);
    return m_file.BytesClipped(offset + 8, length);
}
