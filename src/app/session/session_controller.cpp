#include "session_controller.h"

#include "service/deadline.h"
#include "service/premium_api.h"
#include "service/service_errors.h"

#include <utility>

namespace velira {

namespace {

using StoredSession = std::pair<std::optional<QString>, std::optional<QString>>;

// Both reads are asked for at once; the store answers them in turn.
// Each store operation gets the caller's deadline, so one that never ends
// holds the store's queue no longer than its caller waits for it.
QCoro::Task<StoredSession> readSession(std::shared_ptr<PremiumSessionStore> store, QDeadlineTimer deadline)
{
    auto tokenRead = store->read(PremiumSessionStore::tokenKey, deadline);
    auto emailRead = store->read(PremiumSessionStore::emailKey, deadline);
    std::optional<QString> token = co_await std::move(tokenRead);
    std::optional<QString> email = co_await std::move(emailRead);
    co_return StoredSession { std::move(token), std::move(email) };
}

QCoro::Task<> writeSession(std::shared_ptr<PremiumSessionStore> store, QString email, QString token,
                           QDeadlineTimer deadline)
{
    auto tokenWrite = store->write(PremiumSessionStore::tokenKey, std::move(token), deadline);
    auto emailWrite = store->write(PremiumSessionStore::emailKey, std::move(email), deadline);
    co_await std::move(tokenWrite);
    co_await std::move(emailWrite);
}

QCoro::Task<> eraseQuietly(std::shared_ptr<PremiumSessionStore> store, std::chrono::milliseconds limit)
{
    try {
        const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
        co_await within(store->deleteAll(deadline), deadline);
    } catch (...) {
        // Old entries left behind are erased at a later start, when the
        // service rejects their token.
    }
}

bool isFilled(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

QCoro::Task<> checkToken(PremiumApi &api, std::chrono::milliseconds limit)
{
    // Only whether the service accepts the token matters, not the answer.
    co_await within(api.profile(), limit);
}

} // namespace

SessionController::SessionController(PremiumApi &api, std::shared_ptr<PremiumSessionStore> sessionStore,
                                     SessionLimits limits, QObject *parent)
    : QObject(parent)
    , m_api(&api)
    , m_store(std::move(sessionStore))
    , m_limits(limits)
{
}

SessionController::~SessionController() = default;

void SessionController::setRestoring(bool restoring)
{
    if (m_restoring == restoring)
        return;
    m_restoring = restoring;
    Q_EMIT restoringChanged(restoring);
}

void SessionController::setSessionEmail(const QString &email)
{
    if (m_sessionEmail == email)
        return;
    m_sessionEmail = email;
    Q_EMIT sessionEmailChanged(email);
}

// Each coroutine copies what it needs before its first wait: the controller
// may be gone when a wait ends, and then only `self` tells.
QCoro::Task<> SessionController::restoreSession()
{
    const QPointer<SessionController> self(this);
    const QPointer<PremiumApi> api = m_api;
    const auto store = m_store;
    const auto limits = m_limits;

    std::optional<QString> token;
    std::optional<QString> email;
    bool rejected = false;
    bool failed = false;
    try {
        const QDeadlineTimer readDeadline(limits.restoreStep, Qt::PreciseTimer);
        auto stored = co_await within(readSession(store, readDeadline), readDeadline);
        token = std::move(stored.first);
        email = std::move(stored.second);
        // A token the client would refuse to send counts as no token.
        if (isFilled(token) && isFilled(email) && PremiumApi::isUsableToken(*token) && api) {
            api->setToken(*token);
            co_await checkToken(*api, limits.restoreStep);
            if (self)
                self->setSessionEmail(*email);
        }
    } catch (const PremiumApiException &error) {
        rejected = error.statusCode() == 401 || error.statusCode() == 403;
        failed = !rejected;
    } catch (...) {
        failed = true;
    }

    if (rejected) {
        if (api)
            api->clearToken();
        detachQuietly(eraseQuietly(store, limits.erase));
    } else if (failed && isFilled(token) && isFilled(email) && api && api->token()) {
        // The check could not be made (offline, slow, a server error): keep
        // the stored session unconfirmed, so the library still opens.
        if (self)
            self->setSessionEmail(*email);
    }

    if (self)
        self->setRestoring(false);
}

QCoro::Task<> SessionController::onLogin(QString email, QString token)
{
    const QString trimmed = email.trimmed();
    setSessionEmail(trimmed);
    detachQuietly(persistSession(trimmed, std::move(token)));
    co_return;
}

QCoro::Task<> SessionController::persistSession(QString email, QString token)
{
    const auto store = m_store;
    const auto limit = m_limits.write;
    try {
        const QDeadlineTimer deadline(limit, Qt::PreciseTimer);
        co_await within(writeSession(store, std::move(email), std::move(token), deadline), deadline);
    } catch (...) {
        // The session lives on for this run; only the next start loses it.
    }
}

QCoro::Task<> SessionController::logout()
{
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    const QPointer<SessionController> self(this);
    const QPointer<PremiumApi> api = m_api;
    const auto store = m_store;
    const auto limits = m_limits;

    if (api)
        detachQuietly(within(api->logout(), limits.logoutRequest));
    co_await eraseQuietly(store, limits.erase);
    if (api)
        api->clearToken();
    if (self) {
        self->m_loggingOut = false;
        self->setSessionEmail(QString());
    }
}

QCoro::Task<> SessionController::clearStoredSession()
{
    co_await eraseQuietly(m_store, m_limits.erase);
}

} // namespace velira
