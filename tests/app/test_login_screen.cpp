// The real login screen, typed into and clicked with QTest, against the
// scripted service: field checks, the busy state, failures in red, the eye
// button, the help link, and closing after a successful login.
#include "app/login_screen.h"
#include "screens/common/open_external.h"
#include "service/service_errors.h"
#include "service_fixture.h"
#include "ui/buttons.h"
#include "ui/message_bar.h"
#include "ui/page_stack.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Finishes without suspending, so an adoption callback that returns it adds no wait to the login.
QCoro::Task<> done()
{
    co_return;
}

// What the screen handed to the adoption callback in one successful login.
struct Adopted
{
    QString email;
    QString token;
};

// The fixture's options with only the request timeout changed, so that a test of an unanswered
// request can fail in 300 ms instead of 12 s.
PremiumApiOptions optionsFor(const ServiceFixture &fixture, std::chrono::milliseconds requestTimeout = 12s)
{
    PremiumApiOptions options = ServiceFixture::options(fixture.server);
    options.requestTimeout = requestTimeout;
    return options;
}

// A window holding a page stack with a stand-in shell at its base and the
// login screen pushed above it.
struct LoginHarness
{
    // With `pushed` false the login screen replaces the label as the stack's base, so there is no
    // page beneath to go back to.
    explicit LoginHarness(std::chrono::milliseconds requestTimeout = 12s, bool pushed = true)
        : api(service.http, QStringLiteral("0.7.1"), QStringLiteral("13"),
              optionsFor(service, requestTimeout))
    {
        window.resize(480, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pages = new PageStack(&window);
        layout->addWidget(pages);
        // Kept in no member: the help link test reaches it through MessageBar::of().
        new MessageBar(&window);
        pages->setBase(new QLabel(QStringLiteral("shell")));
        // Records the login instead of saving it. The callback can run after the screen is gone,
        // and it captures the harness, so the harness must outlive any login still under way.
        screen = new PremiumLoginScreen(api, [this](QString email, QString token) {
            adopted.append({ email, token });
            return done();
        });
        if (pushed)
            pages->push(screen);
        else
            pages->setBase(screen);
        window.show();
    }

    // Aborts the program when the child is missing or the screen has already been deleted, so
    // callers can use the result without a null check.
    template<typename T> T *find(const char *name) const
    {
        T *child = screen ? screen->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    QLineEdit *email() const { return find<QLineEdit>("emailField"); }
    QLineEdit *code() const { return find<QLineEdit>("accessCodeField"); }
    QLabel *emailMessage() const { return find<QLabel>("emailMessage"); }
    QLabel *codeMessage() const { return find<QLabel>("accessCodeMessage"); }
    QLabel *errorLine() const { return find<QLabel>("errorLine"); }
    QPushButton *button() const { return find<QPushButton>("submitButton"); }
    QAction *eye() const { return find<QAction>("toggleCodeVisibility"); }

    // Key by key, accented letters included (keyClicks takes ASCII only).
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->clear();
        // A line edit inserts the event's text and not its key code, so Key_unknown serves for
        // letters such as the "ó" in "código".
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void type(const QString &emailText, const QString &codeText) const
    {
        typeInto(email(), emailText);
        typeInto(code(), codeText);
    }
    void clickSubmit() const { QTest::mouseClick(button(), Qt::LeftButton); }

    // Counts logins only; checks that nothing at all was sent use the server's receivedCount()
    // instead.
    QList<ReceivedRequest> logins() const { return service.requestsFor(QStringLiteral("login")); }

    ServiceFixture service;
    // The client under test, apart from service.api so that its timeout can be chosen. It uses the
    // service's http and server, so it has to be declared after `service`.
    PremiumApi api;
    QWidget window;
    PageStack *pages = nullptr;
    // Becomes null when the page is deleted, which lets tests wait for the deletion where a raw
    // pointer would dangle.
    QPointer<PremiumLoginScreen> screen;
    QList<Adopted> adopted;
};

// Call it before the submit it is meant to answer. The path carries no query here, although
// requestsFor() recognises logins by the query's `action` item.
void scriptLogin(ScriptedServer &server, const ScriptedReply &reply)
{
    server.script("POST", "/api/premium-mobile.php", reply);
}

// A body that is not a JSON object gives an empty object, so a bad request shows up as a failed
// comparison with an empty string.
QJsonObject bodyOf(const ReceivedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Tests that touch the screen build their own LoginHarness, so no fields, token or scripted reply
// carry over. Plain checks right after a click cover what the screen does within that click; the
// QTRY_ ones keep the event loop running until the service's answer has come through.
class TestLoginScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensIdle();
    void emptyFormShowsBothMessagesAndSendsNothing();
    void fieldChecks_data();
    void fieldChecks();
    void failedLogin_data();
    void failedLogin();
    void fieldMessageBesideAnEarlierFailure();
    void busyStateIgnoresEnter();
    void successClosesThePage();
    void successWithNothingBeneathKeepsThePage();
    void closedDuringLoginStillAdopts();
    void eyeButtonFlipsTheCode();
    void helpLinkOpensTheContactPage();
    void escapeLeadsBackToTheShell();
    void caretStartsInEmailAndTabFollowsTheForm();
};

void TestLoginScreen::initTestCase()
{
    // failedLogin() compares the error line's colour and weight, which come from the theme's style
    // sheet.
    Theme().apply(*qApp);
}

void TestLoginScreen::opensIdle()
{
    LoginHarness h;
    QCOMPARE(h.button()->text(), QStringLiteral("Entrar e ler"));
    QVERIFY(h.button()->isEnabled());
    QVERIFY(!isButtonBusy(h.button()));
    // isHidden() asks about the label's own state, whereas !isVisible() would also hold if only
    // the window were not shown.
    QVERIFY(h.errorLine()->isHidden());
    QVERIFY(h.emailMessage()->isHidden());
    QVERIFY(h.codeMessage()->isHidden());
    QCOMPARE(h.code()->echoMode(), QLineEdit::Password);
    QVERIFY(h.email()->text().isEmpty());
    QVERIFY(h.code()->text().isEmpty());
}

void TestLoginScreen::emptyFormShowsBothMessagesAndSendsNothing()
{
    LoginHarness h;
    // The field checks run within the click, so their result can be read without turning the event
    // loop. Both fields are checked even though the first one already fails.
    h.clickSubmit();

    QVERIFY(h.emailMessage()->isVisible());
    QCOMPARE(h.emailMessage()->text(), QStringLiteral("Informe um e-mail válido."));
    QVERIFY(h.codeMessage()->isVisible());
    QCOMPARE(h.codeMessage()->text(), QStringLiteral("Informe seu código de acesso."));
    QVERIFY(h.errorLine()->isHidden());
    QCOMPARE(h.button()->text(), QStringLiteral("Entrar e ler"));
    QVERIFY(h.button()->isEnabled());
    QCOMPARE(h.service.server.receivedCount(), 0);

    // Typing alone never re-runs the checks.
    QTest::keyClicks(h.email(), QStringLiteral("a@b"));
    // "a@b" has the at sign the check asks for, yet the message stands because nothing was
    // submitted.
    QVERIFY(h.emailMessage()->isVisible());
}

void TestLoginScreen::fieldChecks_data()
{
    // The two sent columns matter only in rows where both checks pass; the other rows expect no
    // request and leave them empty.
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("emailFails");
    QTest::addColumn<bool>("codeFails");
    QTest::addColumn<QString>("sentEmail");
    QTest::addColumn<QString>("sentCode");

    QTest::newRow("e-mail of spaces") << "     "
                                      << "segredo" << true << false << QString() << QString();
    QTest::newRow("no at sign") << "leitora.velira.com.br"
                                << "segredo" << true << false << QString() << QString();
    QTest::newRow("code of spaces") << "leitora@velira.com.br"
                                    << "    " << false << true << QString() << QString();
    // Pins how little is asked: an at sign with no name or domain, and a code of one character.
    QTest::newRow("bare at sign passes") << "@"
                                         << "x" << false << false << "@"
                                         << "x";
    // Only the ends are trimmed: the space inside "meu código" has to reach the service.
    QTest::newRow("spaces around both are not sent")
        << "  leitora@velira.com.br  "
        << "  meu código  " << false << false << "leitora@velira.com.br"
        << "meu código";
}

void TestLoginScreen::fieldChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, code);
    QFETCH(bool, emailFails);
    QFETCH(bool, codeFails);
    QFETCH(QString, sentEmail);
    QFETCH(QString, sentCode);

