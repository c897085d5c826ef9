// Adopting, storing and ending a session: what the store holds, what the
// client carries and when the e-mail switches, with the store and the
// service answering, failing, or never answering.
#include "app/session/session_controller.h"
#include "memory_session_store.h"
#include "service_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

using Entries = QMap<QString, QString>;
using Behaviour = MemorySessionStore::Behaviour;
using Kind = MemorySessionStore::Kind;

namespace {

const QString token = QStringLiteral("tok-abc");
const QString email = QStringLiteral("leitora@velira.com.br");

Entries session(const QString &storedToken, const QString &storedEmail)
{
    return { { PremiumSessionStore::tokenKey, storedToken }, { PremiumSessionStore::emailKey, storedEmail } };
}

// Limits long enough never to be reached unless a row means to.
SessionLimits ample()
{
    SessionLimits limits;
    limits.restoreStep = 20s;
    limits.write = 20s;
    limits.erase = 20s;
    limits.logoutRequest = 20s;
    return limits;
}

} // namespace

class TestSessionLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginAdoptsAndStores_data();
    void loginAdoptsAndStores();
    void loginReturnsBeforeTheStore();
    void persistGivesUpAfterItsLimit();
    void logoutErasesBeforeTheSwitch();
    void logoutPressedAgainSendsNothingMore();
    void storeCallThatNeverEndsHoldsTheQueueOnlyUntilItsLimit();
    void logoutWhateverHappens_data();
    void logoutWhateverHappens();
    void logoutDuringAWriteLeavesNothingStored_data();
    void logoutDuringAWriteLeavesNothingStored();
};

void TestSessionLifecycle::loginAdoptsAndStores_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("writes");
    QTest::addColumn<Entries>("stored");

    QTest::newRow("plain") << email << int(Behaviour::Answer) << session(token, email);
    QTest::newRow("spaces around the e-mail")
        << "  \t" + email + "  " << int(Behaviour::Answer) << session(token, email);
    // A failed write costs only the next start's restore.
    QTest::newRow("store fails") << email << int(Behaviour::Fail) << Entries {};
}

void TestSessionLifecycle::loginAdoptsAndStores()
{
    QFETCH(QString, typed);
    QFETCH(int, writes);
    QFETCH(Entries, stored);

    ServiceFixture service;
    service.api.setToken(token); // as the login that produced it did
    auto store = std::make_shared<MemorySessionStore>();
    store->setBehaviour(Kind::Write, Behaviour(writes));
    SessionController controller(service.api, store, ample());
    QSignalSpy emailSpy(&controller, &SessionController::sessionEmailChanged);

    controller.onLogin(typed, token);

    QCOMPARE(controller.sessionEmail(), email);
    QCOMPARE(emailSpy.count(), 1);
    QCOMPARE(emailSpy.first().first().toString(), email);
    QCOMPARE(service.api.token().value_or(QString()), token);
    QTRY_COMPARE(store->log.size(), 2);
    QCOMPARE(store->log, QStringList({ "write premium_token", "write premium_email" }));
    QCOMPARE(store->entries, stored);
    QCOMPARE(service.server.receivedCount(), 0);
}

void TestSessionLifecycle::loginReturnsBeforeTheStore()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>();
    store->setBehaviour(Kind::Write, Behaviour::Hold);
    SessionController controller(service.api, store, ample());

    auto login = controller.onLogin(email, token);
    QVERIFY(login.isReady());
    QCOMPARE(controller.sessionEmail(), email);
    QTRY_COMPARE(store->heldCount(), 1);
    QVERIFY(store->entries.isEmpty());

    QVERIFY(store->releaseNext());
    QTRY_COMPARE(store->heldCount(), 1);
    QVERIFY(store->releaseNext());
    QTRY_COMPARE(store->entries, session(token, email));
}

void TestSessionLifecycle::persistGivesUpAfterItsLimit()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>();
    store->setBehaviour(Kind::Write, Behaviour::Hold);
    SessionLimits limits = ample();
    limits.write = 100ms;
    SessionController controller(service.api, store, limits);

    auto persist = controller.persistSession(email, token);
    QTRY_VERIFY(persist.isReady());
    QVERIFY(store->entries.isEmpty());

    // The late writes still land, in order, and change nothing else.
    QTRY_COMPARE(store->heldCount(), 2);
    QVERIFY(store->releaseNext());
    QVERIFY(store->releaseNext());
    QTRY_COMPARE(store->entries, session(token, email));
    QVERIFY(controller.sessionEmail().isEmpty());
}

