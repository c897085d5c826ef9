// A blind reader's journey as a screen reader hears it through the
// accessibility bridge: every control reached is spoken from an active
// window, messages and changes of place are notifications, and a secret
// never reaches it.
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "memory_session_store.h"
#include "screen_reader_ear.h"
#include "service_fixture.h"
#include "shell/premium_shell.h"
#include "shell/shell_top_bar.h"
#include "ui/navigation_bar.h"
#include "ui/page_stack.h"
#include "ui/secret_field_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace velira {

namespace {

const QString readerEmail = QStringLiteral("ana@velira.com.br");

struct RootWindow
{
    // Declared first so that it is destroyed last: members go in reverse order, so the root, built
    // on service.api, is gone before the service is.
    ServiceFixture service;
    std::shared_ptr<MemorySessionStore> store;
    std::unique_ptr<VeliraPremiumApp> root;

    // The replies and the stored session have to be in place before the root is made, since it may
    // ask for both as soon as it exists.
    explicit RootWindow(bool reader)
    {
        // A library of a dozen books: pages as full as a reader's.
        QStringList books { QStringLiteral(R"({"id":"1","title":"Obra","available":true})") };
        // Adds numbers 2 to 12 to the first book, twelve in all. One arg(i) fills both %1 marks,
        // so i = 2 gives id "2" and title "Obra 2".
        for (int i = 2; i <= 12; ++i)
            books << QStringLiteral(R"({"id":"%1","title":"Obra %1","available":true})").arg(i);
        // One body answers every GET on this path, whichever action it names, so it carries both
        // the books and an empty list of orders.
        service.server.script(
            "GET", "/api/premium-mobile.php",
            ScriptedReply::json(
                200, QStringLiteral(R"({"books":[%1],"orders":[]})").arg(books.join(u',')).toUtf8()));
        // The order counts: the first POST, the login in these tests, receives the token, and the
        // next one an empty object.
        service.server.scriptSequence(
            "POST", "/api/premium-mobile.php",
            { ScriptedReply::json(200, R"({"token":"tok-ouvido"})"), ScriptedReply::json(200, "{}") });
        // Left empty for a visitor; with a token and an e-mail the root starts with the reader
        // already logged in.
        QMap<QString, QString> stored;
        if (reader)
            stored = { { PremiumSessionStore::tokenKey, QStringLiteral("tok") },
                       { PremiumSessionStore::emailKey, readerEmail } };
        store = std::make_shared<MemorySessionStore>(stored);
        root = std::make_unique<VeliraPremiumApp>(service.api, 3s, makePremiumShell, store);
        root->resize(1000, 760);
        root->show();
    }

    // Brings the root to the state the tests start from: window active, shell made, first refresh
    // over. Each wait may time out, and the result is then null. The QVERIFY macro returns without
    // a value, so it cannot stand in a function that returns a pointer; the callers check the
    // result instead.
    PremiumShell *activeShell()
    {
        QApplication::setActiveWindow(root.get());
        if (!QTest::qWaitForWindowActive(root.get()))
            return nullptr;
        if (!QTest::qWaitFor([this] { return root->shell() != nullptr; }))
            return nullptr;
        // The cast gives null for a shell of another class; the refresh wait is then skipped and
        // null goes back to the caller.
        auto *shell = qobject_cast<PremiumShell *>(root->shell());
        if (shell && !QTest::qWaitFor([shell] { return !shell->state().isRefreshing(); }))
            return nullptr;
        return shell;
    }
};

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Without a focused widget the key goes to the active window, so a walk by Tab can begin
    // before anything has the focus.
    QTest::keyClick(focused() ? focused() : QApplication::activeWindow(), Qt::Key(key), modifiers);
}

// Tab until `target` has the focus, or a whole round went by.
bool tabTo(QWidget *target, int presses = 120)
{
    // The focus is tested before each press: a target that already has it costs no key, and one
    // that Tab never reaches ends the loop after `presses` keys.
    for (int i = 0; i < presses && focused() != target; ++i)
        press(Qt::Key_Tab);
    return focused() == target;
}

// Puts all that was heard about one focus on a single line for a failure message, such as "Ler
// [role 43, window role 9 active, 2 frames above: ...]". The words for active and inactive bring
// their own leading space, hence %3%4 without one.
QString describe(const HeardFocus &focus)
{
    return QStringLiteral("%1 [role %2, window role %3%4, %5 frames above: %6]")
        .arg(focus.name)
        .arg(int(focus.role))
        .arg(int(focus.windowRole))
        .arg(focus.windowActive ? QStringLiteral(" active") : QStringLiteral(" inactive"))
        .arg(focus.framesAbove)
        .arg(focus.path.join(QStringLiteral(" < ")));
}

} // namespace

