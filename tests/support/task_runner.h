#pragma once

#include <QCoroTask>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace velira {

// The outcome of a coroutine run to its end from a test: its value, or the
// exception it threw.
template<typename T> struct TaskOutcome
{
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};

    // The error as `E`, or nullptr when it is something else (or none).
    template<typename E> const E *errorAs() const
    {
        if (!error)
            return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            static thread_local std::exception_ptr keep;
            keep = error; // keeps `e` alive after the handler
            return &e;
        } catch (...) {
            return nullptr;
        }
    }
};

// Runs `task` while processing events until it ends (or `timeoutMs`
// passes, leaving `done` false). Exceptions are caught, not rethrown, so a
// failing coroutine can never hang the test.
template<typename T> TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    [](QCoro::Task<T> inner, std::shared_ptr<TaskOutcome<T>> out) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                out->value = true;
            } else {
                out->value = co_await std::move(inner);
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    if (!outcome->done) {
        const bool ended = QTest::qWaitFor([&] { return outcome->done; }, timeoutMs);
        Q_UNUSED(ended); // `done` tells the caller
    }
    return *outcome;
}

} // namespace velira
