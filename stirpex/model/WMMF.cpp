/*
 * Offers a stream and bounds-checked pointers over one run of bytes, which is a heap block, a
 * shared file mapping or a byte array held by the object. Open chooses between heap and mapping;
 * Write calls Grow when the room runs out, and Grow enlarges the heap block or moves to a larger
 * mapping. m_size is the end of the data and m_capacity the room behind it, which is filled with
 * zeros. Growing may change m_base, so pointers obtained earlier must be fetched again. Failures
 * are thrown as ViewerError by Fail.
 */
#include "WMMF.h"

#include "ViewerError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sx {

QString TempFileName()
{
    // mkstemp replaces the six X characters in this buffer, so after the call templ holds the real
    // name.
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/brwXXXXXX"));
    const int fd = ::mkstemp(templ.data());
    if (fd < 0)
        throw ViewerError(ViewerError::Kind::FileCreate, FileErrorText(QFile::decodeName(templ)));
    ::close(fd);
    return QFile::decodeName(templ);
}

} // namespace sx

namespace {
enum FailKind { kCreate, kOpen, kStream, kInOut };

// write may take fewer bytes than it was offered, so the loop goes on with the rest until nothing
// is left.
bool WriteAll(int fd, const char* data, qint64 count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(count));
        if (n < 0) {
            // Interrupted by a signal before anything was written; the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        count -= n;
    }
    return true;
}
} // namespace

std::unique_ptr<WMMF> WMMF::CreateScratch(
    const QString& fileName, bool inMemoryAllowed, qint64 growthStep, qint64 initialSize)
{
    return std::unique_ptr<WMMF>(new WMMF(ScratchTag {}, fileName, inMemoryAllowed, growthStep, initialSize));
}

std::unique_ptr<WMMF> WMMF::CreateOnFile(const QString& fileName, qint64 growthStep, qint16 openFlags)
{
    return std::unique_ptr<WMMF>(new WMMF(FileTag {}, fileName, growthStep, openFlags));
}

WMMF::WMMF(ScratchTag, const QString& fileName, bool inMemoryAllowed, qint64 growthStep, qint64 initialSize)
        : m_inMemory(inMemoryAllowed), m_initialSize(initialSize), m_growthStep(growthStep),
          m_temporary(fileName.isEmpty())
{
    // m_temporary was settled from the name the caller gave, before MappedFileName can fill in one
    // of its own. That is how the destructor knows to delete an invented file and keep a named
    // one.
    Open(fileName, kCreateFlags);
}

WMMF::WMMF(FileTag, const QString& fileName, qint64 growthStep, qint16 openFlags)
        : m_initialSize(4096), m_growthStep(growthStep)
{
    Open(fileName, openFlags);
}

WMMF::WMMF(const QString& fileName, QByteArray bytes) : m_fileName(fileName), m_bytes(std::move(bytes))
{
    // m_inMemory, m_viewMapped and m_writable all stay false here, so Write refuses, and FreeBlock
    // and Release leave the array's memory alone.
    if (m_bytes.isEmpty())
        Fail(kOpen);
    // Held, not mapped: nothing of it is released or freed but the array.
    m_base = const_cast<char*>(m_bytes.constData());
    m_size = m_capacity = m_bytes.size();
}

WMMF::~WMMF()
{
    // Freeing must not throw; a failure to release a scratch map loses only
    // that scratch data.
    try {
        if (m_temporary) {
            if (m_inMemory)
                FreeBlock();
            else
                Release();
            // The name is still empty when the scratch data never left the heap; then there is no
            // file to delete.
            if (!m_fileName.isEmpty())
                ::unlink(QFile::encodeName(m_fileName).constData());
        } else if (m_inMemory) {
            // A scratch map with a name of its own reaches its file only now if it stayed small.
            SpillToFile();
            Release();
        } else {
            Release();
        }
    } catch (...) {
    }
    // Frees the block that a failed spill leaves behind; otherwise FreeBlock finds nothing to do.
    FreeBlock();
    if (m_viewMapped)
        ::munmap(m_base, static_cast<size_t>(m_mappedLength));
    if (m_fd >= 0)
        ::close(m_fd);
}

// Flags 0x40 set none of the tested bits and give read only with share mode 3. The creating flags,
// -1, set all of them and give a writable map with full access and share mode 0.
void WMMF::DeriveAccess(qint16 flags)
{
    const auto f = static_cast<quint16>(flags);
    m_writable = (f & 0x03) != 0;
    m_fullMapAccess = (f & 0x02) != 0;
    if ((f & 0x30) == 0x30)
        m_shareMode = 2; // writing only
    else if (f & 0x20)
        m_shareMode = 1; // reading only
    else
        m_shareMode = 3; // reading and writing
    if (f & 0x10)
        m_shareMode = 0; // none; applied last, so it wins
}