// Each test builds its own RootWindow, brings the screen to its starting point and only then
// creates a ScreenReaderEar, so what the set-up causes is not counted. Qt Test runs a slot once
// for each row of the slot with the same name and "_data".
class TestScreenReaderJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFocusIsSpoken_data();
    void everyFocusIsSpoken();
    void placesAndMessagesAreNotifications_data();
    void placesAndMessagesAreNotifications();
    void secretNeverReachesTheScreenReader();
};

// The place from which the walk by Tab sets out. Home needs no step of its own, as the shell
// starts there.
enum class Screen { Home, Library, Login };

void TestScreenReaderJourney::everyFocusIsSpoken_data()
{
    QTest::addColumn<bool>("reader");
    QTest::addColumn<Screen>("screen");
    // Names that must be spoken on the way, in this order.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("the top bar and the navigation bar") << false << Screen::Home
                                                        << QStringList { QStringLiteral("Assistente VELIRA"),
                                                                         QStringLiteral("Atualizar"),
                                                                         QStringLiteral("Início"),
                                                                         QStringLiteral("Ler"),
                                                                         QStringLiteral("Loja"),
                                                                         QStringLiteral("Clube"),
                                                                         QStringLiteral("Perfil") };
    // Needs a reader: a visitor's library is empty and would have no card to reach.
    QTest::newRow("a library card") << true << Screen::Library
                                    << QStringList { QStringLiteral("Adicionar aos favoritos"),
                                                     QStringLiteral("Ler agora") };
    QTest::newRow("the login screen")
        << false << Screen::Login
        << QStringList { QStringLiteral("E-mail"), QStringLiteral("Senha ou código de acesso"),
                         QStringLiteral("Mostrar senha"), QStringLiteral("Entrar e ler") };
}

// Walks through one screen by Tab alone and checks two things: that no focus on the way was
// silent, and that the expected names came in their order.
void TestScreenReaderJourney::everyFocusIsSpoken()
{
    QFETCH(bool, reader);
    QFETCH(Screen, screen);
    QFETCH(QStringList, names);
    RootWindow started(reader);
    PremiumShell *shell = started.activeShell();
    QVERIFY(shell);
    if (screen == Screen::Library)
        shell->state().selectDestination(ShellState::Read);
    if (screen == Screen::Login) {
        // The result is not awaited, as it finishes only when the login screen closes; the page
        // stack tells when the screen is there.
        shell->state().openLogin();
        QTRY_COMPARE(started.root->pages().depth(), 1);
    }
    // Choosing Read as a reader starts another refresh, which must be over before the listening
    // starts.
    QTRY_VERIFY(!shell->state().isRefreshing());
    // Tab needs a place to start from, so the root takes the focus if no widget has it.
    if (!focused())
        started.root->setFocus();

    // Created after the set-up, so that ear.focuses holds only what the Tab presses below cause.
    ScreenReaderEar ear;
    // All expected names have to come within these forty presses, and any other control they reach
    // is judged as well.
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Tab);

    // Collects every bad focus before failing, so that one run shows them all instead of the
    // first.
    QStringList silent;
    for (const HeardFocus &focus : std::as_const(ear.focuses)) {
        // One missing point is enough to fail: not spoken, a top that is not a window, or no name
        // to say.
        if (!focus.spoken() || focus.windowRole != QAccessible::Window || focus.name.isEmpty())
            silent << describe(focus);
    }
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u'\n')));
    // Every expected name is heard, in order, on the way.
    const QStringList heard = ear.focusNames();
    // Each search starts where the last name was found, so other controls may lie between but the
    // order must hold. With "Atualizar" at 1 and "Início" at 4, "Ler" is sought from 4 on. A
    // result of -1 fails at once and is never used as a start.
    qsizetype from = 0;
    for (const QString &name : std::as_const(names)) {
        from = heard.indexOf(name, from);
        QVERIFY2(from >= 0, qPrintable(name + QStringLiteral(" not heard in: ") + heard.join(u'|')));
    }
}

// Actions a row can chain. Both refresh steps press F5; the second one has a name only to tell the
// rows' reading.
enum class Step { SwitchDestination, Refresh, RefreshAgain, OpenLogin, EmptyLogin, Login };

