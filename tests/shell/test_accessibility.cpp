// Keyboard and screen-reader use of the whole window: every control a
// screen reader reaches has a Portuguese name, and a reader can log in,
// visit every destination and log out with the keyboard alone.
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "memory_session_store.h"
#include "screens/catalog/home_page.h"
#include "service_fixture.h"
#include "shell/premium_shell.h"
#include "shell/shell_top_bar.h"
#include "ui/horizontal_shelf.h"
#include "ui/message_bar.h"
#include "ui/navigation_bar.h"
#include "ui/page_stack.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace velira {

namespace {

const QString readerEmail = QStringLiteral("ana@velira.com.br");

void scriptService(ServiceFixture &service)
{
    service.server.script("GET", "/api/premium-mobile.php",
                          ScriptedReply::json(200, R"({"books":[{"id":"1","title":"Obra"}],"orders":[]})"));
    service.server.scriptSequence(
        "POST", "/api/premium-mobile.php",
        { ScriptedReply::json(200, R"({"token":"tok-teclado"})"), ScriptedReply::json(200, "{}") });
}

QString accessibleNameOf(QWidget *widget)
{
    if (!widget->accessibleName().trimmed().isEmpty())
        return widget->accessibleName();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Every control on screen that Tab can reach and a screen reader would
// announce without a name, as "Class#objectName".
QStringList unnamedControls(QWidget *root)
{
    QStringList found;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *widget : std::as_const(all)) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() || !widget->isEnabled())
            continue;
        if (accessibleNameOf(widget).isEmpty())
            found << QStringLiteral("%1#%2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                 widget->objectName());
    }
    return found;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Presses Tab until `target` has the focus; false when a whole round of
// the window never reaches it.
bool tabTo(QWidget *window, QWidget *target, int presses = 120)
{
    for (int i = 0; i < presses; ++i) {
        if (focused() == target)
            return true;
        QTest::keyClick(focused() ? focused() : window, Qt::Key_Tab);
    }
    return focused() == target;
}

// The names of every notification shown in the accessibility tree under `root`.
QStringList notificationsUnder(QAccessibleInterface *root)
{
    QStringList found;
    if (!root || root->state().invisible)
        return found;
    if (root->role() == QAccessible::Notification)
        found << root->text(QAccessible::Name);
    for (int i = 0; i < root->childCount(); ++i)
        found << notificationsUnder(root->child(i));
    return found;
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(focused());
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

// The application's window against the scripted service, shown at `size`:
// a visitor's, or a reader's whose session was stored before.
struct RootWindow
{
    ServiceFixture service;
    std::shared_ptr<MemorySessionStore> store;
    std::unique_ptr<VeliraPremiumApp> root;

    RootWindow(bool reader, QSize size)
    {
        scriptService(service);
        QMap<QString, QString> stored;
        if (reader)
            stored = { { PremiumSessionStore::tokenKey, QStringLiteral("tok") },
                       { PremiumSessionStore::emailKey, readerEmail } };
        store = std::make_shared<MemorySessionStore>(stored);
        root = std::make_unique<VeliraPremiumApp>(service.api, 3s, makePremiumShell, store);
        root->resize(size);
        root->show();
    }

    // The active window, as a keyboard user's is.
    bool activate()
    {
        QApplication::setActiveWindow(root.get());
        return QTest::qWaitForWindowActive(root.get());
    }

    // The shell once the root has put it up; null when it never does.
    PremiumShell *shell() const
    {
        if (!QTest::qWaitFor([this] { return root->shell() != nullptr; }))
            return nullptr;
        return qobject_cast<PremiumShell *>(root->shell());
    }
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void keyboardOnlyJourney();
    void shortcuts();
    void messagesAreAnnouncedNotifications_data();
    void messagesAreAnnouncedNotifications();
};

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<bool>("reader");
    QTest::newRow("visitor") << false;
    QTest::newRow("reader") << true;
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(bool, reader);
    RootWindow started(reader, { 1280, 800 });
    VeliraPremiumApp &root = *started.root;
    PremiumShell *shell = started.shell();
    QVERIFY(shell);
    QCOMPARE(shell->state().isLoggedIn(), reader);

    // Every destination as it stands, then every screen the shell pushes.
    for (int index = 0; index < ShellState::destinationCount; ++index) {
        shell->state().selectDestination(index);
        QTRY_VERIFY(!shell->state().isRefreshing());
        QVERIFY(shell->page(index)->isVisible());
        const QStringList unnamed = unnamedControls(&root);
        QVERIFY2(
            unnamed.isEmpty(),
            qPrintable(
                QStringLiteral("destination %1: %2").arg(index).arg(unnamed.join(QStringLiteral(", ")))));
    }
    const QList<std::function<void()>> pushes = {
        [&] { shell->state().openLogin(); },
        [&] { shell->topBar()->assistantButton()->click(); },
    };
    for (const auto &push : pushes) {
        push();
        QTRY_COMPARE(root.pages().depth(), 1);
        const QStringList unnamed = unnamedControls(&root);
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(root.pages().top()->objectName(),
                                                         unnamed.join(QStringLiteral(", ")))));
        QVERIFY(root.pages().pop());
    }
}