void WMMF::Fail(int kind) const
{
    const QString text = sx::FileErrorText(m_fileName);
    switch (kind) {
    case kCreate:
        throw sx::ViewerError(sx::ViewerError::Kind::FileCreate, text);
    case kOpen:
        throw sx::ViewerError(sx::ViewerError::Kind::FileOpen, text);
    case kStream:
        throw sx::ViewerError(sx::ViewerError::Kind::Stream, text);
    default:
        throw sx::ViewerError(sx::ViewerError::Kind::InOut, text);
    }
}

void WMMF::Open(const QString& name, qint16 flags)
{
    m_fileName = name;
    DeriveAccess(flags);
    const bool create = flags == kCreateFlags;

    // Only scratch maps that allow it and start below 64 KB live on the heap; a larger one goes
    // straight to a file.
    if (m_inMemory && m_initialSize < kInMemoryLimit) {
        const qint64 size = std::max<qint64>(m_initialSize, 0);
        // At least one byte is asked for, because calloc may answer a request for zero bytes with
        // null, which would look like a failure.
        m_base = static_cast<char*>(std::calloc(static_cast<size_t>(std::max<qint64>(size, 1)), 1));
        if (!m_base)
            Fail(kCreate);
        m_size = m_capacity = size;
        m_position = 0;
        return;
    }
    // Must be cleared for a scratch map too large for the heap, or Grow and the destructor would
    // treat the mapping as a heap block.
    m_inMemory = false;

    if (create) {
        const QByteArray path = QFile::encodeName(MappedFileName());
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            Fail(kCreate);
        // Without a heap block the initial size must be above 0, since MapWholeFile refuses an
        // empty file.
        m_size = m_capacity = std::max<qint64>(m_initialSize, 0);
        // The file gets its full length before it is mapped, because touching mapped pages past
        // the end of a file raises a signal. The added bytes read as zero.
        if (::ftruncate(m_fd, m_capacity) != 0)
            Fail(kCreate);
    } else {
        const QByteArray path = QFile::encodeName(m_fileName);
        // Non-blocking so that a named pipe given as a family file is refused
        // instead of waiting for a writer.
        m_fd = ::open(path.constData(), (m_writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            Fail(kOpen);
        struct stat st { };
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
            Fail(kOpen);
        m_size = m_capacity = st.st_size;
    }
    MapWholeFile();
    m_position = 0;
}

void WMMF::MapWholeFile()
{
    // A mapping of zero bytes is refused, so an empty file cannot be opened.
    if (m_capacity <= 0)
        Fail(kOpen);
    const int prot = m_writable ? (PROT_READ | PROT_WRITE) : PROT_READ;
    // Shared, so that stores through the mapping go into the file itself; Grow relies on this when
    // it maps the file again.
    void* view = ::mmap(nullptr, static_cast<size_t>(m_capacity), prot, MAP_SHARED, m_fd, 0);
    if (view == MAP_FAILED)
        Fail(kOpen);
    m_base = static_cast<char*>(view);
    m_viewMapped = true;
    m_mappedLength = m_capacity;
}

void WMMF::ReleasePages(qint64 offset, qint64 length) const
{
    if (!m_viewMapped || m_writable || !m_base || length <= 0 || offset < 0 || offset >= m_mappedLength)
        return;
    static const qint64 page = ::sysconf(_SC_PAGESIZE);
    // Whole pages: the one the range ends in may still be read.
    const qint64 from = offset / page * page;
    // With pages of 4096, offset 5000 and length 10000 release bytes 4096 to 12287: the start is
    // rounded down and the end, 15000, is rounded down to 12288. A range that reaches the end of
    // the mapping includes the last, partly filled page. A range inside one page releases nothing.
    const qint64 end = offset + length >= m_mappedLength ? m_mappedLength : (offset + length) / page * page;
    if (end > from)
        ::madvise(m_base + from, static_cast<size_t>(end - from), MADV_DONTNEED);
}

void WMMF::FreeBlock()
{
    if (m_inMemory && m_base) {
        std::free(m_base);
        m_base = nullptr;
    }
}

qint64 WMMF::Read(void* buffer, qint64 count)
{
    // A position outside the data reads nothing and is left where it is.
    if (m_position < 0 || count < 0 || m_position >= m_size || !m_base)
        return 0;
    const qint64 n = std::min(count, m_size - m_position);
    std::memcpy(buffer, m_base + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

qint64 WMMF::Write(const void* buffer, qint64 count)
{
    // A refused write returns the current position as well, and leaves Position and the data as
    // they were.
    if (m_position < 0 || count < 0 || m_position + count <= 0 || !m_writable)
        return m_position;
    const qint64 at = m_position;
    if (at + count > m_size) {
        if (at + count > m_capacity)
            Grow(at + count);
        // Set only after Grow has succeeded, so a failure leaves the old size. If a Seek went past
        // the end, the gap becomes part of the data and reads as zeros.
        m_size = at + count;
    }
    if (count > 0)
        std::memcpy(m_base + at, buffer, static_cast<size_t>(count));
    m_position = at + count;
    return at;
}

qint64 WMMF::Seek(qint64 offset, int origin)
{
    switch (origin) {
    case 0:
        m_position = offset;
        break;
    case 1:
        m_position += offset;
        break;
    case 2:
        m_position = m_size + offset;
        break;
    // An unknown origin leaves Position alone. A negative result is kept as it is, and Read and
    // Write then refuse to work from it.
    default:
        break;
    }
    return m_position;
}

qint64 WMMF::ReadData(void* buffer, qint64 count)
{
    // Goes through the virtual Read, so a class that overrides Read changes this too.
    return Read(buffer, count);
}
qint64 WMMF::WriteData(const void* buffer, qint64 count)
{
    return Write(buffer, count);
}
qint64 WMMF::SeekData(qint64 offset, int origin)
{
    return Seek(offset, origin);
}

void WMMF::Grow(qint64 required)
{
    // The step is added to what is needed, so small writes do not each grow the map. With a step
    // of 4096, a need of 62000 gives 66096, which is past 65536 and moves a heap block to a file.
    const qint64 wanted = required + m_growthStep;
    if (m_inMemory && wanted < kInMemoryLimit) {
        char* block = static_cast<char*>(std::realloc(m_base, static_cast<size_t>(std::max<qint64>(wanted, 1))));
        // When realloc fails the old block is still valid and m_base still owns it.
        if (!block)
            Fail(kInOut);
        // realloc does not clear what it adds, and the room past the data has to read as zeros.
        if (wanted > m_capacity)
            std::memset(block + m_capacity, 0, static_cast<size_t>(wanted - m_capacity));
        m_base = block;
        m_capacity = wanted;
        return;
    }
    // Either way the bytes are in the file before it is opened again: the spill writes them, and a
    // shared mapping has stored them there even when Release skips msync.
    if (m_inMemory)
        SpillToFile();
    else
        Release();

    const QByteArray path = QFile::encodeName(MappedFileName());
    // Opened without creating or truncating, since the file must exist and keep its contents.
    m_fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        Fail(kOpen);
    // A file map grows by half of itself at least: every growth maps it anew
    // and touches its pages again, so growing by the step alone would make
    // a scratch map that keeps growing cost the square of its size. The file
    // is sparse beyond the data, so the room costs only address space.
    m_capacity = std::max(wanted, m_capacity + m_capacity / 2);
    if (::ftruncate(m_fd, m_capacity) != 0)
        Fail(kOpen);
    MapWholeFile();
    m_inMemory = false;
}

void WMMF::SpillToFile()
{
    if (!m_inMemory)
        return;
    const QByteArray path = QFile::encodeName(MappedFileName());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail(kInOut);
    // All of the capacity is written, not just the data, so the file is as long as m_capacity
    // says.
    const bool ok = WriteAll(fd, m_base, m_capacity);
    ::close(fd);
    if (!ok)
        Fail(kInOut);
    // Freed only once the whole block is written; until then it is the one good copy. With m_base
    // null, reads and PointerAt yield nothing until a mapping is made.
    std::free(m_base);
    m_base = nullptr;
    m_inMemory = false;
}

void WMMF::Flush()
{
    if (m_inMemory || !m_viewMapped || !m_writable)
        return;
    if (::msync(m_base, static_cast<size_t>(m_mappedLength), MS_SYNC) != 0)
        Fail(kStream);
}

void WMMF::Release()
{
    if (m_viewMapped) {
        // A scratch file is deleted right after, so writing it back is wasted.
        bool ok = true;
        if (m_writable && !m_temporary)
            ok = ::msync(m_base, static_cast<size_t>(m_mappedLength), MS_SYNC) == 0;
        // munmap stands first in the condition so that it runs even when msync failed. The fields
        // are cleared before Fail throws, so the destructor does not unmap the same range twice.
        ok = ::munmap(m_base, static_cast<size_t>(m_mappedLength)) == 0 && ok;
        m_viewMapped = false;
        m_base = nullptr;
        m_mappedLength = 0;
        if (!ok)
            Fail(kStream);
    }
    if (m_fd >= 0) {
        const int fd = m_fd;
        // Forgotten before close, because a descriptor must not be closed again after a failed
        // close: its number may already belong to another file.
        m_fd = -1;
        if (::close(fd) != 0)
            Fail(kStream);
    }
}

const char* WMMF::PointerAt(qint64 offset, qint64 length) const
{
    // Comparing length with m_size - offset avoids the overflow that offset + length could have.
    // For 100 bytes and offset 90, length 10 is accepted and 11 gives nullptr; offset 100 with
    // length 0 is accepted.
    if (!m_base || offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        return nullptr;
    return m_base + offset;
}

char* WMMF::WritablePointerAt(qint64 offset, qint64 length)
{
    if (!m_writable)
        return nullptr;
    return const_cast<char*>(PointerAt(offset, length));
}

QString WMMF::MappedFileName()
{
    // A name is made once and then kept, so Grow finds the same file each time.
    if (m_fileName.isEmpty())
        m_fileName = sx::TempFileName();
    return m_fileName;
}
