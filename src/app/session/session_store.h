#pragma once

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace velira {

// A failure of the secure store (locked, no backend, access refused).
// Callers swallow it: the session operations never show a message.
class SessionStoreError : public std::runtime_error
{
public:
    explicit SessionStoreError(const QString &text);
};

// The per-user store that keeps the session between runs.
//
// Operations start one at a time in the order they were asked for, each
// when the one before it has ended or its caller's deadline has passed, so a
// backend call that never ends (an unlock prompt left open) holds the queue
// only until its caller stops waiting. An operation whose own caller has
// stopped waiting still runs when its turn comes.
//
// An erase asked for after a write lands after it, so a logout during a
// write cannot leave the old session behind: when a write that its caller
// gave up on lands after a later erase, the erase is made again (unless a
// newer write was asked for since). Create stores with std::make_shared; an
// operation under way keeps its store alive.
class PremiumSessionStore : public std::enable_shared_from_this<PremiumSessionStore>
{
public:
    static inline const QString tokenKey = QStringLiteral("premium_token");
    static inline const QString emailKey = QStringLiteral("premium_email");

    PremiumSessionStore();
    virtual ~PremiumSessionStore();
    PremiumSessionStore(const PremiumSessionStore &) = delete;
    PremiumSessionStore &operator=(const PremiumSessionStore &) = delete;

    // Each operation waits for its turn and its answer until `deadline`,
    // then throws TimeoutError.

    // The text stored under `key`, or none. Throws SessionStoreError.
    QCoro::Task<std::optional<QString>> read(QString key, QDeadlineTimer deadline = noDeadline());
    // Replaces what is stored under `key`. Throws SessionStoreError.
    QCoro::Task<> write(QString key, QString value, QDeadlineTimer deadline = noDeadline());
    // Removes every entry the application keeps. Throws SessionStoreError.
    QCoro::Task<> deleteAll(QDeadlineTimer deadline = noDeadline());

protected:
    // One operation against the backend; called only when every earlier
    // operation of this store has ended.
    virtual QCoro::Task<std::optional<QString>> readNow(QString key) = 0;
    virtual QCoro::Task<> writeNow(QString key, QString value) = 0;
    virtual QCoro::Task<> deleteAllNow() = 0;

private:
    class Turn;
    static QDeadlineTimer noDeadline() { return QDeadlineTimer(QDeadlineTimer::Forever); }
    // Runs `operation` in its turn: after the turns asked for before it,
    // waiting for it until `deadline`. The turn ends when the operation ends
    // or the deadline passes, whichever comes first.
    template<typename T>
    QCoro::Task<T> inTurn(std::function<QCoro::Task<T>()> operation, QDeadlineTimer deadline,
                          std::function<void()> landedLate = {});
    void writeLandedLate(quint64 mutation);

    std::shared_ptr<Turn> m_last;
    // Writes and erases are numbered in the order asked for.
    quint64 m_mutations = 0;
    quint64 m_lastWrite = 0;
    quint64 m_lastErase = 0;
    std::chrono::milliseconds m_lastEraseLimit{0};
};

// The session store of the application: the platform's secure per-user
// store (Secret Service, Windows Credential Manager, macOS Keychain)
// through QtKeychain, with its default options.
class SecurePremiumSessionStore final : public PremiumSessionStore
{
public:
    static inline const QString defaultService = QStringLiteral("VELIRA Leitor");

    explicit SecurePremiumSessionStore(QString service = defaultService);

    const QString &service() const { return m_service; }

protected:
    QCoro::Task<std::optional<QString>> readNow(QString key) override;
    QCoro::Task<> writeNow(QString key, QString value) override;
    QCoro::Task<> deleteAllNow() override;

private:
    QCoro::Task<> deleteKey(QString key);

    QString m_service;
};

} // namespace velira
