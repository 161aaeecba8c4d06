#include "WFPTFile.h"

#include <QtEndian>

WFPTFile::WFPTFile(const QString& fileName) : m_fileName(fileName)
{
    m_file.Open(fileName);
}

WFPTFile::~WFPTFile() = default;

QByteArray WFPTFile::MemoText(qint64 block) const
{
    if (block < 1 || block > m_file.Size() / BlockSize)
        return {};
    const qint64 offset = BlockSize * block;
    const uchar* head = m_file.At(offset, 8);
    if (!head)
        return {};
    const quint32 length = qFromBigEndian<quint32>(head + 4);
    return m_file.BytesClipped(offset + 8, length);
}
