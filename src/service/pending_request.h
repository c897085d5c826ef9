#pragma once

#include "next_emission.h"

#include <QObject>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace velira {

// Emits `settled()` when a piece of asynchronous work has finished or
// failed: a PendingRequest<T> (templates cannot carry signals), a deadline
// race, a turn in the session store's queue.
class PendingNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PendingNotifier() override;

Q_SIGNALS:
    void settled();
};

enum class PendingStatus { Loading, Finished, Failed };

// A shared handle on one asynchronous result: loading, then either finished
// with a value or failed with an error. Copies are the same handle, so any
// number of pages can hold it, read its state and redraw when it settles.
// The work it wraps keeps running when every copy is dropped; its answer
// then settles a handle nobody watches any more.
template<typename T>
class PendingRequest
{
public:
    // An already finished request with an empty value.
    PendingRequest()
        : PendingRequest(completed(T{}))
    {
    }

    // Starts watching `task`; the handle settles when the task ends.
    static PendingRequest run(QCoro::Task<T> task)
    {
        PendingRequest request(std::make_shared<Shared>());
        drive(request.m_shared, std::move(task));
        return request;
    }

    // A request that is complete from the start; nothing is sent anywhere.
    static PendingRequest completed(T value)
    {
        auto shared = std::make_shared<Shared>();
        shared->status = PendingStatus::Finished;
        shared->value = std::move(value);
        return PendingRequest(std::move(shared));
    }

    static PendingRequest failed(std::exception_ptr error)
    {
        auto shared = std::make_shared<Shared>();
        shared->status = PendingStatus::Failed;
        shared->error = std::move(error);
        return PendingRequest(std::move(shared));
    }

    PendingStatus status() const { return m_shared->status; }
    bool isLoading() const { return status() == PendingStatus::Loading; }
    bool isFinished() const { return status() == PendingStatus::Finished; }
    bool isFailed() const { return status() == PendingStatus::Failed; }

    // Only meaningful once finished; an empty value otherwise.
    const T &value() const
    {
        static const T empty{};
        return m_shared->value ? *m_shared->value : empty;
    }
    // Null unless failed.
    std::exception_ptr error() const { return m_shared->error; }

    // Awaitable result: the value, or the request's error rethrown.
    QCoro::Task<T> result() const { return awaitResult(m_shared); }

    // Calls `slot` in `context` when this request settles. A request that
    // has already settled never calls it again: read status() first.
    template<typename Slot>
    QMetaObject::Connection onSettled(const QObject *context, Slot &&slot) const
    {
        return QObject::connect(m_shared->notifier.get(), &PendingNotifier::settled, context,
                                std::forward<Slot>(slot));
    }

    // Stays valid for as long as a copy of this handle lives.
    const PendingNotifier *notifier() const { return m_shared->notifier.get(); }

    // Two handles are equal when they are copies of the same request.
    friend bool operator==(const PendingRequest &a, const PendingRequest &b)
    {
        return a.m_shared == b.m_shared;
    }

private:
    struct Shared
    {
        std::unique_ptr<PendingNotifier> notifier = std::make_unique<PendingNotifier>();
        PendingStatus status = PendingStatus::Loading;
        std::optional<T> value;
        std::exception_ptr error;
    };

    explicit PendingRequest(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }

    // Detached: the coroutine frame owns both the task and a reference to
    // the shared state, so it finishes even when no handle is left.
    static QCoro::Task<> drive(std::shared_ptr<Shared> shared, QCoro::Task<T> task)
    {
        try {
            T value = co_await std::move(task);
            shared->value = std::move(value);
            shared->status = PendingStatus::Finished;
        } catch (...) {
            shared->error = std::current_exception();
            shared->status = PendingStatus::Failed;
        }
        Q_EMIT shared->notifier->settled();
    }

    static QCoro::Task<T> awaitResult(std::shared_ptr<Shared> shared)
    {
        if (shared->status == PendingStatus::Loading)
            co_await nextEmission(shared->notifier.get(), &PendingNotifier::settled);
        if (shared->status == PendingStatus::Failed)
            std::rethrow_exception(shared->error);
        // A prvalue: QCoro moves from an lvalue handed to co_return, which
        // would empty the shared value for every later reader.
        co_return T(*shared->value);
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace velira
