// The start-up restore of a stored session, row by row through every way
// it can end: store contents, store failures and time limits, and each
// kind of answer of the service to the token check.
#include "app/session/session_controller.h"
#include "memory_session_store.h"
#include "service_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

using Entries = QMap<QString, QString>;
using Behaviour = MemorySessionStore::Behaviour;

namespace {

// Shared by the rows that store a whole session and by the check of the Authorization header, so
// the header is compared with the very token that was stored.
const QString token = QStringLiteral("tok-123");
const QString email = QStringLiteral("leitora@velira.com.br");

// Both keys are present even when a value is empty. That sets the rows "empty token" and "empty
// e-mail", where a blank value is stored, apart from "token only" and "e-mail only", where the
// other key is absent.
Entries session(const QString &storedToken, const QString &storedEmail)
{
    return { { PremiumSessionStore::tokenKey, storedToken }, { PremiumSessionStore::emailKey, storedEmail } };
}

// How the service answers the token check.
enum class Check { NotScripted, Answer, Never, Unreachable };

} // namespace

class TestSessionRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productionLimits();
    void restore_data();
    void restore();
    void lateReadsChangeNothing();
};

// Pins the default limits. The other tests set their own restoreStep, so a change to a default
// would go unnoticed without this one.
void TestSessionRestore::productionLimits()
{
    const SessionLimits limits;
    QCOMPARE(limits.restoreStep, 3000ms);
    QCOMPARE(limits.write, 3000ms);
    QCOMPARE(limits.erase, 2000ms);
    QCOMPARE(limits.logoutRequest, 4000ms);
}

void TestSessionRestore::restore_data()
{
    QTest::addColumn<Entries>("stored");
    // The two enums travel as int and are cast back or compared as int in restore().
    QTest::addColumn<int>("reads"); // Behaviour of the store's reads
    QTest::addColumn<int>("check"); // Check
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("limitMs"); // each restore step
    QTest::addColumn<QString>("email"); // session e-mail afterwards
    QTest::addColumn<bool>("hasToken"); // the client keeps the stored token
    QTest::addColumn<bool>("erased"); // stored session erased afterwards
    // Counts what reached the scripted server. An attempt against the unreachable address is
    // therefore 0, not 1.
    QTest::addColumn<int>("checks"); // profile requests sent

    const int answer = int(Behaviour::Answer);
    // Only rows that end by running into the limit use this, so it is short to keep the test
    // quick.
    const int slow = 150; // a limit the rows below are meant to reach
    // Longer than the 15000 ms that restore() waits. A row that should end by an answer but ends
    // only by its time limit thus fails instead of passing late.
    const int ample = 20000;
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    row("nothing stored") << Entries {} << answer << int(Check::NotScripted) << 0 << QByteArray() << ample
                          << QString() << false << false << 0;
    row("token only") << Entries { { PremiumSessionStore::tokenKey, token } } << answer
                      << int(Check::NotScripted) << 0 << QByteArray() << ample << QString() << false << false
                      << 0;
    row("e-mail only") << Entries { { PremiumSessionStore::emailKey, email } } << answer
                       << int(Check::NotScripted) << 0 << QByteArray() << ample << QString() << false << false
                       << 0;
    row("empty e-mail") << session(token, QString()) << answer << int(Check::NotScripted) << 0 << QByteArray()
                        << ample << QString() << false << false << 0;
    row("empty token") << session(QString(), email) << answer << int(Check::NotScripted) << 0 << QByteArray()
                       << ample << QString() << false << false << 0;
    // Such a token would break the request's headers; it is never sent.
    row("token with a line break") << session(QStringLiteral("tok\r\nX-Injected: 1"), email) << answer
                                   << int(Check::NotScripted) << 0 << QByteArray() << ample << QString()
                                   << false << false << 0;
    // A failed read says nothing about the session itself, so the visitor gets no session but the
    // stored entries must survive.
    row("reads fail") << session(token, email) << int(Behaviour::Fail) << int(Check::NotScripted) << 0
                      << QByteArray() << ample << QString() << false << false << 0;
    // Held reads give neither a value nor an error; only the 150 ms limit can end this restore.
    row("reads never answer") << session(token, email) << int(Behaviour::Hold) << int(Check::NotScripted) << 0
                              << QByteArray() << slow << QString() << false << false << 0;

    row("profile 200") << session(token, email) << answer << int(Check::Answer) << 200
                       << QByteArray(R"({"email":"outra@x.com"})") << ample << email << true << false << 1;
    row("profile 200 with empty body") << session(token, email) << answer << int(Check::Answer) << 200
                                       << QByteArray() << ample << email << true << false << 1;
    // Of the answers in this table, only 401 and 403 end the session: token dropped, store erased.
    // The failures below leave it in place.
    row("profile 401") << session(token, email) << answer << int(Check::Answer) << 401
                       << QByteArray(R"({"message":"Sessão expirada."})") << ample << QString() << false
                       << true << 1;
    row("profile 403") << session(token, email) << answer << int(Check::Answer) << 403 << QByteArray()
                       << ample << QString() << false << true << 1;
    // A server error does not prove the token invalid, so the stored session stays in use.
    row("profile 500") << session(token, email) << answer << int(Check::Answer) << 500
                       << QByteArray(R"({"message":"erro"})") << ample << email << true << false << 1;
    row("profile 200 not JSON") << session(token, email) << answer << int(Check::Answer) << 200
                                << QByteArray("<html>manutenção</html>") << ample << email << true << false
                                << 1;
    // The request does arrive, hence 1 check, but the reply does not; the restore goes on with the
    // stored session once the limit is reached.
    row("profile never answers") << session(token, email) << answer << int(Check::Never) << 0 << QByteArray()
                                 << slow << email << true << false << 1;
    row("service unreachable") << session(token, email) << answer << int(Check::Unreachable) << 0
                               << QByteArray() << ample << email << true << false << 0;
}

