/*
 * Takes PendingRequest through loading, finished, failed, ready-made and default-built states.
 * Work is held back by a Gate whose signal afterGate awaits, so a test can look at a request while
 * it is still loading and then let the work end. awaitNow runs a result on the event loop and
 * turns a failure into text that can be compared. The gate must be opened after the request has
 * been started, since the worker waits for an emission.
 */
#include "gate.h"
#include "service/pending_request.h"
#include "service/service_errors.h"
#include "task_runner.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

namespace velira {

namespace {

QCoro::Task<QStringList> afterGate(Gate *gate, QStringList value, bool fail, bool *ran = nullptr)
{
    // A QCoro task starts at once, so the call itself runs up to this wait. value lives in the
    // coroutine frame, but gate and ran are the caller's objects and must still exist when the
    // wait ends.
    co_await qCoro(gate, &Gate::opened);
    if (ran)
        *ran = true;
    // The thrown text starts with "Exception: ", and the tests expect "serviço fora do ar" alone,
    // so they also hold errorText to dropping that prefix.
    if (fail)
        throw ServiceFailure(QStringLiteral("Exception: serviço fora do ar"));
    co_return value;
}

// Drives a coroutine to its end on the event loop and reports what it gave.
template<typename T> std::optional<T> awaitNow(QCoro::Task<T> task, QString *error = nullptr)
{
    // A task that has not ended after 2000 ms gives nullopt, just as a failed one does; only the
    // error text tells the two apart.
    const TaskOutcome<T> outcome = runTask(std::move(task), 2000);
    if (error && outcome.error)
        *error = errorText(outcome.error);
    return outcome.done ? outcome.value : std::nullopt;
}

} // namespace

class TestPendingRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settlesOnceForEveryWatcher_data();
    void settlesOnceForEveryWatcher();
    void completedNeedsNoWait();
    void defaultIsAnEmptyFinishedRequest();
    void keepsRunningWhenNobodyHoldsIt();
    void copiesAreTheSameHandle();
};

void TestPendingRequest::settlesOnceForEveryWatcher_data()
{
    QTest::addColumn<bool>("fail");
    QTest::newRow("finished") << false;
    QTest::newRow("failed") << true;
}

void TestPendingRequest::settlesOnceForEveryWatcher()
{
    QFETCH(bool, fail);
    Gate gate;
    const QStringList books { QStringLiteral("a"), QStringLiteral("b") };
    const auto request = PendingRequest<QStringList>::run(afterGate(&gate, books, fail));
    // The gate is still shut, so the worker is suspended. Asking for the value this early gives an
    // empty list instead of failing.
    QVERIFY(request.isLoading());
    QCOMPARE(request.status(), PendingStatus::Loading);
    QVERIFY(request.value().isEmpty());

    // Two pages watching the same handle, one of them through a copy.
    QObject pageA;
    QObject pageB;
    int seenA = 0;
    int seenB = 0;
    request.onSettled(&pageA, [&] { ++seenA; });
    const auto copy = request;
    copy.onSettled(&pageB, [&] { ++seenB; });

    // Someone awaiting the result before it is there.
    std::optional<QStringList> awaited;
    QString awaitedError;
    bool awaitDone = false;
    // A named closure: the coroutine refers to its captures, so it must
    // outlive the wait.
    auto waiterBody = [&]() -> QCoro::Task<> {
        // The failure is caught here so that awaitDone is set in both rows; otherwise the failed
        // row would sit out the whole wait.
        try {
            awaited = co_await copy.result();
        } catch (const std::exception &e) {
            awaitedError = errorText(e);
        }
        awaitDone = true;
    };
    // Runs up to co_await and suspends there, because the request is still loading when the waiter
    // starts.
    auto waiter = waiterBody();

    gate.open();
    QVERIFY(QTest::qWaitFor([&] { return awaitDone; }, 2000));
    QCOMPARE(seenA, 1);
    QCOMPARE(seenB, 1);
    if (fail) {
        QVERIFY(request.isFailed());
        QVERIFY(request.error());
        QCOMPARE(errorText(request.error()), QStringLiteral("serviço fora do ar"));
        QVERIFY(!awaited);
        QCOMPARE(awaitedError, QStringLiteral("serviço fora do ar"));
    } else {
        QVERIFY(request.isFinished());
        QVERIFY(!request.error());
        QCOMPARE(request.value(), books);
        QCOMPARE(awaited, books);
    }

    // Settling is once only; a later await answers straight away.
    gate.open();
    // The worker has already passed its only wait, so a second opening must not notify anybody
    // again: the count stays at 1.
    QCOMPARE(seenA, 1);
    QString lateError;
    const auto late = awaitNow(request.result(), &lateError);
    QCOMPARE(late.has_value(), !fail);
    QCOMPARE(lateError.isEmpty(), !fail);
}

void TestPendingRequest::completedNeedsNoWait()
{
    const auto done = PendingRequest<QStringList>::completed({ QStringLiteral("x") });
    QVERIFY(done.isFinished());
    QCOMPARE(done.value(), QStringList { QStringLiteral("x") });
    QCOMPARE(awaitNow(done.result()), QStringList { QStringLiteral("x") });

    // Built from a stored exception without running a coroutine; awaiting it must still throw that
    // exception.
    const auto broken = PendingRequest<QStringList>::failed(
        std::make_exception_ptr(ServiceFailure(QStringLiteral("sem rede"))));
    QVERIFY(broken.isFailed());
    QString error;
    QVERIFY(!awaitNow(broken.result(), &error));
    QCOMPARE(error, QStringLiteral("sem rede"));
}

void TestPendingRequest::defaultIsAnEmptyFinishedRequest()
{
    const PendingRequest<QStringList> request;
    QVERIFY(request.isFinished());
    QVERIFY(request.value().isEmpty());
}

void TestPendingRequest::keepsRunningWhenNobodyHoldsIt()
{
    Gate gate;
    bool ran = false;
    // A QPointer turns null when its object is destroyed and does not keep it alive, so it can
    // watch the end of the shared state from outside.
    QPointer<const PendingNotifier> notifier;
    {
        const auto request = PendingRequest<QStringList>::run(afterGate(&gate, {}, false, &ran));
        notifier = request.notifier();
    }
    // The work is not cancelled by dropping the handle, and its state lives
    // until the work is over.
    QVERIFY(notifier);
    gate.open();
    QTRY_VERIFY(ran);
    QTRY_VERIFY(!notifier);
}

void TestPendingRequest::copiesAreTheSameHandle()
{
    Gate gate;
    const auto a = PendingRequest<QStringList>::run(afterGate(&gate, {}, false));
    const auto b = a;
    const auto c = PendingRequest<QStringList>::run(afterGate(&gate, {}, false));
    // Equality is identity: a and c were started with equal arguments and still differ, while the
    // copy b shares its notifier with a.
    QVERIFY(a == b);
    QVERIFY(!(a == c));
    QCOMPARE(a.notifier(), b.notifier());
    gate.open();
}

} // namespace velira

QTEST_GUILESS_MAIN(velira::TestPendingRequest)
#include "test_pending_request.moc"
