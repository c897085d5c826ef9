#pragma once

#include "next_emission.h"
#include "pending_request.h"
#include "service_errors.h"

#include <QDeadlineTimer>
#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace velira {

namespace detail {

template<typename T> struct RaceState
{
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    std::exception_ptr error;
    bool finished = false;
    PendingNotifier signal;
};

template<typename T> QCoro::Task<> runRace(QCoro::Task<T> task, std::shared_ptr<RaceState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else {
            T result = co_await std::move(task);
            state->value.emplace(std::move(result));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    Q_EMIT state->signal.settled();
}

} // namespace detail

// What is left of `deadline`, rounded up to whole milliseconds, so a wait
// for it never ends before the deadline itself.
inline std::chrono::milliseconds remainingUpTo(const QDeadlineTimer &deadline)
{
    return std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
}

// Waits for `task` until `deadline` (forever when it never expires). When
// the time runs out first this throws TimeoutError; the task itself keeps
// running and whatever it ends with later is dropped.
template<typename T> QCoro::Task<T> within(QCoro::Task<T> task, QDeadlineTimer deadline)
{
    auto state = std::make_shared<detail::RaceState<T>>();
    // The runner owns its share of the state, so it may outlive this wait.
    auto runner = detail::runRace<T>(std::move(task), state);
    // The timer behind the wait may fire a little early (coarse timers do
    // by up to 5 %): only the deadline itself ends the wait.
    while (!state->finished) {
        if (deadline.hasExpired())
            throw TimeoutError();
        co_await nextEmission(&state->signal, &PendingNotifier::settled,
                              deadline.isForever() ? std::chrono::milliseconds(-1) : remainingUpTo(deadline));
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

// Waits for `task` at most `limit`, counted from now.
template<typename T, typename Rep, typename Period>
QCoro::Task<T> within(QCoro::Task<T> task, std::chrono::duration<Rep, Period> limit)
{
    return within(std::move(task), QDeadlineTimer(limit, Qt::PreciseTimer));
}

// Lets `task` run to its end and drops its result or failure: for work that
// is started and never waited for.
template<typename T> void detachQuietly(QCoro::Task<T> task)
{
    [](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
        }
    }(std::move(task));
}

} // namespace velira
