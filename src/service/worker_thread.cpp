#include "worker_thread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <deque>

namespace velira {

struct WorkerThread::Queue
{
    QMutex mutex;
    std::deque<std::function<void()>> jobs;
    std::deque<std::function<void()>> soon; // ahead of `jobs`
    bool running = false;
};

WorkerThread::WorkerThread(const QString &name)
    : m_queue(std::make_shared<Queue>())
    // A pool of one thread, a child of the application so that its end waits
    // for the job under way instead of tearing the thread down mid-job.
    , m_thread(new QThreadPool(QCoreApplication::instance()))
{
    m_thread->setObjectName(name);
    m_thread->setMaxThreadCount(1);
}

WorkerThread::~WorkerThread()
{
    std::deque<std::function<void()>> dropped;
    std::deque<std::function<void()>> droppedSoon;
    {
        QMutexLocker lock(&m_queue->mutex);
        dropped.swap(m_queue->jobs);
        droppedSoon.swap(m_queue->soon);
    }
    droppedSoon.clear();
    dropped.clear(); // what they hold is let go of here, not on the worker
    QThreadPool *thread = m_thread.data();
    if (!thread)
        return;
    if (!QCoreApplication::instance()) {
        // The application has ended and deletes the pool itself; let go of
        // on the worker (its last job held it), it must not wait for itself.
        if (!thread->contains(QThread::currentThread()))
            delete thread;
        return;
    }
    // The pool goes once its thread is free: deleting it now would wait for
    // the job under way.
    thread->start([thread] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [thread = QPointer<QThreadPool>(thread)] { delete thread.data(); },
            Qt::QueuedConnection);
    });
}

void WorkerThread::start(std::function<void()> job)
{
    queue(std::move(job), false);
}

void WorkerThread::startSoon(std::function<void()> job)
{
    queue(std::move(job), true);
}

void WorkerThread::queue(std::function<void()> job, bool soon)
{
    QMutexLocker lock(&m_queue->mutex);
    (soon ? m_queue->soon : m_queue->jobs).push_back(std::move(job));
    if (m_queue->running)
        return;
    if (!m_thread)
        return; // the application is ending
    m_queue->running = true;
    m_thread->start([queue = m_queue] { drain(queue); });
}

void WorkerThread::drain(const std::shared_ptr<Queue> &queue)
{
    for (;;) {
        std::function<void()> job;
        {
            QMutexLocker lock(&queue->mutex);
            std::deque<std::function<void()>> &from = queue->soon.empty() ? queue->jobs : queue->soon;
            if (from.empty()) {
                queue->running = false;
                return;
            }
            job = std::move(from.front());
            from.pop_front();
        }
        job();
    }
}

void WorkerThread::giveWay()
{
    for (;;) {
        std::function<void()> job;
        {
            QMutexLocker lock(&m_queue->mutex);
            if (m_queue->soon.empty())
                return;
            job = std::move(m_queue->soon.front());
            m_queue->soon.pop_front();
        }
        job();
    }
}

bool WorkerThread::isIdle() const
{
    QMutexLocker lock(&m_queue->mutex);
    return !m_queue->running;
}

} // namespace velira
