#pragma once

#include "service/premium_api.h"
#include "session_store.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace velira {

// How long each session step may take before the application moves on.
struct SessionLimits
{
    // Each of the two waiting steps of the restore: reading the stored
    // entries, and checking the token with the service.
    std::chrono::milliseconds restoreStep { 3000 };
    std::chrono::milliseconds write { 3000 };
    std::chrono::milliseconds erase { 2000 };
    std::chrono::milliseconds logoutRequest { 4000 };
};

// The session state of the application: whether the stored session is
// still being restored, and the e-mail of the reader logged in ("" for a
// visitor). A reader counts as logged in exactly when the e-mail is set.
//
// Every operation is silent: store failures and time limits are swallowed.
// The operations may outlive the controller; after it is gone they still
// finish their work on the store and the client, but change no state here.
class SessionController : public QObject
{
    Q_OBJECT

public:
    // `api` must outlive every operation started here.
    SessionController(PremiumApi &api, std::shared_ptr<PremiumSessionStore> sessionStore,
                      SessionLimits limits = {}, QObject *parent = nullptr);
    ~SessionController() override;

    PremiumApi &api() const { return *m_api; }
    PremiumSessionStore &sessionStore() const { return *m_store; }
    const SessionLimits &limits() const { return m_limits; }

    bool restoring() const { return m_restoring; }
    const QString &sessionEmail() const { return m_sessionEmail; }

    // Reads the stored session and checks its token with the service;
    // ends by leaving the restoring state. Run it once, at start.
    QCoro::Task<> restoreSession();
    // Adopts a session whose token the login already gave the client, and
    // stores it in the background. Returns without waiting for the store.
    QCoro::Task<> onLogin(QString email, QString token);
    // Writes both entries; returns when both have ended or time is up.
    QCoro::Task<> persistSession(QString email, QString token);
    // Tells the service in the background, erases the stored session, drops
    // the token and switches to the visitor. A second call while one runs
    // does nothing.
    QCoro::Task<> logout();
    // Erases every stored entry; returns when done or time is up.
    QCoro::Task<> clearStoredSession();

Q_SIGNALS:
    void restoringChanged(bool restoring);
    void sessionEmailChanged(const QString &email);

private:
    void setRestoring(bool restoring);
    void setSessionEmail(const QString &email);

    QPointer<PremiumApi> m_api;
    std::shared_ptr<PremiumSessionStore> m_store;
    SessionLimits m_limits;
    bool m_restoring = true;
    // A logout under way: pressing again sends no second one.
    bool m_loggingOut = false;
    QString m_sessionEmail;
};

} // namespace velira