void TestScreenReaderJourney::placesAndMessagesAreNotifications_data()
{
    // `steps` and `heard` run in parallel, one text for each step, because the test reads both
    // with the same index. `messages` repeats those texts that must come as notifications.
    QTest::addColumn<bool>("reader");
    QTest::addColumn<QList<Step>>("steps");
    // What each step is heard to say, once.
    QTest::addColumn<QStringList>("heard");
    // Of those, the messages: notifications, whatever the focus says.
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Ctrl+2, Ctrl+4 and Ctrl+1 as a reader")
        << true << QList<Step> { Step::SwitchDestination, Step::SwitchDestination, Step::SwitchDestination }
        << QStringList { QStringLiteral("Minha biblioteca"), QStringLiteral("Clube"),
                         QStringLiteral("Início") }
        << QStringList { QStringLiteral("Minha biblioteca"), QStringLiteral("Clube"),
                         QStringLiteral("Início") };
    // The same sentence is expected twice, so a repeated message must be announced again and not
    // be dropped as already said.
    QTest::newRow("F5 twice as a reader")
        << true << QList<Step> { Step::Refresh, Step::RefreshAgain }
        << QStringList { QStringLiteral("Sua Biblioteca VELIRA já está atualizada."),
                         QStringLiteral("Sua Biblioteca VELIRA já está atualizada.") }
        << QStringList { QStringLiteral("Sua Biblioteca VELIRA já está atualizada."),
                         QStringLiteral("Sua Biblioteca VELIRA já está atualizada.") };
    // Opening the screen and coming back to "Início" are in `heard` but not in `messages`: a focus
    // change may tell them as well as a notification.
    QTest::newRow("the login's field messages, twice, then its success")
        << false << QList<Step> { Step::OpenLogin, Step::EmptyLogin, Step::EmptyLogin, Step::Login }
        << QStringList { QStringLiteral("Acesse sua biblioteca"),
                         QStringLiteral("Informe um e-mail válido. Informe seu código de acesso."),
                         QStringLiteral("Informe um e-mail válido. Informe seu código de acesso."),
                         QStringLiteral("Início") }
        << QStringList { QStringLiteral("Informe um e-mail válido. Informe seu código de acesso."),
                         QStringLiteral("Informe um e-mail válido. Informe seu código de acesso.") };
}

// Plays the row's steps one by one and, after each, looks only at what the ear gained since the
// step began. The total number of notifications is compared at the end, over the whole journey.
void TestScreenReaderJourney::placesAndMessagesAreNotifications()
{
    QFETCH(bool, reader);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, messages);
    RootWindow started(reader);
    PremiumShell *shell = started.activeShell();
    QVERIFY(shell);
    shell->setFocus();
    PageStack &pages = started.root->pages();

    ScreenReaderEar ear;
    // Used up from the front, one for each SwitchDestination step: Key_1 + 1 is Ctrl+2, then come
    // Ctrl+4 and Ctrl+1. A row with more than three such steps needs more entries here.
    QList<int> destinations { 1, 3, 0 };
    for (qsizetype at = 0; at < steps.size(); ++at) {
        const Step step = steps.at(at);
        // Marks where this step's speech begins. Without it the second F5 would be satisfied by
        // the sentence the first one left in the list.
        const qsizetype before = ear.said.size();
        const int showingBefore = ear.showingChanges;
        switch (step) {
        case Step::SwitchDestination:
            QTest::keyClick(started.root.get(), Qt::Key(Qt::Key_1 + destinations.takeFirst()),
                            Qt::ControlModifier);
            break;
        case Step::Refresh:
        case Step::RefreshAgain:
            QTest::keyClick(started.root.get(), Qt::Key_F5);
            // A refresh asked for during another does nothing, so the next F5 must not be pressed
            // before this one is over.
            QTRY_VERIFY(!shell->state().isRefreshing());
            break;
        case Step::OpenLogin:
            shell->state().openLogin();
            QTRY_COMPARE(pages.depth(), 1);
            break;
        case Step::EmptyLogin: {
            auto *code = pages.top()->findChild<QLineEdit *>(QStringLiteral("accessCodeField"));
            QVERIFY(code);
            // Return in the empty code field submits the form, and the complaints about both
            // fields are expected as one text.
            code->setFocus();
            QTest::keyClick(code, Qt::Key_Return);
            break;
        }
        case Step::Login: {
            auto *email = pages.top()->findChild<QLineEdit *>(QStringLiteral("emailField"));
            auto *code = pages.top()->findChild<QLineEdit *>(QStringLiteral("accessCodeField"));
            QVERIFY(email && code);
            QTest::keyClicks(email, readerEmail);
            QTest::keyClicks(code, QStringLiteral("segredo"));
            code->setFocus();
            QTest::keyClick(code, Qt::Key_Return);
            // Depth 0 means that the login screen has closed and the shell is in front again.
            QTRY_COMPARE(pages.depth(), 0);
            break;
        }
        }
        const QString expected = heard.at(at);
        // Speech may come after the step has returned, so this waits for it. Whole entries are
        // compared: a longer sentence that contains the text does not count.
        QTRY_VERIFY2(ear.said.mid(before).contains(expected), qPrintable(ear.said.join(u'|')));
        // A screen reader with more than a hundred events waiting drops
        // notifications (Orca calls it a deluge): what a step shows and
        // hides is told by the top of each part (a few), not widget by
        // widget (here 37 to 138 of them).
        QVERIFY2(ear.showingChanges - showingBefore < 20,
                 qPrintable(QString::number(ear.showingChanges - showingBefore)));
        // The wait above is content with one or more; here a text told both by the focus and by a
        // notification would count 2 and fail.
        QVERIFY2(ear.said.mid(before).count(expected) == 1, qPrintable(ear.said.join(u'|')));
    }
    // Every message is a notification, each time it is given.
    for (const QString &message : std::as_const(messages))
        QCOMPARE(ear.notifications.count(message), messages.count(message));
}

