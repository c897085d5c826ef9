#pragma once

#include <QMutex>

#include <atomic>

namespace velira {

// The lock of a book's engine: a QMutex (QMutexLocker takes it the same
// way) that can tell a watcher when each hold begins and ends, on the
// thread that holds it, so that how long work holds the engine can be
// measured where it runs.
class EngineLock
{
public:
    class Watcher
    {
    public:
        virtual ~Watcher() = default;
        // Just after the engine is taken, and just before it is let go.
        virtual void taken() = 0;
        virtual void released() = 0;
    };

    void lock()
    {
        m_mutex.lock();
        if (Watcher *watcher = m_watcher.load(std::memory_order_acquire))
            watcher->taken();
    }

    bool tryLock(int timeoutMs = 0)
    {
        if (!m_mutex.tryLock(timeoutMs))
            return false;
        if (Watcher *watcher = m_watcher.load(std::memory_order_acquire))
            watcher->taken();
        return true;
    }

    void unlock()
    {
        if (Watcher *watcher = m_watcher.load(std::memory_order_acquire))
            watcher->released();
        m_mutex.unlock();
    }

    // Set and taken away while nothing holds the engine; `watcher` outlives
    // its watch.
    void setWatcher(Watcher *watcher) { m_watcher.store(watcher, std::memory_order_release); }

private:
    QMutex m_mutex;
    std::atomic<Watcher *> m_watcher = nullptr;
};

} // namespace velira
