#pragma once

#include "open_book.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <memory>
#include <utility>

namespace velira {

// Tells work under way on a worker that it is no longer wanted: set it and
// the work stops at its next look, and nothing more of it is delivered.
using StopFlag = std::shared_ptr<std::atomic_bool>;

inline StopFlag newStopFlag()
{
    return std::make_shared<std::atomic_bool>(false);
}

// Runs `work(book, stop, send)` on `worker`, off the user-interface thread.
// Each `send(result)` hands a result to `take(result)` on the
// user-interface thread, dropped there if `receiver` has gone or `stop`
// has been set since. The book goes back to the user-interface thread with
// the last message, so it is always let go of there, never on the worker.
// Queued after the worker's other jobs (runOnBook) or ahead of them
// (runSoonOnBook: short work that a whole-book job lets in between its
// steps, see WorkerThread::giveWay).
template<typename Result, typename Work, typename Take>
void runOnBookIn(bool soon, std::shared_ptr<OpenBook> book, WorkerThread &worker, QObject *receiver,
                 StopFlag stop, Work work, Take take)
{
    auto job = [book = std::move(book), guard = QPointer<QObject>(receiver), stop = std::move(stop),
                  work = std::move(work), take = std::move(take)]() mutable {
        const auto send = [&](Result result) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, stop, take, result = std::move(result)]() mutable {
                    if (guard && !*stop)
                        take(std::move(result));
                },
                Qt::QueuedConnection);
        };
        work(*book, std::as_const(*stop), send);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [book = std::move(book)]() mutable { book.reset(); },
            Qt::QueuedConnection);
    };
    if (soon)
        worker.startSoon(std::move(job));
    else
        worker.start(std::move(job));
}

template<typename Result, typename Work, typename Take>
void runOnBook(std::shared_ptr<OpenBook> book, WorkerThread &worker, QObject *receiver, StopFlag stop, Work work,
               Take take)
{
    runOnBookIn<Result>(false, std::move(book), worker, receiver, std::move(stop), std::move(work),
                        std::move(take));
}

template<typename Result, typename Work, typename Take>
void runSoonOnBook(std::shared_ptr<OpenBook> book, WorkerThread &worker, QObject *receiver, StopFlag stop,
                   Work work, Take take)
{
    runOnBookIn<Result>(true, std::move(book), worker, receiver, std::move(stop), std::move(work),
                        std::move(take));
}

} // namespace velira
