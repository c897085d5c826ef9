/*
 * Queues reads, writes and erases of the stored session and carries them out as QtKeychain jobs.
 * The public operations wrap a backend call in a function and hand it to inTurn, which waits
 * behind the previous Turn, then waits for the result until the deadline. A call that outlasts its
 * deadline keeps running, so a write can finish after a later erase; the mutation numbers reveal
 * that, and writeLandedLate repeats the erase.
 */
#include "session_store.h"

#include "service/deadline.h"
#include "service/next_emission.h"

#include <qt6keychain/keychain.h>


#include <type_traits>
#include <utility>

namespace velira {

SessionStoreError::SessionStoreError(const QString &text)
    : std::runtime_error(text.toStdString())
{
}

// One place in the store's queue. It ends when its operation has ended,
// successfully or not, or when its caller's deadline has passed.
class PremiumSessionStore::Turn
{
public:
    void end()
    {
        if (std::exchange(ended, true))
            return;
        Q_EMIT signal.settled();
    }

    // A signal already sent cannot be awaited, so the next operation looks here first and skips
    // the wait.
    bool ended = false;
    PendingNotifier signal;
};

PremiumSessionStore::PremiumSessionStore() = default;
PremiumSessionStore::~PremiumSessionStore() = default;

// Each operation waits on the turn it displaced from m_last: with A, B and C asked for in that
// order, B waits for A and C for B. The operation is called even if its deadline passed during
// that wait.
template<typename T>
QCoro::Task<T> PremiumSessionStore::inTurn(std::function<QCoro::Task<T>()> operation, QDeadlineTimer deadline,
                                           std::function<void()> landedLate)
{
    const auto self = shared_from_this();
    const auto mine = std::make_shared<Turn>();
    // A QCoro task runs as soon as it is called, so this swap comes before any suspension and the
    // queue follows call order.
    const std::shared_ptr<Turn> previous = std::exchange(m_last, mine);
    if (previous && !previous->ended)
        co_await nextEmission(&previous->signal, &PendingNotifier::settled);

    // The backend call runs to its end even when nobody waits for it any
    // more; it then tells whether it landed after its caller gave up.
    const auto abandoned = std::make_shared<bool>(false);
    // Everything comes in as parameters, which live in the lambda's own coroutine frame; captures
    // would be gone once a timeout ends inTurn while the call still runs.
    auto landing = [](QCoro::Task<T> call, std::shared_ptr<bool> late,
                      std::function<void()> onLate) -> QCoro::Task<T> {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            if (*late && onLate)
                onLate();
        } else {
            T value = co_await std::move(call);
            // Reached only when the call succeeded; a late failure changed nothing that onLate
            // would have to undo.
            if (*late && onLate)
                onLate();
            co_return value;
        }
    };
    // Plain locals around co_await: GCC 12 mishandles awaited temporaries.
    QCoro::Task<T> call = operation();
    QCoro::Task<T> landed = landing(std::move(call), abandoned, std::move(landedLate));
    QCoro::Task<T> waited = within(std::move(landed), deadline);
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(waited);
            mine->end();
        } else {
            T value = co_await std::move(waited);
            mine->end();
            co_return value;
        }
    } catch (const TimeoutError &) {
        *abandoned = true;
        // The flag is raised before the turn ends, so whatever settling sets going already finds
        // the call marked as abandoned.
        mine->end();
        throw;
    } catch (...) {
        mine->end();
        throw;
    }
}

QCoro::Task<std::optional<QString>> PremiumSessionStore::read(QString key, QDeadlineTimer deadline)
{
    const auto self = shared_from_this();
    std::function<QCoro::Task<std::optional<QString>>()> operation = [self, key] { return self->readNow(key); };
    QCoro::Task<std::optional<QString>> turn = inTurn(std::move(operation), deadline);
    std::optional<QString> value = co_await std::move(turn);
    co_return value;
}

QCoro::Task<> PremiumSessionStore::write(QString key, QString value, QDeadlineTimer deadline)
{
    const auto self = shared_from_this();
    // Numbered when asked for, not when run, so the numbers show which request is newer whatever
    // order the backend finishes in.
    const quint64 mutation = m_lastWrite = ++m_mutations;
    std::function<QCoro::Task<>()> operation = [self, key, value] { return self->writeNow(key, value); };
    std::function<void()> landedLate = [self, mutation] { self->writeLandedLate(mutation); };
    QCoro::Task<> turn = inTurn(std::move(operation), deadline, std::move(landedLate));
    co_await std::move(turn);
}

QCoro::Task<> PremiumSessionStore::deleteAll(QDeadlineTimer deadline)
{
    const auto self = shared_from_this();
    m_lastErase = ++m_mutations;
    // Kept as a length of time because the deadline itself may be over when a late write calls for
    // a repeat; -1 means no limit. Rounding up makes 1999.2 ms into 2000, so repeats do not wear
    // the limit down.
    m_lastEraseLimit = deadline.isForever()
        ? std::chrono::milliseconds(-1)
        : std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
    std::function<QCoro::Task<>()> operation = [self] { return self->deleteAllNow(); };
    QCoro::Task<> turn = inTurn(std::move(operation), deadline);
    co_await std::move(turn);
}

// Example: write 1 times out, erase 2 runs, then write 1 lands; 2 is below neither 1 nor
// m_lastWrite (1), so the erase is repeated as number 3. Had a write 3 been asked for meanwhile, 2
// < 3 would return.
void PremiumSessionStore::writeLandedLate(quint64 mutation)
{
    // An erase asked for after this write has already run; unless a newer
    // write replaced the erase's intent, erase again so it stays last.
    if (m_lastErase < mutation || m_lastErase < m_lastWrite)
        return;
    const QDeadlineTimer deadline = m_lastEraseLimit.count() < 0
        ? QDeadlineTimer(QDeadlineTimer::Forever)
        : QDeadlineTimer(m_lastEraseLimit, Qt::PreciseTimer);
    detachQuietly(deleteAll(deadline));
}

namespace {

// A coroutine may be resumed from inside its job's finished signal, so destroying the job has to
// wait for the event loop.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename JobType> using JobPtr = std::unique_ptr<JobType, DeleteLater>;

template<typename JobType> JobPtr<JobType> makeJob(const QString &service, const QString &key)
{
    JobPtr<JobType> job(new JobType(service));
    // By default a QtKeychain job deletes itself after finishing; here JobPtr owns it, and its
    // result is read afterwards.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job &job)
{
    // QtKeychain only queues the work here, so finished cannot fire before the next line listens
    // for it.
    job.start();
    co_await nextEmission(&job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const QKeychain::Job &job)
{
    throw SessionStoreError(job.errorString());
}

} // namespace

SecurePremiumSessionStore::SecurePremiumSessionStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> SecurePremiumSessionStore::readNow(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(*job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> SecurePremiumSessionStore::writeNow(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(*job);
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> SecurePremiumSessionStore::deleteKey(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(*job);
    // Nothing stored under the key is what deleting wanted anyway.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}

QCoro::Task<> SecurePremiumSessionStore::deleteAllNow()
{
    // Every entry the application keeps; try both even if the first fails.
    std::exception_ptr failure;
    for (const QString &key : { tokenKey, emailKey }) {
        try {
            co_await deleteKey(key);
        } catch (const SessionStoreError &) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Reports the first failure only: if both keys fail, the caller gets the token's error.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velira