    LoginHarness h;
    // A refusal keeps the page open, so the fields can still be read afterwards, and its error
    // line gives the passing rows something to wait for.
    scriptLogin(h.service.server, ScriptedReply::json(401, R"({"message":"Acesso negado."})"));
    h.type(email, code);
    QTest::keyClick(h.code(), Qt::Key_Return); // Enter in the password field submits

    QCOMPARE(h.emailMessage()->isVisible(), emailFails);
    QCOMPARE(h.codeMessage()->isVisible(), codeFails);
    if (emailFails || codeFails) {
        QCOMPARE(h.service.server.receivedCount(), 0);
        QVERIFY(h.button()->isEnabled());
        return;
    }
    // Once the refusal is shown the server has surely recorded the request, so it can be inspected
    // without another wait.
    QTRY_VERIFY(h.errorLine()->isVisible());
    const auto sent = h.logins();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyOf(sent.first()).value("email").toString(), sentEmail);
    QCOMPARE(bodyOf(sent.first()).value("access_code").toString(), sentCode);
    // What was typed stays in the fields.
    QCOMPARE(h.email()->text(), email);
    QCOMPARE(h.code()->text(), code);
}

// `status` and `body` are ignored when `never` is true. The other rows show either the service's
// own message or a text chosen by what is wrong with the answer.
void TestLoginScreen::failedLogin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("never");
    QTest::addColumn<QString>("shown");

    QTest::newRow("wrong password") << 401 << QByteArray(R"({"message":"E-mail ou código inválido."})")
                                    << false << QStringLiteral("E-mail ou código inválido.");
    // A 200 status is not enough: without a token, or with an empty one as in the next row, the
    // login counts as failed.
    QTest::newRow("no token") << 200 << QByteArray(R"({"ok":true})") << false
                              << QStringLiteral("A sessão não foi criada.");
    QTest::newRow("empty token") << 200 << QByteArray(R"({"token":""})") << false
                                 << QStringLiteral("A sessão não foi criada.");
    QTest::newRow("server error, empty body")
        << 500 << QByteArray() << false << QStringLiteral("Não foi possível concluir a operação.");
    // An answer that cannot be parsed is reported as the service being unavailable, even with
    // status 200.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>erro</html>") << false
                              << QStringLiteral(
                                     "O serviço de acesso VELIRA está temporariamente indisponível. "
                                     "Tente novamente em alguns minutos.");
    // Neither the tags nor the entity may be interpreted: "&lt;3" must not turn into "<3".
    QTest::newRow("markup in the message stays text")
        << 401 << QByteArray(R"({"message":"Senha <b>errada</b> &lt;3"})") << false
        << QStringLiteral("Senha <b>errada</b> &lt;3");
    // The expected text is taken from the error class, so this row follows a change of its
    // wording.
    QTest::newRow("no answer in time") << 0 << QByteArray() << true << TimeoutError().text();
}

