// Waiting in a coroutine for a signal: emitted twice in one turn, the wait
// gone before its resumption, the sender destroyed, the time run out.
#include "service/next_emission.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

class Bell : public QObject
{
    Q_OBJECT
public:
    void ring(bool loud) { Q_EMIT rang(loud); }
Q_SIGNALS:
    void rang(bool loud);
};

// A coroutine that only counts how often it is resumed.
struct Counted
{
    struct promise_type
    {
        Counted get_return_object() { return { std::coroutine_handle<promise_type>::from_promise(*this) }; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { }
    };
    std::coroutine_handle<promise_type> handle;
};

Counted counter(int *count)
{
    ++*count;
    co_return;
}

} // namespace

class TestNextEmission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second emission comes before the second wait begins: it belongs
    // to no wait, and reaches nothing already gone.
    void twiceInOneTurn()
    {
        Bell bell;
        int resumed = 0;
        auto task = [](Bell *bell, int *resumed) -> QCoro::Task<> {
            co_await velira::nextEmission(bell, &Bell::rang);
            ++*resumed;
            co_await velira::nextEmission(bell, &Bell::rang);
            ++*resumed;
        }(&bell, &resumed);
        bell.ring(true);
        bell.ring(false);
        QTRY_COMPARE(resumed, 1);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        bell.ring(true);
        QTRY_COMPARE(resumed, 2);
        QVERIFY(task.isReady());
    }

    // A wait that goes while its resumption is queued resumes nothing.
    void waitGoneBeforeResumption_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::addColumn<int>("resumed");
        QTest::newRow("wait kept") << false << 1;
        QTest::newRow("wait gone") << true << 0;
    }

    void waitGoneBeforeResumption()
    {
        QFETCH(bool, gone);
        QFETCH(int, resumed);
        Bell bell;
        int count = 0;
        Counted counted = counter(&count);
        auto wait = std::make_unique<velira::NextEmission<Bell, decltype(&Bell::rang)>>(
            velira::nextEmission(&bell, &Bell::rang));
        wait->await_suspend(counted.handle);
        bell.ring(true); // the resumption is queued
        if (gone)
            wait.reset();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(count, resumed);
        counted.handle.destroy();
    }

    void endsWithoutTheSignal_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("sender destroyed") << true;
        QTest::newRow("time run out") << false;
    }

    void endsWithoutTheSignal()
    {
        QFETCH(bool, destroyed);
        auto bell = std::make_unique<Bell>();
        bool ended = false;
        auto task = [](Bell *bell, std::chrono::milliseconds limit, bool *ended) -> QCoro::Task<> {
            co_await velira::nextEmission(bell, &Bell::rang, limit);
            *ended = true;
        }(bell.get(), destroyed ? -1ms : 5ms, &ended);
        QVERIFY(!ended);
        if (destroyed)
            bell.reset();
        QTRY_VERIFY(ended);
    }
};

QTEST_GUILESS_MAIN(TestNextEmission)
#include "test_next_emission.moc"
