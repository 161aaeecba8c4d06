#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The chunks of a chunked download, appended in order as they arrive: the
// bytes that joining the chunk files one after another gives, without the
// chunk files. Each chunk that is in is hashed from the file by a helper
// thread while the next one arrives, so the joined file is neither copied
// nor read again before it is checked. The join is written beside its target
// and takes the target's name only once every chunk is in; a durable join is
// on the disk by then.
namespace freshen {

class ChunkJoin {
public:
    ChunkJoin(const QString& target, bool durable);
    ~ChunkJoin(); // an unfinished join is removed
    ChunkJoin(const ChunkJoin&) = delete;
    ChunkJoin& operator=(const ChunkJoin&) = delete;

    bool Open(QString& error);
    // The next bytes of the running chunk; false when they could not be written.
    bool Append(const char* data, qint64 size);
    // The running chunk is complete: it is hashed, and the disk may start
    // writing it, so that making the file durable at the end waits less.
    void ChunkDone();
    qint64 Size() const;
    bool WriteFailed() const;
    // Names the join as the target; digest gets the SHA-256 of its bytes.
    // A durable join's bytes are on the disk first: the disk works while
    // the last chunks are hashed.
    bool Finish(QByteArray& digest, QString& error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace freshen