void TestSessionRestore::restore()
{
    QFETCH(Entries, stored);
    QFETCH(int, reads);
    QFETCH(int, check);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, limitMs);
    // Hides the file's constant of the same name from here on: in this function `email` is the
    // expected result, empty for the rows that end as a visitor.
    QFETCH(QString, email);
    QFETCH(bool, hasToken);
    QFETCH(bool, erased);
    QFETCH(int, checks);

    ServiceFixture service;
    // The other two kinds leave the server without a reply. Their rows expect 0 requests, which
    // the count at the end confirms.
    if (check == int(Check::Answer))
        service.server.script("GET", "/api/premium-mobile.php", ScriptedReply::json(status, body));
    else if (check == int(Check::Never))
        service.server.script("GET", "/api/premium-mobile.php", ScriptedReply::neverAnswer());

    // A copy of the fixture's options in which only the site differs, so the row tests the
    // connection and nothing else.
    PremiumApiOptions unreachable = ServiceFixture::options(service.server);
    // Port 1 of the local machine, where normally nothing listens, so connecting fails at once
    // without leaving the machine.
    unreachable.site = QStringLiteral("https://127.0.0.1:1");
    PremiumApi offline(service.http, QStringLiteral("0.7.1"), QStringLiteral("13"), unreachable);
    // The later token checks must go through this reference, because the token is kept by the
    // client that the controller was given.
    PremiumApi &api = check == int(Check::Unreachable) ? offline : service.api;

    // The test keeps its own share of the store to inspect the entries and the log after the
    // restore.
    auto store = std::make_shared<MemorySessionStore>(stored);
    store->setBehaviour(MemorySessionStore::Kind::Read, Behaviour(reads));
    SessionLimits limits;
    limits.restoreStep = std::chrono::milliseconds(limitMs);
    SessionController controller(api, store, limits);
    // Connected before restoreSession(), or the change counted below could be missed.
    QSignalSpy restoringSpy(&controller, &SessionController::restoringChanged);

    // A new controller already counts as restoring, before restoreSession() is called. That is why
    // the spy sees one change, the end, and not two.
    QVERIFY(controller.restoring());
    QVERIFY(controller.sessionEmail().isEmpty());
    controller.restoreSession();
    QTRY_VERIFY_WITH_TIMEOUT(!controller.restoring(), 15000);

    QCOMPARE(restoringSpy.count(), 1);
    QCOMPARE(controller.sessionEmail(), email);
    QCOMPARE(api.token().has_value(), hasToken);
    if (hasToken)
        QCOMPARE(*api.token(), token);

    if (erased) {
        // The erase may still be running when restoring() turns false, so this waits for it.
        QTRY_VERIFY(store->entries.isEmpty());
        QCOMPARE(store->log.last(), QStringLiteral("deleteAll"));
    } else {
        // Beyond the absence of an erase, the entries must be unchanged: a restore that keeps the
        // session does not rewrite it with other values.
        QCOMPARE(store->entries, stored);
        QVERIFY(!store->log.contains(QStringLiteral("deleteAll")));
    }

    const auto sent = service.requestsFor(QStringLiteral("profile"));
    QCOMPARE(sent.size(), checks);
    // The total over all requests equals the number of profile requests, so nothing else was sent
    // to the service.
    QCOMPARE(service.server.receivedCount(), qsizetype(checks));
    if (checks == 1) {
        QCOMPARE(sent.first().method, QByteArray("GET"));
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + token.toUtf8());
    }
}

// Reads that answer only after the restore gave up on them start nothing:
// no check is sent and the visitor stays a visitor.
void TestSessionRestore::lateReadsChangeNothing()
{
    ServiceFixture service;
    // Scripted although no request is expected: if a late read did start a check, it would succeed
    // and show up as a session and a received request.
    service.server.script("GET", "/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    auto store = std::make_shared<MemorySessionStore>(session(token, email));
    store->setBehaviour(MemorySessionStore::Kind::Read, Behaviour::Hold);
    SessionLimits limits;
    limits.restoreStep = 100ms;
    SessionController controller(service.api, store, limits);

    controller.restoreSession();
    QTRY_VERIFY(!controller.restoring());
    // The token read holds the store's queue only until the restore's limit:
    // the e-mail read has started after it, in order.
    QTRY_COMPARE(store->heldCount(), 2);
    QCOMPARE(store->log, QStringList({ "read premium_token", "read premium_email" }));

    // Two releases for the two held reads.
    QVERIFY(store->releaseNext());
    QVERIFY(store->releaseNext());
    QTRY_COMPARE(store->heldCount(), 0);

    QVERIFY(controller.sessionEmail().isEmpty());
    QVERIFY(!service.api.token());
    QCOMPARE(service.server.receivedCount(), 0);
}

QTEST_GUILESS_MAIN(TestSessionRestore)
#include "test_session_restore.moc"
