/*
 * Runs the operations on the stored session strictly one after another and carries them out as
 * QtKeychain jobs. Each public operation awaits takeTurn, puts the turn into a TurnScope and then
 * awaits its backend call; leaving the scope ends the turn and lets the next operation go on.
 * There is no time limit, so an operation waits as long as those before it take.
 */
#include "session_store.h"

#include "deadline.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace velira {

SessionStoreError::SessionStoreError(const QString &text)
    : std::runtime_error(text.toStdString())
{
}

// One place in the store's queue. It ends when its operation has ended,
// successfully or not.
class PremiumSessionStore::Turn
{
public:
    void end()
    {
        // Set before the signal, so code that runs during the emission already sees the turn as
        // over.
        ended = true;
        emit signal.settled();
    }

    bool ended = false;
    PendingNotifier signal;
};

// Ends the turn however the operation leaves its scope.
struct PremiumSessionStore::TurnScope
{
    std::shared_ptr<Turn> turn;
    // Also runs when the backend call throws; otherwise a failure would leave the next operation
    // waiting.
    ~TurnScope() { turn->end(); }
};

PremiumSessionStore::PremiumSessionStore() = default;
PremiumSessionStore::~PremiumSessionStore() = default;

// Swaps a new turn into m_last and waits on the one it displaced. The swap comes before any
// suspension, so places follow call order: a write, then an erase, makes the erase wait on the
// write's turn.
QCoro::Task<std::shared_ptr<PremiumSessionStore::Turn>> PremiumSessionStore::takeTurn()
{
    auto mine = std::make_shared<Turn>();
    const std::shared_ptr<Turn> previous = std::exchange(m_last, mine);
    // A turn that has already ended sends no further signal to wait for.
    if (previous && !previous->ended)
        co_await qCoro(&previous->signal, &PendingNotifier::settled);
    co_return mine;
}

QCoro::Task<std::optional<QString>> PremiumSessionStore::read(QString key)
{
    const auto self = shared_from_this();
    // Plain locals around co_await: GCC 12 mishandles awaited temporaries
    // inside aggregate initialisers.
    std::shared_ptr<Turn> turn = co_await takeTurn();
    // Declared after self, so it is destroyed first and the turn ends while the store is still
    // held.
    const TurnScope scope { std::move(turn) };
    std::optional<QString> value = co_await self->readNow(std::move(key));
    co_return value;
}

QCoro::Task<> PremiumSessionStore::write(QString key, QString value)
{
    const auto self = shared_from_this();
    std::shared_ptr<Turn> turn = co_await takeTurn();
    const TurnScope scope { std::move(turn) };
    co_await self->writeNow(std::move(key), std::move(value));
}

QCoro::Task<> PremiumSessionStore::deleteAll()
{
    const auto self = shared_from_this();
    std::shared_ptr<Turn> turn = co_await takeTurn();
    const TurnScope scope { std::move(turn) };
    co_await self->deleteAllNow();
}

namespace {

// Puts off destruction to the event loop, as the job may still be emitting finished when its
// coroutine lets go of it.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename JobType> using JobPtr = std::unique_ptr<JobType, DeleteLater>;

template<typename JobType> JobPtr<JobType> makeJob(const QString &service, const QString &key)
{
    JobPtr<JobType> job(new JobType(service));
    // Without this the job would delete itself after finishing, although JobPtr owns it too.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job &job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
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
    // A missing entry is a normal answer, distinct from a stored empty text.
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
    // Only a SessionStoreError lets the loop go on to the next key; the first one is kept and
    // rethrown at the end.
    for (const QString &key : { tokenKey, emailKey }) {
        try {
            co_await deleteKey(key);
        } catch (const SessionStoreError &) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velira