void TestLoginScreen::failedLogin()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, never);
    QFETCH(QString, shown);

    // QTRY_VERIFY gives up after five seconds by default, so the unanswered row needs a timeout
    // well below that. The other rows keep 12 s, so that a slow machine does not turn their answer
    // into a timeout.
    LoginHarness h(never ? 300ms : 12s);
    scriptLogin(h.service.server, never ? ScriptedReply::neverAnswer() : ScriptedReply::json(status, body));
    h.type(QStringLiteral("leitora@velira.com.br"), QStringLiteral("errado"));
    h.clickSubmit();

    QTRY_VERIFY(h.errorLine()->isVisible());
    QCOMPARE(h.errorLine()->text(), shown);
    QCOMPARE(h.errorLine()->textFormat(), Qt::PlainText);
    // A style sheet colour shows in the palette of the polished widget. rgba() has the same
    // 0xAARRGGBB form as the role, so the comparison is with 0xFFB3261E.
    QCOMPARE(h.errorLine()->palette().color(h.errorLine()->foregroundRole()).rgba(), Theme::errorRed);
    QVERIFY(h.errorLine()->font().bold());
    QCOMPARE(h.button()->text(), QStringLiteral("Entrar e ler"));
    QVERIFY(h.button()->isEnabled());
    QVERIFY(!isButtonBusy(h.button()));
    // A failure must leave nothing half done: no adoption, no token in the client, and the page
    // still open with the typed text for another try.
    QVERIFY(h.adopted.isEmpty());
    QVERIFY(!h.api.token());
    QVERIFY(h.pages->contains(h.screen));
    QCOMPARE(h.email()->text(), QStringLiteral("leitora@velira.com.br"));
    QCOMPARE(h.code()->text(), QStringLiteral("errado"));
}

