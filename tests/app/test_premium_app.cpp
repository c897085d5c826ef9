// The root window: start-up screen while the session is restored, then one
// shell for the rest of the run, which receives every later e-mail change.
#include "app/app_version.h"
#include "app/splash.h"
#include "app/velira_premium_app.h"
#include "memory_session_store.h"
#include "service_fixture.h"
#include "ui/page_stack.h"

#include <QLabel>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

using Entries = QMap<QString, QString>;

namespace {

const QString token = QStringLiteral("tok-raiz");
const QString email = QStringLiteral("leitora@velira.com.br");

// Keyed the way the store keeps its entries, so the same map both seeds a store and states what a
// login must leave in it.
Entries session()
{
    return { { PremiumSessionStore::tokenKey, token }, { PremiumSessionStore::emailKey, email } };
}

// A stand-in main window that records what the root hands it.
struct ShellProbe
{
    // Counts factory calls; a second shell built after a login or logout would raise it above 1.
    int built = 0;
    QString firstEmail;
    QStringList laterEmails;
    LoginHandler onLogin;
    LogoutCallback onLogout;
    QPointer<QLabel> widget;

    // Both lambdas capture this, so the probe must outlive the root. Each test declares it before
    // the root, and locals are destroyed in reverse order.
    ShellFactory factory()
    {
        return [this](const ShellInputs &inputs) {
            ++built;
            firstEmail = inputs.email;
            onLogin = inputs.onLogin;
            onLogout = inputs.onLogout;
            widget = new QLabel(QStringLiteral("shell"));
            return ShellHandle { widget, [this](const QString &now) { laterEmails.append(now); } };
        };
    }
};

} // namespace

class TestPremiumApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productionRestoreTimeout();
    void versionFallback_data();
    void versionFallback();
    void visitorStart();
    void readerStart();
    void slowStoreStillStarts();
    void laterChangesGoToTheSameShell();
};

void TestPremiumApp::productionRestoreTimeout()
{
    QCOMPARE(VeliraPremiumApp::standardRestoreTimeout, 3000ms);
    QCOMPARE(VeliraPremiumApp::title(), QStringLiteral("VELIRA \u2014 O livro na palma da sua m\u00e3o"));
}

void TestPremiumApp::versionFallback_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("reported") << "1.2.0"
                              << "40" << QByteArray("1.2.0+40");
    // The fallback replaces version and build as a pair: "1.2.0" with an empty build gives
    // 0.7.1+13, not 1.2.0+13.
    QTest::newRow("nothing reported") << QString() << QString() << QByteArray("0.7.1+13");
    QTest::newRow("no build number") << "1.2.0"
                                     << "" << QByteArray("0.7.1+13");
    // Spaces alone count as no version, and the valid build 40 is dropped with it.
    QTest::newRow("blank version") << "  "
                                   << "40" << QByteArray("0.7.1+13");
}

// Whatever the platform tells, every request carries a full version.
void TestPremiumApp::versionFallback()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QByteArray, header);

    const AppVersion resolved = resolveAppVersion(version, build);
    ServiceFixture service;
    // Built by hand so that the row's resolved version, and not the fixture's own, goes out with
    // the request.
    PremiumApi api(service.http, resolved.version, resolved.buildNumber,
                   ServiceFixture::options(service.server));
    service.server.script("/api/premium-mobile.php", ScriptedReply::json(200, R"({"token":"t"})"));
    QCoro::waitFor(api.login(QStringLiteral("a@b"), QStringLiteral("c")));

    const auto sent = service.server.received();
    // A failed QCOMPARE leaves the function, so first() below is never called on an empty list.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().header("X-VELIRA-App-Version"), header);
    // Searches the raw body text, so it also relies on compact JSON with no space after the colon.
    QVERIFY(sent.first().body.contains("\"app_version\":\"" + header + "\""));
}

