// Our background work runs on threads of our own: in order, off the
// user-interface thread, never on Qt's global pool (which Qt's painting
// waits for), short jobs can go ahead of long ones, and a worker that goes
// never makes its owner wait.
#include "service/worker_thread.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

using namespace velira;

// Every gate a job waits at is opened when the test leaves, however it
// leaves (a scope guard): a failed check returns at once, and a job left
// waiting would hold the application's end, which waits for it, until the
// suite's time-out. A permit left over once the job has gone changes
// nothing.
class TestWorkerThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobsRunInOrderOffQtsPool()
    {
        WorkerThread worker(QStringLiteral("test"));
        QVERIFY(worker.isIdle());
        auto gate = std::make_shared<QSemaphore>();
        const auto opened = qScopeGuard([gate] { gate->release(); });
        struct Seen
        {
            QList<int> order;
            bool onQtsPool = false;
            bool onThisThread = false;
        };
        auto seen = std::make_shared<Seen>();
        QThread *ui = QThread::currentThread();
        worker.start([gate] { gate->acquire(); });
        for (int job = 0; job < 5; ++job) {
            worker.start([seen, job, ui] {
                seen->order.append(job);
                seen->onQtsPool = seen->onQtsPool || QThreadPool::globalInstance()->contains(QThread::currentThread());
                seen->onThisThread = seen->onThisThread || QThread::currentThread() == ui;
            });
        }
        QVERIFY(!worker.isIdle());
        gate->release();
        QTRY_VERIFY(worker.isIdle());
        QCOMPARE(seen->order, QList<int>({ 0, 1, 2, 3, 4 }));
        QVERIFY(!seen->onQtsPool);
        QVERIFY(!seen->onThisThread);
    }

    // Jobs queued soon run ahead of the others waiting, and in the midst of
    // a long job where it gives way.
    void soonJobsGoAhead()
    {
        WorkerThread worker(QStringLiteral("test"));
        auto gate = std::make_shared<QSemaphore>();
        auto order = std::make_shared<QList<QString>>();
        worker.start([gate] { gate->acquire(); });
        worker.start([order, &worker] {
            order->append(QStringLiteral("long, first half"));
            worker.giveWay();
            order->append(QStringLiteral("long, second half"));
        });
        worker.start([order] { order->append(QStringLiteral("queued")); });
        worker.startSoon([order] { order->append(QStringLiteral("soon")); });
        gate->release();
        QTRY_VERIFY(worker.isIdle());
        QCOMPARE(*order, QList<QString>({ u"soon"_qs, u"long, first half"_qs, u"long, second half"_qs, u"queued"_qs }));

        // Asked while the long job runs: in its midst.
        order->clear();
        auto inside = std::make_shared<QSemaphore>();
        worker.start([order, gate, inside, &worker] {
            order->append(QStringLiteral("long, first half"));
            inside->release();
            gate->acquire();
            worker.giveWay();
            order->append(QStringLiteral("long, second half"));
        });
        worker.start([order] { order->append(QStringLiteral("queued")); });
        QVERIFY(inside->tryAcquire(1, 10000));
        worker.startSoon([order] { order->append(QStringLiteral("soon")); });
        gate->release();
        QTRY_VERIFY(worker.isIdle());
        QCOMPARE(*order, QList<QString>({ u"long, first half"_qs, u"soon"_qs, u"long, second half"_qs, u"queued"_qs }));
    }

    // Going while a job runs returns at once; the jobs not started are
    // dropped, and let go of on the thread that let the worker go; the job
    // under way ends.
    void goingNeverWaits()
    {
        auto gate = std::make_shared<QSemaphore>();
        const auto opened = qScopeGuard([gate] { gate->release(); });
        auto started = std::make_shared<QSemaphore>();
        auto finished = std::make_shared<QSemaphore>();
        auto ran = std::make_shared<std::atomic_bool>(false);
        auto droppedOn = std::make_shared<QThread *>(nullptr);
        {
            WorkerThread worker(QStringLiteral("test"));
            worker.start([gate, started, finished] {
                started->release();
                gate->acquire();
                finished->release();
            });
            std::shared_ptr<int> held(new int(0), [droppedOn](int *value) {
                *droppedOn = QThread::currentThread();
                delete value;
            });
            worker.start([ran, held] { *ran = true; });
            held.reset();
            started->acquire();
        } // the first job is still waiting at the gate
        QCOMPARE(*droppedOn, QThread::currentThread());
        gate->release();
        QVERIFY(finished->tryAcquire(1, 10000));
        QVERIFY(!*ran);
    }
};

QTEST_GUILESS_MAIN(TestWorkerThread)
#include "test_worker_thread.moc"