void TestLoginScreen::fieldMessageBesideAnEarlierFailure()
{
    LoginHarness h;
    scriptLogin(h.service.server, ScriptedReply::json(401, R"({"message":"Código expirado."})"));
    h.type(QStringLiteral("leitora@velira.com.br"), QStringLiteral("velho"));
    h.clickSubmit();
    QTRY_VERIFY(h.errorLine()->isVisible());

    // Emptying just the e-mail stops the next submit at the field check. No login starts, so the
    // service's earlier message stays, and the count below remains at one.
    h.email()->clear();
    h.clickSubmit();
    QVERIFY(h.emailMessage()->isVisible());
    QVERIFY(h.codeMessage()->isHidden());
    QVERIFY(h.errorLine()->isVisible());
    QCOMPARE(h.errorLine()->text(), QStringLiteral("Código expirado."));
    QCOMPARE(h.logins().size(), 1);
}

void TestLoginScreen::busyStateIgnoresEnter()
{
    LoginHarness h;
    // A first failure, so the busy state is seen hiding the red line.
    scriptLogin(h.service.server, ScriptedReply::json(401, R"({"message":"Tente de novo."})"));
    h.type(QStringLiteral("leitora@velira.com.br"), QStringLiteral("segredo"));
    h.clickSubmit();
    QTRY_VERIFY(h.errorLine()->isVisible());

    // The answer to the next login comes only well after Enter was pressed.
    scriptLogin(h.service.server, ScriptedReply::json(401, R"({"message":"Ainda não."})").withDelay(600));
    // The busy state is entered within the click, so the checks below need no wait. The 600 ms
    // delay keeps the answer away while the keys are pressed.
    h.clickSubmit();
    QCOMPARE(h.button()->text(), QStringLiteral("Entrando..."));
    QVERIFY(!h.button()->isEnabled());
    QVERIFY(isButtonBusy(h.button()));
    QVERIFY(h.errorLine()->isHidden());
    QVERIFY(h.screen->flow().busy());

    // Fields and the eye stay usable; Enter starts nothing while busy.
    QVERIFY(h.code()->isEnabled());
    h.eye()->trigger();
    QCOMPARE(h.code()->echoMode(), QLineEdit::Normal);
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tried.
    QTest::keyClick(h.code(), Qt::Key_Return);
    QTest::keyClick(h.code(), Qt::Key_Enter);

    // Waits for the new words, since the line was shown before with the first failure's text.
    QTRY_COMPARE(h.errorLine()->text(), QStringLiteral("Ainda não."));
    // A second login would have left at once, long before the answer.
    QCOMPARE(h.logins().size(), 2);
    QCOMPARE(h.button()->text(), QStringLiteral("Entrar e ler"));
    QVERIFY(h.button()->isEnabled());
}