void TestPremiumApp::visitorStart()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>();
    ShellProbe probe;
    VeliraPremiumApp root(service.api, 3s, probe.factory(), store);
    QCOMPARE(root.windowTitle(), VeliraPremiumApp::title());
    // Checked before the event loop gets a turn: even with an empty store the restore is still
    // pending when the constructor returns.
    QVERIFY(root.session().restoring());
    QVERIFY(root.splash());
    QCOMPARE(root.pages().base(), root.splash());

    root.show();
    QTRY_VERIFY(root.shell());
    QCOMPARE(probe.built, 1);
    QCOMPARE(probe.firstEmail, QString());
    QCOMPARE(root.pages().base(), root.shell());
    QVERIFY(!root.splash());
    // The e-mail is read even though no token was found, and always after it.
    QCOMPARE(store->log, QStringList({ "read premium_token", "read premium_email" }));
    QCOMPARE(service.server.receivedCount(), 0);
}

void TestPremiumApp::readerStart()
{
    ServiceFixture service;
    service.server.script("GET", "/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    auto store = std::make_shared<MemorySessionStore>(session());
    ShellProbe probe;
    VeliraPremiumApp root(service.api, 20s, probe.factory(), store);
    root.show();

    // Waits as long as the restore limit given above; the default QTRY wait of five seconds could
    // end first on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(root.shell(), 20000);
    QCOMPARE(probe.built, 1);
    QCOMPARE(probe.firstEmail, email);
    // The restored e-mail reaches the shell through its inputs only and is not repeated as a later
    // change.
    QVERIFY(probe.laterEmails.isEmpty());
    QCOMPARE(service.api.token().value_or(QString()), token);
    QCOMPARE(service.server.receivedCount(), 1);
}

// The start-up screen waits at most the restore's limits.
void TestPremiumApp::slowStoreStillStarts()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>(session());
    // The store does hold a session, so the empty e-mail below shows that the restore gave up
    // after its 100 ms, not that there was nothing to find.
    store->setBehaviour(MemorySessionStore::Kind::Read, MemorySessionStore::Behaviour::Hold);
    ShellProbe probe;
    VeliraPremiumApp root(service.api, 100ms, probe.factory(), store);
    root.show();

    QTRY_VERIFY(root.shell());
    QCOMPARE(probe.firstEmail, QString());
    QCOMPARE(service.server.receivedCount(), 0);
}

void TestPremiumApp::laterChangesGoToTheSameShell()
{
    ServiceFixture service;
    service.server.script("POST", "/api/premium-mobile.php", ScriptedReply::json(200, "{}"));
    auto store = std::make_shared<MemorySessionStore>();
    ShellProbe probe;
    VeliraPremiumApp root(service.api, 3s, probe.factory(), store);
    root.show();
    QTRY_VERIFY(root.shell());
    // A QPointer turns null when its widget is destroyed, so a replacement shell fails the last
    // comparison even if it lands at the same address.
    const QPointer<QWidget> shell = root.shell();

    service.api.setToken(token);
    auto login = probe.onLogin(QStringLiteral("  ") + email, token);
    // The login is finished before its writes are, so the e-mail can be compared at once while the
    // store's entries have to be polled.
    QVERIFY(login.isReady());
    QCOMPARE(probe.laterEmails, QStringList({ email }));
    QTRY_COMPARE(store->entries, session());

    auto logout = probe.onLogout();
    QTRY_VERIFY(logout.isReady());
    // Logging out is reported as one more change, to an empty e-mail, through the same callback.
    QCOMPARE(probe.laterEmails, QStringList({ email, QString() }));
    QVERIFY(store->entries.isEmpty());
    QVERIFY(!service.api.token());

    QCOMPARE(probe.built, 1);
    QCOMPARE(root.shell(), shell.data());
}

// These tests create widgets, which need the QApplication that this macro sets up; a guiless main
// would not do.
QTEST_MAIN(TestPremiumApp)
#include "test_premium_app.moc"