// Types into the code field first hidden, then shown, and compares what the ear received with what
// the field really holds. The field is then asked directly, as a screen reader may do at any time.
void TestScreenReaderJourney::secretNeverReachesTheScreenReader()
{
    RootWindow started(false);
    PremiumShell *shell = started.activeShell();
    QVERIFY(shell);
    shell->state().openLogin();
    QTRY_COMPARE(started.root->pages().depth(), 1);
    QWidget *screen = started.root->pages().top();
    auto *code = screen->findChild<QLineEdit *>(QStringLiteral("accessCodeField"));
    auto *eye = screen->findChild<QToolButton *>(QStringLiteral("toggleCodeVisibilityButton"));
    QVERIFY(code && eye);

    ScreenReaderEar ear;
    // Reached by Tab and not by setFocus, so that the ear hears the focus event examined at the
    // end.
    QVERIFY(tabTo(code));
    QTest::keyClicks(code, QStringLiteral("cod"));
    // Shown on screen, the code is still a secret to the screen reader.
    eye->click();
    // In this mode the line edit displays its plain text, so the hiding can no longer come from
    // the echo mode.
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("igo"));
    QTest::keyClick(code, Qt::Key_Backspace);
    // "cod" and "igo" make "codigo"; Backspace takes the last letter and leaves five.
    QCOMPARE(code->text(), QStringLiteral("codig"));
    // Keys typed on the eye, each said as typed on a button, stay out of it.
    eye->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), eye);
    QTest::keyClicks(focused(), QStringLiteral("xy"));
    QCOMPARE(code->text(), QStringLiteral("codig"));

    const QString bullet(SecretFieldAccessible::bullet);
    // Six letters typed into the field, six single bullets expected: the Backspace and the two
    // keys on the eye add none.
    QVERIFY2(ear.passwordText == QStringList(6, bullet), qPrintable(ear.passwordText.join(u'|')));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(code);
    // The password state must hold although the echo mode is now Normal.
    QVERIFY(field && field->state().passwordEdit);
    // Five bullets for "codig": the length is told, the letters are not.
    QCOMPARE(field->text(QAccessible::Value), bullet.repeated(5));
    QVERIFY(field->textInterface());
    // An end of -1 means up to the end of the text. This is a second way to read the content, so
    // it must hide it too.
    QCOMPARE(field->textInterface()->text(0, -1), bullet.repeated(5));
    // The cursor stands after the fifth letter, so positions still agree with the bullets.
    QCOMPARE(field->textInterface()->cursorPosition(), 5);
    // Reached by Tab, it is spoken by its name, as a password field.
    const auto onField = std::find_if(ear.focuses.cbegin(), ear.focuses.cend(), [](const HeardFocus &focus) {
        return focus.name == QStringLiteral("Senha ou código de acesso");
    });
    // Without this check a field that was never heard would make the next lines read past the end
    // of the list.
    QVERIFY(onField != ear.focuses.cend());
    QVERIFY(onField->spoken());
    QCOMPARE(onField->role, QAccessible::EditableText);
}

} // namespace velira

// Makes the QApplication the widgets need, then runs the slots. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(velira::TestScreenReaderJourney)
#include "test_screen_reader_journey.moc"
