// The session store against the platform's real secure store (a Secret
// Service on D-Bus; the test command provides an unlocked keyring).
#include "app/session/session_store.h"
#include "service/deadline.h"

#include <QCoroTask>
#include <QTest>
#include <QUuid>

using namespace velira;

namespace {

const QString token = PremiumSessionStore::tokenKey;
const QString email = PremiumSessionStore::emailKey;

// Runs the store's task in a nested loop and hands back its result; a
// store that does not answer fails the test instead of hanging it.
template<typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(within(std::move(task), std::chrono::seconds(20)));
}

} // namespace

class TestSecureSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void roundTrip();
    void entriesOutliveTheStore();
    void deleteAllOnAnEmptyStore();
    void operationsLandInTheOrderAsked();

private:
    // A service name of its own per test, so runs never meet each other's
    // entries or a developer's real session.
    QString m_service;
};

void TestSecureSessionStore::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QFAIL("needs a D-Bus session with an unlocked Secret Service (scripts/test.sh provides one)");
}

void TestSecureSessionStore::init()
{
    m_service = QStringLiteral("VELIRA Leitor test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TestSecureSessionStore::cleanup()
{
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    try {
        wait(store->deleteAll());
    } catch (const SessionStoreError &) {
    }
}

void TestSecureSessionStore::roundTrip()
{
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    QCOMPARE(store->service(), m_service);
    QCOMPARE(wait(store->read(token)), std::nullopt);

    wait(store->write(token, QStringLiteral("tok-1")));
    wait(store->write(email, QStringLiteral("leitora.ção@velira.com.br")));
    QCOMPARE(wait(store->read(token)), std::optional<QString>(QStringLiteral("tok-1")));
    QCOMPARE(wait(store->read(email)), std::optional<QString>(QStringLiteral("leitora.ção@velira.com.br")));

    wait(store->write(token, QStringLiteral("tok-2")));
    QCOMPARE(wait(store->read(token)), std::optional<QString>(QStringLiteral("tok-2")));

    wait(store->deleteAll());
    QCOMPARE(wait(store->read(token)), std::nullopt);
    QCOMPARE(wait(store->read(email)), std::nullopt);
}

void TestSecureSessionStore::entriesOutliveTheStore()
{
    {
        const auto first = std::make_shared<SecurePremiumSessionStore>(m_service);
        wait(first->write(token, QStringLiteral("tok-next-start")));
        wait(first->write(email, QString()));
    }
    const auto next = std::make_shared<SecurePremiumSessionStore>(m_service);
    QCOMPARE(wait(next->read(token)), std::optional<QString>(QStringLiteral("tok-next-start")));
    // An empty text is stored as such, not as nothing.
    QCOMPARE(wait(next->read(email)), std::optional<QString>(QString()));
}

void TestSecureSessionStore::deleteAllOnAnEmptyStore()
{
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    wait(store->deleteAll());
    wait(store->write(email, QStringLiteral("só o e-mail")));
    wait(store->deleteAll());
    QCOMPARE(wait(store->read(email)), std::nullopt);
}

// Everything asked for at once, nothing awaited in between: the erase asked
// for after the writes still lands after them.
void TestSecureSessionStore::operationsLandInTheOrderAsked()
{
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    auto writeToken = store->write(token, QStringLiteral("tok-late"));
    auto writeEmail = store->write(email, QStringLiteral("late@velira.com.br"));
    auto erase = store->deleteAll();
    auto readToken = store->read(token);
    auto writeAgain = store->write(email, QStringLiteral("again@velira.com.br"));
    auto readEmail = store->read(email);

    QCOMPARE(wait(std::move(readEmail)), std::optional<QString>(QStringLiteral("again@velira.com.br")));
    QVERIFY(writeToken.isReady());
    QVERIFY(writeEmail.isReady());
    QVERIFY(erase.isReady());
    QVERIFY(writeAgain.isReady());
    QCOMPARE(wait(std::move(readToken)), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSecureSessionStore)
#include "test_secure_session_store.moc"
