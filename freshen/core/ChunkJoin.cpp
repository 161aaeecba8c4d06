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
    QFile reader; // opened and closed here; the hashing thread reads its descriptor
    int readFd = -1; // at explicit offsets
    qint64 size = 0;
    qint64 handedOver = 0; // the bytes complete chunks hold

    std::mutex mutex;
    std::condition_variable wake;
    qint64 ready = 0; // guarded: what the hashing thread may read
    bool closing = false; // guarded
    bool readFailed = false; // the hashing thread's own until it is joined
    Sha256 hash; // the same
    std::thread hasher;

    bool writeFailed = false;
    bool done = false;

    void Hash()
    {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        qint64 hashed = 0;
        for (;;) {
            qint64 until = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return ready > hashed || closing; });
                if (ready <= hashed)
                    return; // closing, and every byte handed over is hashed
                until = ready;
            }
            // The disk is given what has come in here rather than by the
            // writer: starting writeback can wait on the disk's queue, and
            // the writer would stop taking the network's bytes meanwhile.
            // Done as it comes in, the one sync at the end has little left.
            ::sync_file_range(readFd, off_t(hashed), off_t(until - hashed), SYNC_FILE_RANGE_WRITE);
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

    void StopHashing()
    {
        if (!hasher.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_one();
        hasher.join();
    }
};

ChunkJoin::ChunkJoin(const QString& target) : m_state(std::make_unique<State>())
{
    m_state->target = target;
    m_state->file.setFileName(target + QStringLiteral(".join"));
    m_state->reader.setFileName(m_state->file.fileName());
}

ChunkJoin::~ChunkJoin()
{
    m_state->StopHashing();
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
    s.wake.notify_one();
}

qint64 ChunkJoin::Size() const
{
    return m_state->size;
}

bool ChunkJoin::WriteFailed() const
{
    return m_state->writeFailed;
}

bool ChunkJoin::Finish(QByteArray& digest, QString& error, bool durable)
{
    State& s = *m_state;
    const bool synced = !durable || ::fdatasync(s.file.handle()) == 0;
    s.StopHashing();
    s.reader.close();
    s.file.close();
    if (!synced) {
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