void TestAccessibility::keyboardOnlyJourney()
{
    RootWindow started(false, { 1000, 760 });
    VeliraPremiumApp &root = *started.root;
    QVERIFY(started.activate());
    PremiumShell *shell = started.shell();
    QVERIFY(shell);
    NavigationBar *navigation = shell->navigationBar();

    // A visitor walks the destinations: Tab to the bar, then the arrows.
    QVERIFY(tabTo(&root, navigation->button(0)));
    for (int index = 0; index < ShellState::destinationCount; ++index) {
        press(Qt::Key_Return);
        QCOMPARE(shell->state().destinationIndex(), index);
        QCOMPARE(navigation->currentIndex(), index);
        QTRY_VERIFY(!shell->state().isRefreshing());
        if (index + 1 < ShellState::destinationCount)
            press(Qt::Key_Right);
    }

    // On "Perfil": open the login screen, leave it with Escape, open it again.
    auto *login = shell->currentPage()->findChild<QPushButton *>(QStringLiteral("guestLoginButton"));
    QVERIFY(login);
    QVERIFY(tabTo(&root, login));
    press(Qt::Key_Enter);
    QCOMPARE(root.pages().depth(), 1);
    press(Qt::Key_Escape);
    QCOMPARE(root.pages().depth(), 0);
    QVERIFY(tabTo(&root, login));
    // The closed screen's opener ends on a later turn of the event loop.
    QTRY_VERIFY((press(Qt::Key_Return), root.pages().depth() == 1));

    QWidget *screen = root.pages().top();
    auto *email = screen->findChild<QLineEdit *>(QStringLiteral("emailField"));
    auto *code = screen->findChild<QLineEdit *>(QStringLiteral("accessCodeField"));
    auto *eye = screen->findChild<QToolButton *>(QStringLiteral("toggleCodeVisibilityButton"));
    QVERIFY(email && code && eye);
    QVERIFY(tabTo(&root, email));
    QTest::keyClicks(email, readerEmail);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), code);
    QTest::keyClicks(code, QStringLiteral("segredo"));
    // The eye comes right after the field and shows the code.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), eye);
    press(Qt::Key_Return);
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focused(), code);
    press(Qt::Key_Return);

    // Logged in, back on "Perfil", the focus somewhere in the shell.
    QTRY_COMPARE(root.pages().depth(), 0);
    QTRY_COMPARE(shell->state().email(), readerEmail);
    QVERIFY(focused() && shell->isAncestorOf(focused()));

    // The reader walks the destinations too, backwards from "Perfil".
    QVERIFY(tabTo(&root, navigation->button(ShellState::Profile)));
    for (int index = ShellState::destinationCount - 1; index >= 0; --index) {
        press(Qt::Key_Return);
        QCOMPARE(shell->state().destinationIndex(), index);
        QTRY_VERIFY(!shell->state().isRefreshing());
        if (index > 0)
            press(Qt::Key_Left);
    }
    press(Qt::Key_Left); // round to "Perfil"
    QCOMPARE(focused(), navigation->button(ShellState::Profile));
    press(Qt::Key_Return);
    QCOMPARE(shell->state().destinationIndex(), int(ShellState::Profile));

    // "Sair deste aparelho", once.
    auto *logout = shell->currentPage()->findChild<QPushButton *>(QStringLiteral("logoutButton"));
    QVERIFY(logout);
    QVERIFY(tabTo(&root, logout));
    press(Qt::Key_Return);
    QTRY_VERIFY(shell->state().email().isEmpty());
    QTRY_COMPARE(started.service.requestsFor(QStringLiteral("logout")).size(), 1);
    QVERIFY(started.store->entries.isEmpty());
}

