#include "WFPTFile.h"

#include <QtEndian>

WFPTFile::WFPTFile(const QString& fileName) : m_fileName(fileName)
{
    m_file.Open(fileName);
}

WFPTFile::~WFPTFile() = default;

QByteArray WFPTFile::MemoText(qint64 block) const
{
    return MemoInBlocks(block, BlockSize);
}

qint64 WFPTFile::StoredBlockSize() const
{
    const uchar* p = m_file.At(6, 2);
    return p ? qFromBigEndian<quint16>(p) : 0;
}

QByteArray WFPTFile::MemoTextInOwnBlocks(qint64 block) const
{
    const qint64 size = StoredBlockSize();
    return MemoInBlocks(block, size > 0 ? size : BlockSize);
}

QByteArray WFPTFile::MemoInBlocks(qint64 block, qint64 blockSize) const
{
    if (block < 1 || block > m_file.Size() / blockSize)
        return {};
    const qint64 offset = blockSize * block;
    const uchar* head = m_file.At(offset, 8);
    if (!head)
        return {};
    const quint32 length = qFromBigEndian<quint32>(head + 4);
    return m_file.BytesClipped(offset + 8, length);
}