void TestLoginScreen::successClosesThePage()
{
    LoginHarness h;
    scriptLogin(h.service.server, ScriptedReply::json(200, R"({"token":"tok-novo"})"));
    // The spaces around the e-mail must be gone from what is adopted as well, not just from the
    // request.
    h.type(QStringLiteral("  leitora@velira.com.br \t"), QStringLiteral("segredo"));
    h.clickSubmit();

    QTRY_VERIFY(!h.pages->contains(h.screen));
    QCOMPARE(h.adopted.size(), 1);
    QCOMPARE(h.adopted.first().email, QStringLiteral("leitora@velira.com.br"));
    QCOMPARE(h.adopted.first().token, QStringLiteral("tok-novo"));
    // token() is optional; value_or() turns a missing token into a failed comparison.
    QCOMPARE(h.api.token().value_or(QString()), QStringLiteral("tok-novo"));
    QCOMPARE(h.pages->top(), h.pages->base());
    // Leaving the stack and being deleted are separate events, so the deletion gets a wait of its
    // own.
    QTRY_VERIFY(h.screen.isNull());
}

void TestLoginScreen::successWithNothingBeneathKeepsThePage()
{
    LoginHarness h(12s, false);
    scriptLogin(h.service.server, ScriptedReply::json(200, R"({"token":"tok-base"})"));
    h.type(QStringLiteral("leitora@velira.com.br"), QStringLiteral("segredo"));
    h.clickSubmit();

    // The page does not close here, so the adoption is the sign that the login has finished.
    QTRY_COMPARE(h.adopted.size(), 1);
    QCOMPARE(h.pages->base(), h.screen.data());
    // Still busy: the page only waits to be replaced.
    QCOMPARE(h.button()->text(), QStringLiteral("Entrando..."));
    QVERIFY(!h.button()->isEnabled());
}

void TestLoginScreen::closedDuringLoginStillAdopts()
{
    LoginHarness h;
    scriptLogin(h.service.server, ScriptedReply::json(200, R"({"token":"tok-tarde"})").withDelay(300));
    h.type(QStringLiteral("leitora@velira.com.br"), QStringLiteral("segredo"));
    h.clickSubmit();
    // Makes sure the login is truly under way before the page is removed. The 300 ms delay leaves
    // time for the removal before the answer comes.
    QVERIFY(h.service.server.waitForRequests(1));
    QVERIFY(h.pages->remove(h.screen));
    QTRY_VERIFY(h.screen.isNull());

    QTRY_COMPARE(h.adopted.size(), 1);
    QCOMPARE(h.adopted.first().token, QStringLiteral("tok-tarde"));
}

void TestLoginScreen::eyeButtonFlipsTheCode()
{
    LoginHarness h;
    QToolButton *eyeButton = nullptr;
    // An action can be attached to several objects, so the cast picks out the tool button that
    // gets clicked.
    for (QObject *object : h.eye()->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object))
            eyeButton = button;
    }
    QVERIFY(eyeButton);
    QVERIFY(eyeButton->isVisible());
    QVERIFY(eyeButton->toolTip().isEmpty());
    // The name says what a click will do, not the present state, so it has to change with each
    // flip.
    QCOMPARE(eyeButton->accessibleName(), QStringLiteral("Mostrar senha"));

    QTest::mouseClick(eyeButton, Qt::LeftButton);
    QCOMPARE(h.code()->echoMode(), QLineEdit::Normal);
    QCOMPARE(eyeButton->accessibleName(), QStringLiteral("Ocultar senha"));
    QTest::mouseClick(eyeButton, Qt::LeftButton);
    QCOMPARE(h.code()->echoMode(), QLineEdit::Password);
}

