#pragma once

#include "pending_request.h"
#include "service_errors.h"

#include <QObject>

#include <QCoroSignal>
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

// Waits for `task` at most `limit`. When the time runs out first this throws
// TimeoutError; the task itself keeps running and whatever it ends with
// later is dropped.
template<typename T> QCoro::Task<T> within(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<detail::RaceState<T>>();
    // The runner owns its share of the state, so it may outlive this wait.
    auto runner = detail::runRace<T>(std::move(task), state);
    if (!state->finished) {
        co_await qCoro(&state->signal, &PendingNotifier::settled, limit);
        if (!state->finished)
            throw TimeoutError();
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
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
