// The root window: start-up screen while the session is restored, then one
// shell for the rest of the run, which receives every later e-mail change.
#include "app_version.h"
#include "login_screen.h"
#include "memory_session_store.h"
#include "page_stack.h"
#include "service_fixture.h"
#include "shell_placeholder.h"
#include "splash.h"
#include "velira_premium_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

using Entries = QMap<QString, QString>;

namespace {

const QString token = QStringLiteral("tok-raiz");
const QString email = QStringLiteral("leitora@velira.com.br");

Entries session()
{
    return {{PremiumSessionStore::tokenKey, token}, {PremiumSessionStore::emailKey, email}};
}

// A stand-in main window that records what the root hands it.
struct ShellProbe
{
    int built = 0;
    QString firstEmail;
    QStringList laterEmails;
    LoginCallback onLogin;
    LogoutCallback onLogout;
    QPointer<QLabel> widget;

    ShellFactory factory()
    {
        return [this](const ShellInputs &inputs) {
            ++built;
            firstEmail = inputs.email;
            onLogin = inputs.onLogin;
            onLogout = inputs.onLogout;
            widget = new QLabel(QStringLiteral("shell"));
            return ShellHandle{widget, [this](const QString &now) { laterEmails.append(now); }};
        };
    }
};

QPushButton *buttonTitled(QWidget *parent, const QString &text)
{
    for (auto *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestPremiumApp : public QObject
{
    Q_OBJECT

private slots:
    void productionRestoreTimeout();
    void versionFallback_data();
    void versionFallback();
    void visitorStart();
    void readerStart();
    void slowStoreStillStarts();
    void laterChangesGoToTheSameShell();
    void loginAndLogoutThroughThePlaceholder();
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

    QTest::newRow("reported") << "1.2.0" << "40" << QByteArray("1.2.0+40");
    QTest::newRow("nothing reported") << QString() << QString() << QByteArray("0.7.1+13");
    QTest::newRow("no build number") << "1.2.0" << "" << QByteArray("0.7.1+13");
    QTest::newRow("blank version") << "  " << "40" << QByteArray("0.7.1+13");
}

// Whatever the platform tells, every request carries a full version.
void TestPremiumApp::versionFallback()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QByteArray, header);

    const AppVersion resolved = resolveAppVersion(version, build);
    ServiceFixture service;
    PremiumApi api(service.http, resolved.version, resolved.buildNumber, ServiceFixture::options(service.server));
    service.server.script("/api/premium-mobile.php", ScriptedReply::json(200, R"({"token":"t"})"));
    QCoro::waitFor(api.login(QStringLiteral("a@b"), QStringLiteral("c")));

    const auto sent = service.server.received();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().header("X-VELIRA-App-Version"), header);
    QVERIFY(sent.first().body.contains("\"app_version\":\"" + header + "\""));
}

void TestPremiumApp::visitorStart()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>();
    ShellProbe probe;
    VeliraPremiumApp root(service.api, 3s, probe.factory(), store);
    QCOMPARE(root.windowTitle(), VeliraPremiumApp::title());
    QVERIFY(root.session().restoring());
    QVERIFY(root.splash());
    QCOMPARE(root.pages().base(), root.splash());

    root.show();
    QTRY_VERIFY(root.shell());
    QCOMPARE(probe.built, 1);
    QCOMPARE(probe.firstEmail, QString());
    QCOMPARE(root.pages().base(), root.shell());
    QVERIFY(!root.splash());
    QCOMPARE(store->log, QStringList({"read premium_token", "read premium_email"}));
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

    QTRY_VERIFY_WITH_TIMEOUT(root.shell(), 20000);
    QCOMPARE(probe.built, 1);
    QCOMPARE(probe.firstEmail, email);
    QVERIFY(probe.laterEmails.isEmpty());
    QCOMPARE(service.api.token().value_or(QString()), token);
    QCOMPARE(service.server.receivedCount(), 1);
}

// The start-up screen waits at most the restore's limits.
void TestPremiumApp::slowStoreStillStarts()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>(session());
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
    const QPointer<QWidget> shell = root.shell();

    service.api.setToken(token);
    auto login = probe.onLogin(QStringLiteral("  ") + email, token);
    QVERIFY(login.isReady());
    QCOMPARE(probe.laterEmails, QStringList({email}));
    QTRY_COMPARE(store->entries, session());

    auto logout = probe.onLogout();
    QTRY_VERIFY(logout.isReady());
    QCOMPARE(probe.laterEmails, QStringList({email, QString()}));
    QVERIFY(store->entries.isEmpty());
    QVERIFY(!service.api.token());

    QCOMPARE(probe.built, 1);
    QCOMPARE(root.shell(), shell.data());
}

// Until the real main window lands, the stand-in offers login and logout;
// this runs the whole way through the root, the login screen and the store.
void TestPremiumApp::loginAndLogoutThroughThePlaceholder()
{
    ServiceFixture service;
    service.server.scriptSequence("POST", "/api/premium-mobile.php",
                                  {ScriptedReply::json(200, R"({"token":"tok-tela"})"),
                                   ScriptedReply::json(200, "{}")});
    auto store = std::make_shared<MemorySessionStore>();
    VeliraPremiumApp root(service.api, 3s, makeShellPlaceholder, store);
    root.show();
    QTRY_VERIFY(root.shell());
    auto *who = root.shell()->findChild<QLabel *>(QStringLiteral("placeholderSession"));
    QVERIFY(who);
    QCOMPARE(who->text(), QStringLiteral("Visitante"));

    QPushButton *enter = buttonTitled(root.shell(), QStringLiteral("Entrar"));
    QVERIFY(enter);
    QTest::mouseClick(enter, Qt::LeftButton);
    QTRY_COMPARE(root.pages().depth(), 1);
    auto *screen = qobject_cast<PremiumLoginScreen *>(root.pages().top());
    QVERIFY(screen);

    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("emailField")), QStringLiteral(" ana@velira.com.br "));
    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("accessCodeField")), QStringLiteral("segredo"));
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("submitButton")), Qt::LeftButton);

    QTRY_COMPARE(root.pages().depth(), 0);
    QCOMPARE(root.session().sessionEmail(), QStringLiteral("ana@velira.com.br"));
    QCOMPARE(who->text(), QStringLiteral("ana@velira.com.br"));
    QTRY_COMPARE(store->entries.value(PremiumSessionStore::tokenKey), QStringLiteral("tok-tela"));
    QCOMPARE(store->entries.value(PremiumSessionStore::emailKey), QStringLiteral("ana@velira.com.br"));

    QPushButton *leave = buttonTitled(root.shell(), QStringLiteral("Sair"));
    QVERIFY(leave);
    QTest::mouseClick(leave, Qt::LeftButton);
    QTRY_VERIFY(root.session().sessionEmail().isEmpty());
    QVERIFY(store->entries.isEmpty());
    QCOMPARE(who->text(), QStringLiteral("Visitante"));
}

QTEST_MAIN(TestPremiumApp)
#include "test_premium_app.moc"