void TestLoginScreen::helpLinkOpensTheContactPage()
{
    LoginHarness h;
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts, and answers false to bring about
    // the refusal checked below.
    setUrlOpener(&h.window, [&opened](QUrl url) -> QCoro::Task<bool> {
        opened.append(url);
        // The inner lambda is the coroutine. It captures nothing and takes its value as a
        // parameter, which is copied into its frame, so it does not depend on a closure that may
        // be gone. The outer one is a plain function that uses `opened` before it returns.
        return [](bool ok) -> QCoro::Task<bool> { co_return ok; }(false);
    });
    auto *help = h.find<QPushButton>("helpButton");
    QCOMPARE(help->text(), QStringLiteral("Preciso de ajuda com meu acesso"));
    QTest::mouseClick(help, Qt::LeftButton);

    QTRY_COMPARE(opened.size(), 1);
    // Built from the client's own site, because the address is the scripted server's and not a
    // fixed one.
    QCOMPARE(opened.first(), QUrl(h.api.options().site + QStringLiteral("/contato.html")));
    // A refusal of the browser is reported in the window's message bar.
    auto *bar = MessageBar::of(h.screen);
    QVERIFY(bar);
    QTRY_COMPARE(bar->text(), QStringLiteral("Não foi possível abrir este endereço."));
}

void TestLoginScreen::escapeLeadsBackToTheShell()
{
    LoginHarness h;
    h.window.activateWindow();
    // A widget gets the keyboard focus only while its window is active, so setFocus() has to wait
    // for this.
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    h.email()->setFocus();
    QTest::keyClick(h.email(), Qt::Key_Escape);
    QTRY_VERIFY(!h.pages->contains(h.screen));
    QVERIFY(h.adopted.isEmpty());

    // The mouse's back button does the same.
    LoginHarness again;
    QTest::mouseClick(again.screen, Qt::BackButton);
    QTRY_VERIFY(!again.pages->contains(again.screen));

    // With nothing beneath, the page stays.
    LoginHarness alone(12s, false);
    alone.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&alone.window));
    alone.email()->setFocus();
    QTest::keyClick(alone.email(), Qt::Key_Escape);
    // QCOMPARE wants both sides of one type, hence the cast from the guarded pointer.
    QCOMPARE(alone.pages->base(), static_cast<QWidget *>(alone.screen));
}

void TestLoginScreen::caretStartsInEmailAndTabFollowsTheForm()
{
    // Pushed before the window is up, and onto a window already up (as the
    // shell opens it): the caret is in "E-mail" both times.
    LoginHarness h;
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h.email()));
    // From here email() looks in the second screen, so the next check cannot pass on the first
    // page's field. The first page stays in the stack beneath it.
    h.screen = new PremiumLoginScreen(h.api, [](QString, QString) { return done(); });
    h.pages->push(h.screen);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h.email()));
    QVERIFY(h.email()->hasFocus());

    QStringList names;
    // Five controls plus one more stop, which shows that Tab wraps round to the e-mail field.
    for (int stop = 0; stop < 6; ++stop) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Comparing accessible names checks the order and, at the same time, what a screen reader
        // is told at each stop.
        names << QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    const QStringList expected = { QStringLiteral("E-mail"),
                                   QStringLiteral("Senha ou código de acesso"),
                                   QStringLiteral("Mostrar senha"),
                                   QStringLiteral("Entrar e ler"),
                                   QStringLiteral("Preciso de ajuda com meu acesso"),
                                   QStringLiteral("E-mail") };
    QCOMPARE(names, expected);
}

// Supplies main() with the QApplication that the widgets, and qApp in initTestCase(), depend on.
QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
