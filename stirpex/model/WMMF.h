#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace sx {
// A new, empty, uniquely named file with the prefix "brw" in the temporary
// folder, readable and writable by this user only. The file is left in place
// (created exclusively), so nobody else can slip another file in under the
// name before the caller opens it.
QString TempFileName();
} // namespace sx

// A stream over a memory-mapped file. Family files are mapped whole and read
// in place; scratch maps (the indexes) start in a heap block while they are
// small and move to a temporary file once they grow to 64 KB.
//
// Every read through the map is bounds-checked: PointerAt gives nullptr for
// an offset or length past the end of the data, never a pointer outside it.
class WMMF {
public:
    // Open flags: 0x02 read and write with full map access, 0x01 read and
    // write, neither read only; 0x20 share for reading only, 0x30 for writing
    // only, 0x10 no sharing. -1 (all bits) creates a scratch file.
    static constexpr qint16 kCreateFlags = -1;
    static constexpr qint64 kInMemoryLimit = 0x10000;

    static std::unique_ptr<WMMF> CreateScratch(
        const QString& fileName, bool inMemoryAllowed, qint64 growthStep, qint64 initialSize);
    static std::unique_ptr<WMMF> CreateOnFile(const QString& fileName, qint64 growthStep, qint16 openFlags);

    WMMF(const WMMF&) = delete;
    WMMF& operator=(const WMMF&) = delete;
    virtual ~WMMF();

    // Copies min(count, Size - Position) bytes and advances Position.
    virtual qint64 Read(void* buffer, qint64 count);
    // Writes at Position, growing first when needed; answers the Position
    // before the write (the offset where the data went).
    virtual qint64 Write(const void* buffer, qint64 count);
    // origin 0: from the start, 1: from Position, 2: from Size. No bounds check.
    virtual qint64 Seek(qint64 offset, int origin);
    virtual qint64 ReadData(void* buffer, qint64 count);
    virtual qint64 WriteData(const void* buffer, qint64 count);
    virtual qint64 SeekData(qint64 offset, int origin);

    void Release();
    void Flush();
    // For a family file mapped read only: the pages of the range leave this
    // process's memory and are read again from the system's file cache when
    // next touched, so a pass over a large file holds only the part it is
    // at. Nothing changes for a map that is written or held in memory.
    void ReleasePages(qint64 offset, qint64 length) const;
    void Grow(qint64 required);
    void SpillToFile();

    const char* Base() const { return m_base; }
    // Base + offset when offset .. offset + length lies inside the data, else
    // nullptr.
    const char* PointerAt(qint64 offset, qint64 length = 1) const;
    char* WritablePointerAt(qint64 offset, qint64 length = 1);
    QString MappedFileName();

    qint64 Size() const { return m_size; }
    qint64 Capacity() const { return m_capacity; }
    qint64 Position() const { return m_position; }
    qint64 InitialSize() const { return m_initialSize; }
    qint64 GrowthStep() const { return m_growthStep; }
    int FileHandle() const { return m_fd; }
    bool InMemory() const { return m_inMemory; }
    bool Temporary() const { return m_temporary; }
    bool Writable() const { return m_writable; }
    const QString& FileName() const { return m_fileName; }

protected:
    struct ScratchTag { };
    struct FileTag { };
    WMMF(ScratchTag, const QString& fileName, bool inMemoryAllowed, qint64 growthStep, qint64 initialSize);
    WMMF(FileTag, const QString& fileName, qint64 growthStep, qint16 openFlags);
    // A file's bytes already in memory, read in place as a mapping of the
    // file would be, never written (no file handle: no file date). Empty
    // bytes are refused as an empty file is.
    WMMF(const QString& fileName, QByteArray bytes);

private:
    void Open(const QString& name, qint16 flags);
    void DeriveAccess(qint16 flags);
    void MapWholeFile();
    void FreeBlock();
    [[noreturn]] void Fail(int kind) const;

    bool m_inMemory = false;
    char* m_base = nullptr;
    qint64 m_size = 0;
    qint64 m_initialSize = 0;
    int m_fd = -1;
    bool m_viewMapped = false;
    qint64 m_mappedLength = 0;
    qint64 m_capacity = 0;
    qint64 m_position = 0;
    qint64 m_growthStep = 0;
    QString m_fileName;
    bool m_temporary = false;
    // The access set derived from the open flags. Sharing has no meaning for
    // POSIX maps; it is kept so the flags read as they were given.
    bool m_writable = false;
    bool m_fullMapAccess = false;
    int m_shareMode = 0;
    QByteArray m_bytes;
};