void TestSessionLifecycle::logoutErasesBeforeTheSwitch()
{
    ServiceFixture service;
    service.server.script("POST", "/api/premium-mobile.php", ScriptedReply::json(200, R"({"ok":true})"));
    auto store = std::make_shared<MemorySessionStore>(session(token, email));
    SessionController controller(service.api, store, ample());
    service.api.setToken(token);
    controller.onLogin(email, token);
    QTRY_COMPARE(store->log.size(), 2);

    Entries storedAtSwitch { { QStringLiteral("not"), QStringLiteral("seen") } };
    bool tokenAtSwitch = true;
    connect(&controller, &SessionController::sessionEmailChanged, this, [&](const QString &now) {
        QVERIFY(now.isEmpty());
        storedAtSwitch = store->entries;
        tokenAtSwitch = service.api.token().has_value();
    });

    auto logout = controller.logout();
    QTRY_VERIFY(logout.isReady());
    QVERIFY(controller.sessionEmail().isEmpty());
    QVERIFY(storedAtSwitch.isEmpty());
    QVERIFY(!tokenAtSwitch);
    QVERIFY(!service.api.token());

    QVERIFY(service.server.waitForRequests(1));
    const auto sent = service.requestsFor(QStringLiteral("logout"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    QCOMPARE(sent.first().header("Authorization"), "Bearer " + token.toUtf8());
}

void TestSessionLifecycle::logoutPressedAgainSendsNothingMore()
{
    ServiceFixture service;
    service.server.script("POST", "/api/premium-mobile.php",
                          ScriptedReply::json(200, R"({"ok":true})").withDelay(200));
    auto store = std::make_shared<MemorySessionStore>(session(token, email));
    store->setBehaviour(Kind::DeleteAll, Behaviour::Hold);
    SessionController controller(service.api, store, ample());
    service.api.setToken(token);
    controller.onLogin(email, token);
    QTRY_COMPARE(store->log.size(), 2);

    auto first = controller.logout();
    auto second = controller.logout();
    QVERIFY(second.isReady());
    QTRY_COMPARE(store->heldCount(), 1);
    QVERIFY(store->releaseNext());
    QTRY_VERIFY(first.isReady());
    QVERIFY(service.server.waitForRequests(1));
    QTRY_VERIFY(!service.api.token());
    QCOMPARE(service.requestsFor(QStringLiteral("logout")).size(), 1);
    QCOMPARE(store->log.count(QStringLiteral("deleteAll")), 1);

    // Once over, a later logout runs again (nothing to tell the service).
    store->setBehaviour(Kind::DeleteAll, Behaviour::Answer);
    auto third = controller.logout();
    QTRY_VERIFY(third.isReady());
    QCOMPARE(store->log.count(QStringLiteral("deleteAll")), 2);
}

// A write that never ends (an unlock prompt left open) holds the store only
// until the login's limit: the logout's erase and a later read still run,
// and the write, landing at last, does not bring the session back.
void TestSessionLifecycle::storeCallThatNeverEndsHoldsTheQueueOnlyUntilItsLimit()
{
    ServiceFixture service;
    service.server.script("POST", "/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    auto store = std::make_shared<MemorySessionStore>(session(QStringLiteral("old"), email));
    store->setBehaviour(Kind::Write, Behaviour::Hold);
    SessionLimits limits = ample();
    limits.write = 100ms;
    limits.erase = 5s;
    SessionController controller(service.api, store, limits);
    service.api.setToken(token);

    controller.onLogin(email, token);
    QTRY_COMPARE(store->heldCount(), 1);
    auto logout = controller.logout();
    QTRY_VERIFY_WITH_TIMEOUT(logout.isReady(), 4000);
    QVERIFY(store->entries.isEmpty());
    QCOMPARE(store->log, QStringList({ "write premium_token", "write premium_email", "deleteAll" }));

    QDeadlineTimer readLimit(2s);
    auto read = store->read(PremiumSessionStore::tokenKey, readLimit);
    QTRY_VERIFY(read.isReady());

    // The held writes land at last, after the erase: it is made again.
    while (store->releaseNext()) { }
    QTRY_COMPARE(store->log.count(QStringLiteral("deleteAll")), 3);
    QTRY_VERIFY(store->entries.isEmpty());
}

// The local logout never waits for the service and waits for the store
// only up to its limit: the switch comes however both answer.
void TestSessionLifecycle::logoutWhateverHappens_data()
{
    QTest::addColumn<int>("service"); // 0 answers 500, 1 never answers, 2 unreachable
    QTest::addColumn<int>("erase"); // Behaviour of deleteAll
    QTest::addColumn<bool>("erased");

    QTest::newRow("service error") << 0 << int(Behaviour::Answer) << true;
    QTest::newRow("offline, service never answers") << 1 << int(Behaviour::Answer) << true;
    QTest::newRow("offline, service unreachable") << 2 << int(Behaviour::Answer) << true;
    QTest::newRow("store fails") << 1 << int(Behaviour::Fail) << false;
    QTest::newRow("store never answers") << 1 << int(Behaviour::Hold) << false;
}

void TestSessionLifecycle::logoutWhateverHappens()
{
    QFETCH(int, service);
    QFETCH(int, erase);
    QFETCH(bool, erased);

    ServiceFixture fixture;
    fixture.server.script("POST", "/api/premium-mobile.php",
                          service == 0 ? ScriptedReply::json(500, "{}") : ScriptedReply::neverAnswer());
    PremiumApiOptions unreachable = ServiceFixture::options(fixture.server);
    unreachable.site = QStringLiteral("https://127.0.0.1:1");
    PremiumApi offline(fixture.http, QStringLiteral("0.7.1"), QStringLiteral("13"), unreachable);
    PremiumApi &api = service == 2 ? offline : fixture.api;

    auto store = std::make_shared<MemorySessionStore>(session(token, email));
    store->setBehaviour(Kind::DeleteAll, Behaviour(erase));
    SessionLimits limits = ample();
    limits.erase = 150ms;
    // The request's own limit is long: the local logout must not wait for it.
    limits.logoutRequest = 60s;
    SessionController controller(api, store, limits);
    api.setToken(token);
    controller.onLogin(email, token);

    auto logout = controller.logout();
    QTRY_VERIFY_WITH_TIMEOUT(logout.isReady(), 10000);
    QVERIFY(controller.sessionEmail().isEmpty());
    QVERIFY(!api.token());
    QCOMPARE(store->entries.isEmpty(), erased);
}

// The store runs what it is given in order, so an erase asked for while a
// write is still running lands after it, even when the logout stopped
// waiting for the erase long before.
void TestSessionLifecycle::logoutDuringAWriteLeavesNothingStored_data()
{
    QTest::addColumn<int>("eraseLimitMs");
    QTest::addColumn<bool>("releaseAfterSwitch");

    QTest::newRow("writes end while the logout waits") << 20000 << false;
    QTest::newRow("writes end after the logout gave up") << 100 << true;
}

void TestSessionLifecycle::logoutDuringAWriteLeavesNothingStored()
{
    QFETCH(int, eraseLimitMs);
    QFETCH(bool, releaseAfterSwitch);

    ServiceFixture service;
    service.server.script("POST", "/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    auto store = std::make_shared<MemorySessionStore>();
    store->setBehaviour(Kind::Write, Behaviour::Hold);
    SessionLimits limits = ample();
    limits.erase = std::chrono::milliseconds(eraseLimitMs);
    SessionController controller(service.api, store, limits);
    service.api.setToken(token);

    controller.onLogin(email, token);
    QTRY_COMPARE(store->heldCount(), 1); // the token write is under way
    auto logout = controller.logout();

    if (releaseAfterSwitch)
        QTRY_VERIFY(logout.isReady());
    QVERIFY(store->releaseNext());
    QTRY_COMPARE(store->heldCount(), 1); // then the e-mail write
    QVERIFY(store->releaseNext());
    QTRY_VERIFY(logout.isReady());
    QTRY_COMPARE(store->log.size(), 3);

    QCOMPARE(store->log, QStringList({ "write premium_token", "write premium_email", "deleteAll" }));
    QVERIFY(store->entries.isEmpty());
    QVERIFY(controller.sessionEmail().isEmpty());
    QVERIFY(!service.api.token());
}

QTEST_GUILESS_MAIN(TestSessionLifecycle)
#include "test_session_lifecycle.moc"
