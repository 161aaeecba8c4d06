/*
 * Decodes image files on one worker thread and keeps the finished pictures for the painting side.
 * Picture() queues a job, the thread takes it, and Deliver() files the result through a call
 * posted to the application object, so the loader has to live on the application's thread. The
 * mutex guards the job queue, the busy count and the stop flag; the two hashes and the generation
 * are touched on the loader's side alone and need no lock.
 */
#include "ThumbnailLoader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct ThumbnailLoader::Worker {
    struct Job {
        quint64 generation;
        int tag;
        QString path;
        int revision;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // Jobs taken off the queue whose result is not yet posted; without it WaitIdle() would take an
    // empty queue for finished work.
    int busy = 0;
    bool stop = false;
    std::thread thread;
};

ThumbnailLoader::ThumbnailLoader(int maxHeight, QObject* parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>())
    , m_maxHeight(maxHeight)
{
    Worker* w = m_worker.get();
    QPointer<ThumbnailLoader> self(this);
    const int limit = maxHeight;
    w->thread = std::thread([w, self, limit] {
        for (;;) {
            Worker::Job job;
            {
                std::unique_lock lock(w->mutex);
                w->wake.wait(lock, [w] { return w->stop || !w->jobs.empty(); });
                if (w->stop)
                    return;
                job = std::move(w->jobs.front());
                w->jobs.pop_front();
                ++w->busy;
            }
            QImageReader reader(job.path);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            // Only taller pictures shrink: with a limit of 50, 400 x 200 becomes 100 x 50.
            if (!image.isNull() && limit > 0 && image.height() > limit)
                image = image.scaledToHeight(limit, Qt::SmoothTransformation);
            if (!image.isNull())
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // The result goes to the loader's own thread; a loader gone by
            // then drops it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, job, image] {
                    if (self)
                        self->Deliver(job.generation, job.tag, {job.path, job.revision}, image);
                },
                Qt::QueuedConnection);
            {
                std::lock_guard lock(w->mutex);
                --w->busy;
            }
            w->idle.notify_all();
        }
    });
}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stop = true;
        m_worker->jobs.clear();
    }
    m_worker->wake.notify_all();
    // A decode in progress runs to its end first. The thread uses the Worker, so it must be gone
    // before m_worker frees it.
    m_worker->thread.join();
}

void ThumbnailLoader::Reset()
{
    // A result still being decoded carries the old number and fails the test in Deliver().
    ++m_generation;
    m_done.clear();
    m_queued.clear();
    std::lock_guard lock(m_worker->mutex);
    m_worker->jobs.clear();
}

QImage ThumbnailLoader::Picture(int tag, const QString& path, int revision)
{
    const Source source {path, revision};
    const auto found = m_done.constFind(tag);
    if (found != m_done.constEnd()) {
        if (found->first == source)
            return found->second;
        // The entry now names another file, or its file was rewritten:
        // decode it anew.
        m_done.erase(found);
    }
    if (tag < 0 || path.isEmpty())
        return {};
    // A repaint asking for the same source again adds no second job. A tag that is not queued
    // yields an empty path, which cannot match because empty paths have returned above.
    if (m_queued.value(tag) != source) {
        m_queued.insert(tag, source);
        {
            std::lock_guard lock(m_worker->mutex);
            // The rows asked for last are the ones on screen now.
            m_worker->jobs.push_front({m_generation, tag, path, revision});
        }
        m_worker->wake.notify_one();
    }
    return {};
}

void ThumbnailLoader::Deliver(quint64 generation, int tag, const Source& source, const QImage& image)
{
    // Drops results from before a Reset(), and those of a source the tag has since replaced with
    // another.
    if (generation != m_generation || m_queued.value(tag) != source)
        return;
    m_queued.remove(tag);
    m_done.insert(tag, {source, image});
    Q_EMIT Ready(tag);
}

void ThumbnailLoader::WaitIdle()
{
    {
        std::unique_lock lock(m_worker->mutex);
        m_worker->idle.wait(lock, [this] { return m_worker->jobs.empty() && m_worker->busy == 0; });
    }
    // Every result is posted before its job counts as finished.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::processEvents();
}
