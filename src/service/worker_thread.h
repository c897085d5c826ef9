#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QThreadPool;

namespace velira {

// A thread of the application's own that runs jobs one after the other.
// Every background job of ours runs on one of these, never on Qt's global
// pool: Qt's raster painting hands large fills to that pool and waits for
// them, so a job of ours there that waits (for the book's engine, a file, a
// long drawing) stalls the window's painting, and freezes it for good when
// the user-interface thread holds what the job waits for.
class WorkerThread
{
public:
    explicit WorkerThread(const QString &name);
    // Returns at once: jobs not started are dropped here, a job under way
    // ends on its own and the thread after it. The application's end waits
    // for that job.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Queues `job` after those already queued.
    void start(std::function<void()> job);
    // Queues `job` ahead of those waiting, after the others queued so: short
    // work that must not wait behind a long job. A long job lets such jobs
    // run in its midst by calling giveWay().
    void startSoon(std::function<void()> job);
    // From a job running on this worker: runs the jobs queued by
    // startSoon() now, then returns.
    void giveWay();
    // No job runs or waits.
    bool isIdle() const;

private:
    struct Queue;
    void queue(std::function<void()> job, bool soon);
    static void drain(const std::shared_ptr<Queue> &queue);

    std::shared_ptr<Queue> m_queue;
    // Gone already when the application ends before the worker does.
    QPointer<QThreadPool> m_thread;
};

} // namespace velira
