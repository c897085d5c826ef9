// The shell as the root hosts it: login and logout end to end through the
// real login screen, the secure store replaced by one in memory.
#include "app/login_screen.h"
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "memory_session_store.h"
#include "screens/profile/profile_page.h"
#include "screens/reading/assistant/assistant_conversation.h"
#include "screens/reading/assistant/reader_assistant_screen.h"
#include "service/settings.h"
#include "service_fixture.h"
#include "shell/premium_shell.h"
#include "shell/shell_top_bar.h"
#include "ui/navigation_bar.h"
#include "ui/page_stack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace velira {

// Both tests drive a whole root with mouse and keys, against a scripted service. Each starts from
// an empty store, so as a visitor.
class TestShellInRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visitorLogsInOnProfileAndOut();
    void sparkleOpensTheAssistant_data();
    void sparkleOpensTheAssistant();
};

void TestShellInRoot::sparkleOpensTheAssistant_data()
{
    // The rows differ only in the purchases_enabled flag the service sends, which must arrive
    // unchanged in the conversation.
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<bool>("purchases");
    QTest::newRow("purchases on") << QByteArray(R"({"books":[],"config":{"purchases_enabled":true}})")
                                  << true;
    QTest::newRow("purchases off") << QByteArray(R"({"books":[],"config":{"purchases_enabled":false}})")
                                   << false;
}

// Follows the flag from the catalog answer through the shell's configuration to the assistant
// opened from the top bar, then goes back.
void TestShellInRoot::sparkleOpensTheAssistant()
{
    QFETCH(QByteArray, catalog);
    QFETCH(bool, purchases);
    ServiceFixture service;
    service.server.script("GET", "/api/premium-mobile.php", ScriptedReply::json(200, catalog));
    auto store = std::make_shared<MemorySessionStore>();
    VeliraPremiumApp root(service.api, 3s, makePremiumShell, store);
    root.resize(1000, 760);
    root.show();
    QTRY_VERIFY(root.shell());
    auto *shell = qobject_cast<PremiumShell *>(root.shell());
    QVERIFY(shell);
    // The configuration comes with the catalog. A click before it has arrived would open a
    // conversation that does not yet know the service's flag.
    QTRY_VERIFY(shell->state().configLoaded());

    QTest::mouseClick(shell->topBar()->assistantButton(), Qt::LeftButton);
    QTRY_COMPARE(root.pages().depth(), 1);
    auto *screen = qobject_cast<ReaderAssistantScreen *>(root.pages().top());
    QVERIFY(screen);
    // Nobody is logged in, so the conversation must carry the address meant for visitors.
    QCOMPARE(screen->conversation().email(), visitorEmail());
    QCOMPARE(screen->conversation().purchasesEnabled(), purchases);

    // Back to the shell as it was; a new opening is a new conversation.
    QTest::mouseClick(root.pages().titleBar(screen)->backButton(), Qt::LeftButton);
    QTRY_COMPARE(root.pages().depth(), 0);
    // The same pointer as before: the shell stayed alive under the assistant and was not built
    // anew.
    QCOMPARE(root.shell(), shell);
}

// Goes through one whole session: visitor's profile, login, reader's profile, logout. The
// destination must stay on Profile throughout while the page shown there changes with the session.
void TestShellInRoot::visitorLogsInOnProfileAndOut()
{
    ServiceFixture service;
    service.server.script("GET", "/api/premium-mobile.php",
                          ScriptedReply::json(200, R"({"books":[{"id":"1"}],"orders":[]})"));
    // Replies are used in order: the login takes the token, the logout the empty object.
    service.server.scriptSequence(
        "POST", "/api/premium-mobile.php",
        { ScriptedReply::json(200, R"({"token":"tok-tela"})"), ScriptedReply::json(200, "{}") });
    auto store = std::make_shared<MemorySessionStore>();
    VeliraPremiumApp root(service.api, 3s, makePremiumShell, store);
    root.resize(1000, 760);
    root.show();
    QTRY_VERIFY(root.shell());
    auto *shell = qobject_cast<PremiumShell *>(root.shell());
    QVERIFY(shell);
    // An empty e-mail is how the state says that there is no reader.
    QCOMPARE(shell->state().email(), QString());

    // A visitor on "Perfil" opens the login screen from the visitor profile.
    QTest::mouseClick(shell->navigationBar()->button(ShellState::Profile), Qt::LeftButton);
    QCOMPARE(shell->currentPage()->objectName(), QStringLiteral("guestProfilePage"));
    // Pressed twice in a row: one login screen.
    auto *open = shell->currentPage()->findChild<QPushButton *>(QStringLiteral("guestLoginButton"));
    QTest::mouseClick(open, Qt::LeftButton);
    // click() acts on the button itself, so it counts as a second press even if the login screen
    // already covers it.
    open->click();
    QTRY_COMPARE(root.pages().depth(), 1);
    auto *screen = qobject_cast<PremiumLoginScreen *>(root.pages().top());
    QVERIFY(screen);
    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("emailField")),
                     QStringLiteral("ana@velira.com.br"));
    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("accessCodeField")),
                     QStringLiteral("segredo"));
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("submitButton")), Qt::LeftButton);

    // Logged in: still on "Perfil", now the reader's profile, reloaded.
    QTRY_COMPARE(root.pages().depth(), 0);
    // Compared without waiting: the session must already be set when the login screen closes.
    QCOMPARE(shell->state().email(), QStringLiteral("ana@velira.com.br"));
    QCOMPARE(shell->state().destinationIndex(), int(ShellState::Profile));
    auto *profile = qobject_cast<ProfilePage *>(shell->currentPage());
    QVERIFY(profile);
    QCOMPARE(profile->emailLabel()->text(), QStringLiteral("ana@velira.com.br"));
    // A visitor's load never asks for the library, so exactly one request means one load, made
    // after the login.
    QTRY_COMPARE(service.requestsFor(QStringLiteral("library")).size(), 1);
    QTRY_COMPARE(service.requestsFor(QStringLiteral("orders")).size(), 1);
    // The token from the login reply must go out with the very first request for orders.
    QCOMPARE(service.requestsFor(QStringLiteral("orders")).first().header("Authorization"),
             QByteArray("Bearer tok-tela"));

    // "Sair deste aparelho": back to the visitor's profile, session erased.
    // Pressed twice in a row: one logout.
    profile->ensureWidgetVisible(profile->logoutButton());
    // Scrolled into view first, as a simulated mouse click goes to the button's position in the
    // window.
    QTest::mouseClick(profile->logoutButton(), Qt::LeftButton);
    profile->logoutButton()->click();
    QTRY_VERIFY(shell->state().email().isEmpty());
    // Two presses and still one request: the second must find the logout already under way.
    QTRY_COMPARE(service.requestsFor(QStringLiteral("logout")).size(), 1);
    QCOMPARE(shell->state().destinationIndex(), int(ShellState::Profile));
    QCOMPARE(shell->currentPage()->objectName(), QStringLiteral("guestProfilePage"));
    // Nothing of the session may stay behind, or the next start would find the reader still logged
    // in.
    QVERIFY(store->entries.isEmpty());
}

} // namespace velira

QTEST_MAIN(velira::TestShellInRoot)
#include "test_shell_in_root.moc"
