#include "worker_thread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <deque>

namespace velira {

struct WorkerThread::Queue
{
    QMutex mutex;
    std::deque<std::function<void()>> jobs;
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
    {
        QMutexLocker lock(&m_queue->mutex);
        dropped.swap(m_queue->jobs);
    }
    dropped.clear(); // what they hold is let go of here, not on the worker
    QThreadPool *thread = m_thread.data();
    if (!thread)
        return;
    if (!QCoreApplication::instance()) {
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
    QMutexLocker lock(&m_queue->mutex);
    m_queue->jobs.push_back(std::move(job));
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
            if (queue->jobs.empty()) {
                queue->running = false;
                return;
            }
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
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
