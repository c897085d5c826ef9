#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

namespace velira {

// co_await nextEmission(object, &Type::signal) resumes on the turn of the
// event loop after `object` next emits `signal`, is destroyed, or (given a
// timeout of 0 or more) the time runs out; at once when `object` is already
// gone. The signal's arguments are not kept.
//
// qCoro(object, signal) from QCoro 0.8 queues its resumption with the
// sender as context: a second emission in the same turn, or a wait ended
// before the queued call ran, leaves a call that reaches a waiter already
// freed. Here the queued calls belong to a receiver the waiter owns, so
// they die with it, and a waiter is resumed once only.
template<typename T, typename Signal>
class NextEmission
{
public:
    NextEmission(T *object, Signal signal, std::chrono::milliseconds timeout)
        : m_object(object)
        , m_signal(signal)
        , m_timeout(timeout)
    {
    }
    // Moved only before the wait begins (into the coroutine's frame).
    NextEmission(NextEmission &&) noexcept = default;
    NextEmission &operator=(NextEmission &&) = delete;

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        m_waiter = waiter;
        m_receiver = std::make_unique<QObject>();
        const auto resume = [this] {
            if (m_object)
                QObject::disconnect(m_object, nullptr, m_receiver.get(), nullptr);
            // The waiter may free this object as it goes on: nothing after.
            if (auto waiter = std::exchange(m_waiter, {}))
                waiter.resume();
        };
        QObject::connect(m_object, m_signal, m_receiver.get(), resume, Qt::QueuedConnection);
        QObject::connect(m_object, &QObject::destroyed, m_receiver.get(), resume, Qt::QueuedConnection);
        if (m_timeout.count() >= 0) {
            auto *timer = new QTimer(m_receiver.get());
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, m_receiver.get(), resume, Qt::QueuedConnection);
            timer->start(m_timeout);
        }
    }

    void await_resume() const noexcept { }

private:
    QPointer<T> m_object;
    Signal m_signal;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QObject> m_receiver;
    std::coroutine_handle<> m_waiter;
};

template<typename T, typename Signal>
NextEmission<T, Signal> nextEmission(T *object, Signal signal,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
{
    return NextEmission<T, Signal>(object, signal, timeout);
}

} // namespace velira
