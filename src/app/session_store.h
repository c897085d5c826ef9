#pragma once

#include <QCoroTask>
#include <QString>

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
// Operations run one at a time in the order they were asked for: an erase
// asked for after a write lands after it, so a logout during a write still
// running cannot leave the old session behind. Create stores with
// std::make_shared; an operation under way keeps its store alive.
class PremiumSessionStore : public std::enable_shared_from_this<PremiumSessionStore>
{
public:
    static inline const QString tokenKey = QStringLiteral("premium_token");
    static inline const QString emailKey = QStringLiteral("premium_email");

    PremiumSessionStore();
    virtual ~PremiumSessionStore();
    PremiumSessionStore(const PremiumSessionStore &) = delete;
    PremiumSessionStore &operator=(const PremiumSessionStore &) = delete;

    // The text stored under `key`, or none. Throws SessionStoreError.
    QCoro::Task<std::optional<QString>> read(QString key);
    // Replaces what is stored under `key`. Throws SessionStoreError.
    QCoro::Task<> write(QString key, QString value);
    // Removes every entry the application keeps. Throws SessionStoreError.
    QCoro::Task<> deleteAll();

protected:
    // One operation against the backend; called only when every earlier
    // operation of this store has ended.
    virtual QCoro::Task<std::optional<QString>> readNow(QString key) = 0;
    virtual QCoro::Task<> writeNow(QString key, QString value) = 0;
    virtual QCoro::Task<> deleteAllNow() = 0;

private:
    class Turn;
    struct TurnScope;
    // Waits until every operation asked for before this one has ended.
    QCoro::Task<std::shared_ptr<Turn>> takeTurn();

    std::shared_ptr<Turn> m_last;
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
