#pragma once

#include "ReadOnlyFile.h"

#include <QByteArray>
#include <QString>

// A FoxPro style memo file (".fpt"), mapped read-only when it exists. Memos
// sit in blocks of the size the file's header states (big-endian at bytes
// 6-7; 64 and 512 are common), or of 33 bytes when it states none, counted
// from the start of the file; a table's memo field names the block.
class WFPTFile {
public:
    static constexpr qint64 BlockSize = 33;

    // Keeps no mapping when the file is missing, empty or unreadable.
    explicit WFPTFile(const QString& fileName);
    WFPTFile(const WFPTFile&) = delete;
    WFPTFile& operator=(const WFPTFile&) = delete;
    virtual ~WFPTFile();

    const QString& FileName() const { return m_fileName; }
    bool IsOpen() const { return m_file.IsOpen(); }
    qint64 FileSize() const { return m_file.Size(); }
    // The memo at that block: its length is the big-endian word at bytes
    // 4-7 of the block, its bytes follow from byte 8. Block 0 is the file's
    // header, not a memo. Empty without a mapping or for a block outside the
    // file; a length that runs past the end of the file is cut there.
    QByteArray MemoText(qint64 block) const;

    // The block size the file's header states; 0 when it states none.
    qint64 StoredBlockSize() const;

    QString m_fileName;
    dbase::ReadOnlyFile m_file;
};