void TestAccessibility::shortcuts()
{
    RootWindow started(false, { 1000, 760 });
    VeliraPremiumApp &root = *started.root;
    ServiceFixture &service = started.service;
    QVERIFY(started.activate());
    PremiumShell *shell = started.shell();
    QVERIFY(shell);
    QTRY_VERIFY(!shell->state().catalog().isLoading());
    shell->setFocus();

    QCOMPARE(shell->topBar()->refreshButton()->toolTip(), QStringLiteral("Atualizar (F5)"));
    QCOMPARE(shell->topBar()->refreshButton()->accessibleName(), QStringLiteral("Atualizar"));
    QCOMPARE(shell->navigationBar()->button(2)->toolTip(), QStringLiteral("Loja (Ctrl+3)"));

    // Ctrl+1 to Ctrl+5 choose the destinations.
    for (int index : { 2, 4, 0, 3, 1 }) {
        QTest::keyClick(&root, Qt::Key(Qt::Key_1 + index), Qt::ControlModifier);
        QCOMPARE(shell->state().destinationIndex(), index);
    }

    // F5 refreshes as "Atualizar" does: the visitor's confirmation.
    const qsizetype before = service.server.receivedCount();
    QTest::keyClick(&root, Qt::Key_F5);
    QVERIFY(shell->state().isRefreshing());
    QTRY_VERIFY(!shell->state().isRefreshing());
    QCOMPARE(service.server.receivedCount(), before + 1);

    // On a pushed page F5 and Ctrl+n sleep; Alt+Left goes back.
    shell->state().openLogin();
    QTRY_COMPARE(root.pages().depth(), 1);
    QTest::keyClick(root.pages().top(), Qt::Key_F5);
    QTest::keyClick(root.pages().top(), Qt::Key_3, Qt::ControlModifier);
    QVERIFY(!shell->state().isRefreshing());
    QCOMPARE(shell->state().destinationIndex(), 1);
    QTest::keyClick(root.pages().top(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(root.pages().depth(), 0);
    QCOMPARE(service.server.receivedCount(), before + 1);

    // A titled page tells its back keys.
    auto *page = new QWidget;
    TitleBar *bar = root.pages().push(page, QStringLiteral("Página"));
    QCOMPARE(bar->backButton()->toolTip(), QStringLiteral("Voltar (Alt+Seta para a esquerda)"));
    QCOMPARE(bar->backButton()->accessibleName(), QStringLiteral("Voltar"));
    QTest::keyClick(bar->backButton(), Qt::Key_Escape);
    QCOMPARE(root.pages().depth(), 0);
}

enum class MessageCause { Refresh, LockedBook };

void TestAccessibility::messagesAreAnnouncedNotifications_data()
{
    QTest::addColumn<MessageCause>("cause");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<QString>("message");
    QTest::newRow("F5 as a visitor") << MessageCause::Refresh << false
                                     << QStringLiteral("Vitrine VELIRA atualizada.");
    QTest::newRow("F5 as a reader") << MessageCause::Refresh << true
                                    << QStringLiteral("Sua Biblioteca VELIRA já está atualizada.");
    QTest::newRow("a locked book on the home shelf")
        << MessageCause::LockedBook << true << QStringLiteral("Adquira a obra para liberar a leitura.");
}

void TestAccessibility::messagesAreAnnouncedNotifications()
{
    QFETCH(MessageCause, cause);
    QFETCH(bool, reader);
    QFETCH(QString, message);
    RootWindow started(reader, { 1000, 760 });
    VeliraPremiumApp &root = *started.root;
    PremiumShell *shell = started.shell();
    QVERIFY(shell);
    QTRY_VERIFY(!shell->state().isRefreshing());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&root);
    QVERIFY(window);
    QVERIFY(notificationsUnder(window).isEmpty());

    // The window's bar, made now so its announcements can be heard from the first.
    MessageBar *bar = MessageBar::of(shell);
    if (!bar)
        bar = new MessageBar(shell->window());
    QSignalSpy announced(bar, &MessageBar::announced);
    if (cause == MessageCause::Refresh) {
        QTest::keyClick(&root, Qt::Key_F5);
    } else {
        auto *home = shell->findChild<HomePage *>();
        QVERIFY(home);
        QTRY_VERIFY(home->libraryShelf() && home->libraryShelf()->items().size() == 1);
        auto *tile = home->libraryShelf()->findChild<QAbstractButton *>(QStringLiteral("shelfBook"));
        QVERIFY(tile);
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Space);
    }
    QTRY_COMPARE(notificationsUnder(window), QStringList { message });
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().first().toString(), message);

    // The same words again are announced again.
    bar->showMessage(message);
    QCOMPARE(announced.size(), 2);
    bar->dismiss();
    QVERIFY(notificationsUnder(window).isEmpty());
}

} // namespace velira

QTEST_MAIN(velira::TestAccessibility)
#include "test_accessibility.moc"
