#include "ChunkJoin.h"

#include "FileSystem.h"
#include "UpdateManifest.h"

#include <QFile>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace freshen {

struct ChunkJoin::State {
    QString target;
    QFile file; // written by the caller's thread
    QFile reader; // opened and closed here; the helper threads use its descriptor
    int readFd = -1; // read at explicit offsets
    qint64 size = 0;
    qint64 handedOver = 0; // the bytes complete chunks hold
    bool durable = false;

    std::mutex mutex;
    std::condition_variable wake;
    qint64 ready = 0; // guarded: the bytes the helpers may take
    bool closing = false; // guarded
    bool readFailed = false; // the hashing thread's own until it is joined
    Sha256 hash; // the same
    bool syncFailed = false; // the disk thread's own until it is joined
    std::thread hasher;
    std::thread disk;

    bool writeFailed = false;
    bool done = false;

    // Waits until more than `taken` bytes are ready, and gives their end;
    // 0 once closing with nothing more.
    qint64 NextReady(qint64 taken)
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return ready > taken || closing; });
        return ready > taken ? ready : 0;
    }

    void Hash()
    {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        qint64 hashed = 0;
        while (const qint64 until = NextReady(hashed)) {
            while (hashed < until) {
                const ssize_t n = ::pread(readFd, buffer.data(),
                    size_t(std::min<qint64>(buffer.size(), until - hashed)), off_t(hashed));
                if (n <= 0) {
                    readFailed = true;
                    return;
                }
                hash.Add(buffer.constData(), n);
                hashed += n;
            }
        }
    }

    // The disk is given what has come in by a thread of its own: starting
    // writeback can wait on the disk's queue, and neither the writer (which
    // would stop taking the network's bytes) nor the hash should wait with
    // it. A durable join is also flushed every few chunks: the disk's flush
    // grows with what it has not flushed yet (some 45 ms for 64 MiB here,
    // even once the data is written), which one sync at the end alone would
    // keep the user waiting for after the last byte came in.
    void GiveToDisk()
    {
        constexpr qint64 kFlushEvery = 4 << 20;
        qint64 started = 0;
        qint64 flushed = 0;
        while (const qint64 until = NextReady(started)) {
            ::sync_file_range(readFd, off_t(started), off_t(until - started), SYNC_FILE_RANGE_WRITE);
            started = until;
            if (durable && started - flushed >= kFlushEvery) {
                syncFailed = syncFailed || ::fdatasync(readFd) != 0;
                flushed = started;
            }
        }
    }

    void StopHelpers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_all();
        for (std::thread* helper : {&hasher, &disk}) {
            if (helper->joinable())
                helper->join();
        }
    }
};

ChunkJoin::ChunkJoin(const QString& target, bool durable) : m_state(std::make_unique<State>())
{
    m_state->target = target;
    m_state->durable = durable;
    m_state->file.setFileName(target + QStringLiteral(".join"));
    m_state->reader.setFileName(m_state->file.fileName());
}

ChunkJoin::~ChunkJoin()
{
    m_state->StopHelpers();
    m_state->reader.close();
    if (m_state->file.isOpen())
        m_state->file.close();
    if (!m_state->done)
        m_state->file.remove();
}

bool ChunkJoin::Open(QString& error)
{
    State& s = *m_state;
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || !s.reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = QStringLiteral("The download could not be written: ") + s.file.errorString();
        return false;
    }
    s.readFd = s.reader.handle();
    s.hasher = std::thread([&s] { s.Hash(); });
    s.disk = std::thread([&s] { s.GiveToDisk(); });
    return true;
}

bool ChunkJoin::Append(const char* data, qint64 size)
{
    State& s = *m_state;
    if (s.file.write(data, size) != size) {
        s.writeFailed = true;
        return false;
    }
    s.size += size;
    return true;
}

void ChunkJoin::ChunkDone()
{
    State& s = *m_state;
    s.handedOver = s.size;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.ready = s.size;
    }
    s.wake.notify_all();
}

qint64 ChunkJoin::Size() const
{
    return m_state->size;
}

bool ChunkJoin::WriteFailed() const
{
    return m_state->writeFailed;
}

bool ChunkJoin::Finish(QByteArray& digest, QString& error)
{
    State& s = *m_state;
    const bool synced = !s.durable || ::fdatasync(s.file.handle()) == 0;
    s.StopHelpers();
    s.reader.close();
    s.file.close();
    if (!synced || s.syncFailed) {
        error = QStringLiteral("The download could not be written to the disk: ") + s.file.fileName();
        return false;
    }
    if (s.readFailed || s.handedOver != s.size) {
        error = QStringLiteral("The download could not be read back: ") + s.file.fileName();
        return false;
    }
    cv::fs::RemoveFile(s.target);
    if (!cv::fs::Rename(s.file.fileName(), s.target).ok) {
        error = QStringLiteral("The download could not be put in place: ") + s.target;
        return false;
    }
    s.done = true;
    digest = s.hash.Result();
    return true;
}

} // namespace freshen
