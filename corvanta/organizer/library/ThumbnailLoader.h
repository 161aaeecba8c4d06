#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

// The grid's small thumbnails, decoded on a worker thread as the rows come
// into view: painting asks Picture(), which answers from the cache or queues
// the entry (the latest ask first) and answers a null image; the worker then
// decodes the file, shrinks it to fit the row, and Ready() follows on the
// thread that owns the loader. Painting therefore never reads a file.
class ThumbnailLoader final : public QObject {
    Q_OBJECT

public:
    explicit ThumbnailLoader(int maxHeight, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // Forgets every entry (a new folder was loaded); late results are dropped.
    void Reset();
    // The entry's picture when decoded; otherwise queues its file and answers
    // a null image. An entry whose file cannot be read answers a null image
    // for good (IsDone true). A picture decoded from another file, or from an
    // older revision of the entry (its file was rewritten in place), is
    // decoded afresh.
    QImage Picture(int tag, const QString& path, int revision = 0);
    bool IsDone(int tag) const { return m_done.contains(tag); }
    int DoneCount() const { return static_cast<int>(m_done.size()); }
    int QueuedCount() const { return static_cast<int>(m_queued.size()); }
    // Blocks until the queue is empty and every result has been delivered
    // (tests and the benchmark).
    void WaitIdle();

Q_SIGNALS:
    void Ready(int tag);

private:
    struct Worker;
    // What an entry's picture was decoded from: its file and revision.
    using Source = std::pair<QString, int>;
    void Deliver(quint64 generation, int tag, const Source& source, const QImage& image);

    std::unique_ptr<Worker> m_worker;
    QHash<int, std::pair<Source, QImage>> m_done;
    QHash<int, Source> m_queued;
    quint64 m_generation = 1;
    int m_maxHeight;
};
