// The service client against a real HTTP(S) server on 127.0.0.1.
#include "clock_phase.h"
#include "scripted_server.h"
#include "service/deadline.h"
#include "service/premium_api.h"
#include "service/service_errors.h"
#include "task_runner.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Replies are scripted by path without the query. The action is part of the query, so one script
// on this path answers catalog, library and orders alike.
const QByteArray endpointPath = "/api/premium-mobile.php";

// Points a client at the given local server, whose address is known only once it runs. Tests that
// need other limits change the returned options before they build their client.
PremiumApiOptions optionsFor(const ScriptedServer &server)
{
    PremiumApiOptions options;
    options.site = server.baseUrl().toString();
    // This makes the client accept servers that use the test certificate; trustIsPerClient empties
    // the list again to show that it is what counts.
    options.trustedCertificates = testCertificates().caCertificates();
    options.requestTimeout = 2s;
    options.assistantTimeout = 2s;
    options.flagTimeout = 2s;
    return options;
}

// The text expected when the body is HTML instead of JSON, for status 200 as well as 503.
QString unavailable()
{
    return QStringLiteral("O serviço de acesso VELIRA está temporariamente indisponível. "
                          "Tente novamente em alguns minutos.");
}

// The text expected when a redirect with an HTML body is not followed and becomes the answer
// itself.
QString redirected()
{
    return QStringLiteral(
        "O endereço de acesso VELIRA foi redirecionado. Tente novamente em alguns minutos.");
}

// Keeps the names in the order and spelling in which they arrived, so the tests can check the
// exact header sequence and not just which headers are there.
QList<QByteArray> withoutQtHeaders(const ReceivedRequest &request)
{
    // Qt adds its own transport headers; ours are everything else.
    static const QList<QByteArray> qtOwn
        = { "host", "connection", "accept-encoding", "accept-language", "user-agent", "content-length" };
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        // The list above is in lower case, so the name is lowered for the comparison only; the one
        // that is kept has its original spelling.
        if (!qtOwn.contains(name.toLower()))
            names.append(name);
    }
    return names;
}

} // namespace

// The clients share one network manager, apart from the second client in trustIsPerClient. Each
// test that makes calls builds its own client, and so starts without a token unless it sets one.
class TestPremiumApi : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_http;

private Q_SLOTS:
    void productionSettings()
    {
        // Reads the built-in settings without sending anything. The other tests replace the site
        // and mostly use shorter limits, so this is where the real limits are pinned.
        const PremiumApiOptions built = PremiumApiOptions::built();
        QCOMPARE(built.requestTimeout, 12000ms);
        QCOMPARE(built.assistantTimeout, 18000ms);
        QCOMPARE(built.flagTimeout, 12000ms);
        QVERIFY(built.site.startsWith(QStringLiteral("https://")));
    }

    void catalogHeadersWithoutSession()
    {
        ScriptedServer server;
        server.script("GET", endpointPath, ScriptedReply::json(200, R"({"books":[]})"));
        // The two version arguments are sent joined by a plus sign: "0.7.1" and "13" arrive as
        // "0.7.1+13".
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));

        const auto outcome = runTask(api.catalogPayload());
        // Two separate conditions: done says that the task ended, and a task can also end by
        // failing.
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(server.receivedCount(), 1);
        const ReceivedRequest request = server.received().constFirst();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, QByteArray("/api/premium-mobile.php?action=catalog"));
        // List equality goes by position, so a new, missing or moved header fails here. Without a
        // token there is no Authorization, and without a body no Content-Type.
        QCOMPARE(withoutQtHeaders(request),
                 QList<QByteArray>(
                     { "Accept", "X-VELIRA-App-Version", "X-VELIRA-Platform", "X-VELIRA-Device-Name" }));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("X-VELIRA-App-Version"), QByteArray("0.7.1+13"));
        QCOMPARE(request.header("X-VELIRA-Platform"), QByteArray("windows"));
        QCOMPARE(request.header("X-VELIRA-Device-Name"), QByteArray("Dispositivo VELIRA"));
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(request.body.isEmpty());
    }

    void loginSendsTrimmedFieldsInOrder()
    {
        ScriptedServer server;
        server.script("POST", endpointPath, ScriptedReply::json(200, R"({"token":"tok-1"})"));
        PremiumApi api(m_http, QStringLiteral("2.0"), QStringLiteral("7"), optionsFor(server));

        // Both fields lose their outer blanks, tab included, while the blank inside the code
        // stays: "  a b  " is sent as "a b".
        const auto outcome
            = runTask(api.login(QStringLiteral("  joão@velira.com.br \t"), QStringLiteral("  a b  ")));
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(*outcome.value, QStringLiteral("tok-1"));
        // A login does two things: it returns the token and it stores it in the client for the
        // calls that follow.
        QCOMPARE(api.token(), std::optional<QString>(QStringLiteral("tok-1")));

        const ReceivedRequest request = server.received().constFirst();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/premium-mobile.php?action=login"));
        QCOMPARE(withoutQtHeaders(request),
                 QList<QByteArray>({ "Accept", "Content-Type", "X-VELIRA-App-Version", "X-VELIRA-Platform",
                                     "X-VELIRA-Device-Name" }));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.body,
                 QStringLiteral(R"({"email":"joão@velira.com.br","access_code":"a b",)"
                                R"("device_name":"Dispositivo VELIRA","platform":"windows",)"
                                R"("app_version":"2.0+7"})")
                     .toUtf8());

        // Later requests carry the session.
        server.script("GET", endpointPath, ScriptedReply::json(200, "{}"));
        // The server's list keeps growing: from here on constLast is the profile request, while
        // constFirst would still be the login.
        QVERIFY(runTask(api.profile()).done);
        const ReceivedRequest profile = server.received().constLast();
        QCOMPARE(profile.target, QByteArray("/api/premium-mobile.php?action=profile"));
        // Authorization comes after our other headers, which is why looking at the last name is
        // enough.
        QCOMPARE(withoutQtHeaders(profile).constLast(), QByteArray("Authorization"));
        QCOMPARE(profile.header("Authorization"), QByteArray("Bearer tok-1"));
    }

    void loginToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("token"); // expected on success
        QTest::addColumn<QString>("failure"); // expected message otherwise
        const QString notCreated = QStringLiteral("A sessão não foi criada.");
        QTest::newRow("text token") << 200 << QByteArray(R"({"token":"abc"})") << "abc"
                                    << "";
        // A token given as a JSON number is accepted and kept as its text, here "12345".
        QTest::newRow("number token") << 200 << QByteArray(R"({"token":12345})") << "12345"
                                      << "";
        // An empty, null or missing token and an empty body all count as a session that was not
        // created, although the status is 200.
        QTest::newRow("empty token") << 200 << QByteArray(R"({"token":""})") << "" << notCreated;
        QTest::newRow("null token") << 200 << QByteArray(R"({"token":null})") << "" << notCreated;
        QTest::newRow("no token") << 200 << QByteArray(R"({"ok":true})") << "" << notCreated;
        QTest::newRow("empty body") << 200 << QByteArray() << "" << notCreated;
        // In a raw string the backslashes reach the JSON parser, which turns them into a real line
        // break here and a real tab in the next row. A token goes into a header line, so one with
        // control characters is refused.
        QTest::newRow("header injection")
            << 200 << QByteArray(R"({"token":"a\r\nX-Evil: 1"})") << "" << notCreated;
        QTest::newRow("tab in token") << 200 << QByteArray(R"({"token":"a\tb"})") << "" << notCreated;
        // With an error status the server's own message is shown instead of the general text about
        // the session.
        QTest::newRow("refused") << 401 << QByteArray(R"({"message":"E-mail ou código inválido."})") << ""
                                 << QStringLiteral("E-mail ou código inválido.");
    }
    void loginToken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, token);
        QFETCH(QString, failure);
        ScriptedServer server;
        server.script("POST", endpointPath, ScriptedReply::json(status, body));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // Puts a token in place first, so that a failed login can be seen to leave it alone and a
        // good one to replace it.
        api.setToken(QStringLiteral("earlier"));

        const auto outcome = runTask(api.login(QStringLiteral("a@b"), QStringLiteral("x")));
        QVERIFY(outcome.done);
        // The failure column chooses the branch. Rows that succeed leave it empty, and rows that
        // fail leave the token column empty.
        if (failure.isEmpty()) {
            QVERIFY(!outcome.error);
            QCOMPARE(api.token().value_or(QString()), token);
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(errorText(outcome.error), failure);
            QCOMPARE(api.token().value_or(QString()), QStringLiteral("earlier"));
        }
    }

    void refusedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString fallback = QStringLiteral("Não foi possível concluir a operação.");
        // The general text stands in when the answer holds no message: an empty body, a null
        // message, or JSON that is not an object.
        QTest::newRow("500 empty") << 500 << QByteArray() << fallback;
        // A number is taken as a message and written in its shortest form, so 7 gives "7" and 7.5
        // gives "7.5".
        QTest::newRow("401 number message") << 401 << QByteArray(R"({"message":7})") << "7";
        QTest::newRow("401 decimal message") << 401 << QByteArray(R"({"message":7.5})") << "7.5";
        // An empty string counts as a message and is shown as it is; null counts as having none.
        // The two must not be merged into one check.
        QTest::newRow("403 empty message") << 403 << QByteArray(R"({"message":""})") << "";
        QTest::newRow("404 null message") << 404 << QByteArray(R"({"message":null})") << fallback;
        QTest::newRow("400 array") << 400 << QByteArray("[1]") << fallback;
        // HTML where JSON is due is a refusal even with status 200, and the exception then reports
        // that 200.
        QTest::newRow("200 html") << 200 << QByteArray("<!doctype html><p>manutenção</p>") << unavailable();
        QTest::newRow("503 html") << 503 << QByteArray("<html/>") << unavailable();
        // The body decides between these two rows: HTML gives the redirect text, while a JSON
        // message wins over it.
        QTest::newRow("302 html") << 302 << QByteArray("<html>moved</html>") << redirected();
        QTest::newRow("302 json") << 302 << QByteArray(R"({"message":"x"})") << "x";
    }
    void refusedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ScriptedServer server;
        server.script("GET", endpointPath, ScriptedReply::text(status, body));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));

        // Goes through the general request call instead of catalogPayload, so the refusal is
        // checked before any reading of books could get in the way.
        const auto outcome = runTask(api.request(QStringLiteral("catalog")));
        QVERIFY(outcome.done);
        // The pointer is null when the error is of another type, so it is checked first, and the
        // text of the actual error is printed in that case.
        const auto *refusal = outcome.errorAs<PremiumApiException>();
        QVERIFY2(refusal, qPrintable(errorText(outcome.error)));
        QCOMPARE(refusal->message(), message);
        QCOMPARE(refusal->statusCode(), status);
        // The text shown to the reader must be exactly the exception's message, including when
        // that is empty.
        QCOMPARE(errorText(outcome.error), message);
    }

    void successfulShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        // None of these bodies is an object, yet with status 200 each must come back as an empty
        // one, so callers can look up keys without checking the shape first.
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("blank") << QByteArray("  \n ");
        QTest::newRow("empty") << QByteArray();
    }
    void successfulShapes()
    {
        QFETCH(QByteArray, body);
        ScriptedServer server;
        server.script("GET", endpointPath, ScriptedReply::text(200, body));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome = runTask(api.request(QStringLiteral("profile")));
        QVERIFY(outcome.done && !outcome.error);
        QVERIFY(outcome.value->is_object() && outcome.value->empty());
    }

    void bodyNotUtf8IsADecodingError()
    {
        ScriptedServer server;
        // The two escaped bytes are Latin-1 letters. In UTF-8 the first would open a three-byte
        // sequence, and the second is no continuation byte, so the body cannot be decoded.
        server.script("GET", endpointPath,
                      ScriptedReply::json(200, "{\"books\":[{\"title\":\"Fic\xe7\xe3o\"}]}"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        // The bytes must not be replaced quietly: a damaged title would otherwise pass for a good
        // one.
        QVERIFY(outcome.errorAs<DecodingError>());
        QVERIFY(!errorText(outcome.error).isEmpty());
    }

    void listCalls()
    {
        ScriptedServer server;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));

        // Three entries are sent, but 5 is not an object and is dropped, which leaves two books.
        // The config is read just as leniently: "on" counts as true and the notice loses its outer
        // blanks.
        server.script("GET", endpointPath, ScriptedReply::json(200, R"({"books":[{"id":1},5,{"id":2}],
            "config":{"maintenance":"on","notice_enabled":true,"notice":"  Olá  "}})"));
        const auto catalog = runTask(api.catalogPayload());
        QVERIFY(catalog.done && !catalog.error);
        QCOMPARE(catalog.value->books.size(), 2);
        QVERIFY(catalog.value->config.maintenance);
        QCOMPARE(catalog.value->config.notice, QStringLiteral("Olá"));

        // Scripting the same method and path again changes the answer from here on. This empty one
        // serves the next three calls, and each must take it as an empty list and not as an error.
        server.script("GET", endpointPath, ScriptedReply::text(200, ""));
        const auto empty = runTask(api.catalogPayload());
        QVERIFY(empty.done && !empty.error);
        QVERIFY(empty.value->books.isEmpty());
        QCOMPARE(empty.value->config, ReaderAppConfig());
        const auto library = runTask(api.library());
        QVERIFY(library.done && !library.error && library.value->isEmpty());
        const auto orders = runTask(api.orders());
        QVERIFY(orders.done && !orders.error && orders.value->isEmpty());

        // The amount arrives as text and must come out as a number: "19.90" becomes 19.9.
        server.script("GET", endpointPath,
                      ScriptedReply::json(200, R"({"orders":[{"reference":"A1","amount":"19.90"}]})"));
        const auto someOrders = runTask(api.orders());
        QVERIFY(someOrders.done && !someOrders.error);
        QCOMPARE(someOrders.value->constFirst().amount, 19.9);
        QCOMPARE(server.received().constLast().target, QByteArray("/api/premium-mobile.php?action=orders"));

        // An object where the list should be is an error, unlike a bad entry inside the list,
        // which is skipped. The server did not refuse anything, so it must be a decoding error and
        // not an API exception.
        server.script("GET", endpointPath, ScriptedReply::json(200, R"({"books":{"id":1}})"));
        const auto wrongShape = runTask(api.library());
        QVERIFY(wrongShape.done);
        QVERIFY(wrongShape.errorAs<DecodingError>());
        QVERIFY(!wrongShape.errorAs<PremiumApiException>());
    }

    void readerUri()
    {
        ScriptedServer server;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // Only builds an address and sends nothing; the server is there to supply the base URL.
        QCOMPARE(api.readerUri(QStringLiteral("42")).toString(),
                 server.baseUrl().toString()
                     + QStringLiteral("/api/premium-mobile.php?action=read&book=42&format=pdf"));
        // Compared in encoded form, because toString may show escapes decoded. The & and = inside
        // the book id must be escaped as %26 and %3D, or the id would end at "a b" and the rest
        // would be read as another parameter.
        QCOMPARE(api.readerUri(QStringLiteral("a b&c=d/é")).toEncoded(),
                 server.baseUrl().toEncoded()
                     + "/api/premium-mobile.php?action=read&book=a%20b%26c%3Dd%2F%C3%A9&format=pdf");
    }

    void logoutWithoutSessionSendsNothing()
    {
        ScriptedServer server;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // No token was set, so there is no session to end, and the call must succeed without
        // reaching the server.
        const auto outcome = runTask(api.logout());
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(server.receivedCount(), 0);
    }

    void logoutForgetsTokenEvenOnFailure()
    {
        ScriptedServer server;
        server.script("POST", endpointPath, ScriptedReply::json(500, R"({"message":"falhou"})"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("t1"));

        const auto outcome = runTask(api.logout());
        QVERIFY(outcome.done);
        // The caller still learns of the failure, but the token is gone all the same: a server
        // error must not keep the reader logged in.
        QCOMPARE(errorText(outcome.error), QStringLiteral("falhou"));
        QVERIFY(!api.token());
        const ReceivedRequest request = server.received().constFirst();
        QCOMPARE(request.target, QByteArray("/api/premium-mobile.php?action=logout"));
        QCOMPARE(request.method, QByteArray("POST"));
        // The token is forgotten locally and still has to travel with this request, so it must be
        // read before it is cleared.
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer t1"));
        // A POST without a payload sends an empty object as its body but names no content type for
        // it, unlike login.
        QVERIFY(!request.hasHeader("Content-Type"));
        QCOMPARE(request.body, QByteArray("{}"));
    }

    void lateLogoutKeepsANewerLogin()
    {
        ScriptedServer server;
        // The delay of 300 ms leaves time to set a new token while the logout is still waiting for
        // its answer.
        server.script("POST", endpointPath, ScriptedReply::json(200, "{}").withDelay(300));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("old"));

        bool finished = false;
        // A named closure, because the coroutine reaches api and finished through it after its
        // first suspension.
        auto logout = [&]() -> QCoro::Task<> {
            try {
                co_await api.logout();
            } catch (...) {
            }
            finished = true;
        };
        // The returned task is dropped on purpose: a QCoro coroutine goes on without it, and
        // finished tells when it has ended.
        logout();
        // Waits until the request has arrived, so the old token has certainly been sent before the
        // new one is set.
        QVERIFY(server.waitForRequests(1));
        api.setToken(QStringLiteral("new")); // a login while the logout is under way
        QVERIFY(QTest::qWaitFor([&] { return finished; }, 5000));
        // A logout that ends late may clear only the token it was sent with. Clearing whatever is
        // stored by then would end the newer session.
        QCOMPARE(api.token(), std::optional<QString>(QStringLiteral("new")));
        QCOMPARE(server.received().constFirst().header("Authorization"), QByteArray("Bearer old"));
    }

    void deadlineAbortsAndLateAnswersChangeNothing()
    {
        ScriptedServer server;
        // The login answer comes after 600 ms, well past the limit of 250 ms set below, so the
        // token arrives when the call has already failed.
        server.script("POST", endpointPath, ScriptedReply::json(200, R"({"token":"late"})").withDelay(600));
        server.script("GET", endpointPath, ScriptedReply::json(200, "{}").withDelay(900));
        PremiumApiOptions options = optionsFor(server);
        options.requestTimeout = 250ms;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);

        const auto login = runTask(api.login(QStringLiteral("a@b"), QStringLiteral("x")));
        QVERIFY(login.done);
        QVERIFY(login.errorAs<TimeoutError>());
        QVERIFY(!errorText(login.error).isEmpty());

        // A second call that ends after the first answer would have come:
        // the late token never lands.
        options.requestTimeout = 5s;
        // This client makes the test wait: its answer takes 900 ms and is asked for only after the
        // login gave up, so the 600 ms of the late token are over when it returns.
        PremiumApi patient(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
        QVERIFY(runTask(patient.profile()).done);
        QVERIFY(!api.token());
    }

    void serverThatNeverAnswers()
    {
        ScriptedServer server;
        server.script("GET", endpointPath, ScriptedReply::neverAnswer());
        PremiumApiOptions options = optionsFor(server);
        // With a server that stays silent, only this limit can end the call.
        options.requestTimeout = 200ms;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        QVERIFY(outcome.errorAs<TimeoutError>());
    }

    // Each call waits for its own limit: the other two are far longer, so
    // a call that used one of them would not end within the test's wait.
    void eachCallHasItsOwnLimit_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("limitMs");
        // The three limits differ from each other, and each row shortens just one of them.
        QTest::newRow("request frame") << QStringLiteral("request") << 300;
        QTest::newRow("assistant question") << QStringLiteral("assistant") << 700;
        QTest::newRow("flag") << QStringLiteral("flag") << 500;
    }
    void eachCallHasItsOwnLimit()
    {
        QFETCH(QString, call);
        QFETCH(int, limitMs);
        ScriptedServer server;
        // The catalog is fetched with GET and the other two calls use POST, so these scripts name
        // no method.
        for (const QByteArray &path :
             { endpointPath, QByteArray("/api/author-assistant.php"), QByteArray("/api/contact.php") })
            server.script(path, ScriptedReply::neverAnswer());
        PremiumApiOptions options = optionsFor(server);
        // All three start at two minutes; the one under test is shortened next, so a call that
        // looked at the wrong field would still be running when the test stops waiting.
        options.requestTimeout = options.assistantTimeout = options.flagTimeout = 120s;
        // The conditional below yields the chosen field itself and not a copy, so the assignment
        // changes the options.
        const std::chrono::milliseconds limit(limitMs);
        (call == u"request"         ? options.requestTimeout
             : call == u"assistant" ? options.assistantTimeout
                                    : options.flagTimeout)
            = limit;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);

        QElapsedTimer clock;
        clock.start();
        // The calls return different types. The first two are wrapped in coroutines without a
        // result so that all three fit this one outcome. The unnamed closures live until the end
        // of their statement, and runTask does its waiting inside it.
        TaskOutcome<void> outcome;
        if (call == u"request")
            outcome = runTask([&]() -> QCoro::Task<> { co_await api.catalogPayload(); }());
        else if (call == u"assistant")
            outcome = runTask([&]() -> QCoro::Task<> {
                co_await api.askAssistant(QStringLiteral("a@b"), QStringLiteral("Oi"), QStringLiteral("s1"));
            }());
        else
            outcome = runTask(
                api.reportAssistantReply(QStringLiteral("a@b"), QStringLiteral("q"), QStringLiteral("r")));
        QVERIFY(outcome.done);
        QVERIFY2(outcome.errorAs<TimeoutError>(), qPrintable(errorText(outcome.error)));
        // Never before its time.
        QVERIFY2(clock.elapsed() >= limitMs, qPrintable(QString::number(clock.elapsed())));
        // Exactly one request: running out of time must not lead to a second try.
        QCOMPARE(server.receivedCount(), 1);
    }

    // An answer that comes shortly before the limit is taken, also when the
    // clock stands where a coarse timer would be rounded down. A short limit
    // of 2.5 s started at about 700 ms past a second would be rounded down by
    // 125 ms; the answer comes 100 ms before it. (The production limits are
    // checked with the built options above.)
    void answerJustInsideTheLimit_data()
    {
        // Chooses who holds the limit: the client's own request timeout, or within() wrapped
        // around a call whose own timeout is a distant 60 s.
        QTest::addColumn<bool>("throughWithin");
        QTest::newRow("request frame") << false;
        QTest::newRow("within") << true;
    }
    void answerJustInsideTheLimit()
    {
        QFETCH(bool, throughWithin);
        constexpr auto limit = 2500ms;
        ScriptedServer server; // plain HTTP: no handshake eats into the margin
        // The answer is due at 2500 - 100 = 2400 ms. A timer shortened by 125 ms would fire at
        // 2375 ms, 25 ms too early, and fail the test.
        server.script(
            "GET", endpointPath,
            ScriptedReply::json(200, R"({"books":[{"id":"7"}]})").withDelay(int((limit - 100ms).count())));
        PremiumApiOptions options = optionsFor(server);
        options.requestTimeout = throughWithin ? 60s : limit;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);

        // Stands directly before the call, after all the setup, because the timer has to start in
        // this part of the second. Work placed in between would shift the phase and the rounding
        // would no longer be put to the test.
        QVERIFY(waitForClockPhase(690, 740));
        const auto outcome
            = throughWithin ? runTask(within(api.catalogPayload(), limit)) : runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        QVERIFY2(!outcome.error, qPrintable(errorText(outcome.error)));
        QCOMPARE(outcome.value->books.constFirst().id, QStringLiteral("7"));
    }

    void bodyCutShortIsATransportError()
    {
        ScriptedServer server;
        // The body is complete JSON of 20 bytes, but 4096 are announced. Only the length shows
        // that something is missing, so parsing alone would wrongly report success.
        server.script("GET", endpointPath,
                      ScriptedReply::json(200, R"({"books":[{"id":1}]})").cutShortAt(4096));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        QVERIFY2(outcome.errorAs<TransportError>(), qPrintable(errorText(outcome.error)));
    }

    void connectionRefused()
    {
        // Starts a server just to learn a port number and lets it go at the end of the inner
        // scope, so that nobody should be listening there when the client connects.
        quint16 port = 0;
        {
            ScriptedServer gone;
            port = gone.port();
        }
        // Built by hand, since optionsFor needs a running server; the limits stay at their
        // defaults because the refusal ends the call.
        PremiumApiOptions options;
        options.site = QStringLiteral("http://127.0.0.1:%1").arg(port);
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        QVERIFY(outcome.errorAs<TransportError>());
    }

    void sameOriginRedirectIsFollowed()
    {
        ScriptedServer server;
        // The target is another path on the same server, so scheme, host and port are unchanged
        // and the redirect may be followed.
        server.script("GET", endpointPath,
                      ScriptedReply::redirect(302, server.url("/api/v2.php?action=catalog")));
        server.script("GET", "/api/v2.php", ScriptedReply::json(200, R"({"books":[{"id":"moved"}]})"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("secret"));

        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(outcome.value->books.constFirst().id, QStringLiteral("moved"));
        QCOMPARE(server.receivedCount(), 2);
        // The token goes along to the new path, which is allowed only because the origin is the
        // same; the next test covers the opposite case.
        QCOMPARE(server.received().constLast().header("Authorization"), QByteArray("Bearer secret"));
    }

    void crossOriginRedirectCarriesNothing_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        // GET is tried with the older codes. POST is tried with 307 and 308, which keep the method
        // and body, so following one would send the payload on as well.
        QTest::newRow("GET 302") << QByteArray("GET") << 302;
        QTest::newRow("GET 301") << QByteArray("GET") << 301;
        QTest::newRow("POST 307") << QByteArray("POST") << 307;
        QTest::newRow("POST 308") << QByteArray("POST") << 308;
    }
    void crossOriginRedirectCarriesNothing()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        ScriptedServer server;
        ScriptedServer elsewhere; // another port: another origin
        // A normal JSON answer, so a client that did follow the redirect would see a success and
        // fail the checks below.
        elsewhere.script(endpointPath, ScriptedReply::json(200, R"({"token":"stolen"})"));
        ScriptedReply moved
            = ScriptedReply::redirect(status, elsewhere.url("/api/premium-mobile.php?action=login"))
                  .withHeader("Content-Type", "text/html");
        // HTML, as servers commonly send with a redirect. It also settles which text is expected,
        // since a JSON message would be shown in its place.
        moved.body = "<html>moved</html>";
        server.script(method, endpointPath, moved);
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("secret"));

        // request() uses GET unless told otherwise; the POST rows name the method and pass no
        // payload.
        const auto outcome = method == "GET"
            ? runTask(api.request(QStringLiteral("profile")))
            : runTask(api.request(QStringLiteral("logout"), std::nullopt, QStringLiteral("POST")));
        QVERIFY(outcome.done);
        // Leaving out the token would not be enough: no request at all may arrive at the other
        // origin.
        QCOMPARE(elsewhere.receivedCount(), 0);
        const auto *refusal = outcome.errorAs<PremiumApiException>();
        QVERIFY(refusal);
        // The redirect becomes the final answer, so its own status is what the exception reports.
        QCOMPARE(refusal->statusCode(), status);
        QCOMPARE(refusal->message(), redirected());
    }

    void httpsToHttpIsNotFollowed()
    {
        ScriptedServer secure(testCertificates().server);
        ScriptedServer plain;
        plain.script(endpointPath, ScriptedReply::json(200, "{}"));
        // Takes the secure address and changes only scheme and port, so host and path stay the
        // same and the redirect differs by the step down to plain HTTP.
        QUrl downgraded = secure.url(endpointPath);
        downgraded.setScheme(QStringLiteral("http"));
        downgraded.setPort(plain.port());
        secure.script("GET", endpointPath, ScriptedReply::redirect(302, downgraded));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(secure));
        api.setToken(QStringLiteral("secret"));

        const auto outcome = runTask(api.profile());
        QVERIFY(outcome.done);
        // Even though the host is the same, the request with its token must not go out
        // unencrypted.
        QCOMPARE(plain.receivedCount(), 0);
        QVERIFY(outcome.errorAs<PremiumApiException>());
    }

    void trustedHttps()
    {
        ScriptedServer server(testCertificates().server);
        server.script("GET", endpointPath, ScriptedReply::json(200, R"({"books":[{"id":"tls"}]})"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // Makes sure that TLS is really in use; over plain HTTP the rest of the test would pass
        // and prove nothing.
        QVERIFY(server.baseUrl().scheme() == u"https");
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY2(outcome.done && !outcome.error, qPrintable(errorText(outcome.error)));
        QCOMPARE(outcome.value->books.constFirst().id, QStringLiteral("tls"));
    }

    void untrustedHttpsFails()
    {
        // The client gets the same test CA as in trustedHttps, so the server's certificate is the
        // only thing that differs.
        ScriptedServer server(testCertificates().untrusted);
        server.script("GET", endpointPath, ScriptedReply::json(200, "{}"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        for (int attempt = 0; attempt < 2; ++attempt) { // and stays refused: nothing was ignored
            const auto outcome = runTask(api.catalogPayload());
            QVERIFY(outcome.done);
            QVERIFY(outcome.errorAs<TransportError>());
        }
        // The handshake fails before any HTTP is sent, so neither attempt shows up as a request.
        QCOMPARE(server.receivedCount(), 0);
    }

    void trustIsPerClient()
    {
        // A client built without the test CA shares the manager with one
        // that has it, and must still refuse the server.
        ScriptedServer server(testCertificates().server);
        server.script("GET", endpointPath, ScriptedReply::json(200, "{}"));
        PremiumApi trusting(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // The trusting client has to succeed first. This shows that the server works and that an
        // accepted connection exists by the time the second client tries.
        QVERIFY(!runTask(trusting.catalogPayload()).error);

        // The same settings except for the empty certificate list, so the refusal below can only
        // come from the missing CA.
        PremiumApiOptions options = optionsFor(server);
        options.trustedCertificates.clear();
        QNetworkAccessManager fresh; // no pooled connection to reuse
        PremiumApi wary(fresh, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
        const auto outcome = runTask(wary.catalogPayload());
        QVERIFY(outcome.done);
        QVERIFY(outcome.errorAs<TransportError>());
    }

    void askAssistantRequest()
    {
        ScriptedServer server;
        server.script(
            "POST", "/api/author-assistant.php",
            ScriptedReply::json(
                200,
                R"({"reply":"Leia Mar de Cartas.","session_id":"s-9","suggestions":["Outra?","",3,"a","b"]})"));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("secret")); // never sent to the assistant

        const auto outcome = runTask(api.askAssistant(QStringLiteral(" ana@velira.com.br "),
                                                      QStringLiteral("  Qual livro? \n"), QString()));
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(outcome.value->reply, QStringLiteral("Leia Mar de Cartas."));
        QCOMPARE(outcome.value->sessionId, QStringLiteral("s-9"));
        // The empty suggestion is dropped and the number 3 becomes text, so five entries give
        // four, in their old order.
        QCOMPARE(outcome.value->suggestions,
                 QStringList({ QStringLiteral("Outra?"), QStringLiteral("3"), QStringLiteral("a"),
                               QStringLiteral("b") }));

        const ReceivedRequest request = server.received().constFirst();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/author-assistant.php"));
        // The assistant gets neither the token nor the headers for version, platform and device
        // that the catalog call sends.
        QCOMPARE(withoutQtHeaders(request), QList<QByteArray>({ "Accept", "Content-Type" }));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        // Message and email arrive trimmed. The null session id is sent as an empty string, so the
        // field is present even in a first question.
        QCOMPARE(request.body,
                 QByteArray(R"({"message":"Qual livro?","email":"ana@velira.com.br",)"
                            R"("name":"Leitor VELIRA","session_id":""})"));
    }

    void askAssistantFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Tells the two kinds of failure apart: an error status gives a ServiceFailure that is no
        // API exception, while HTML in place of JSON gives a PremiumApiException as in the other
        // calls.
        QTest::addColumn<bool>("apiException");
        QTest::newRow("503 message") << 503 << QByteArray(R"({"message":"Fila cheia."})") << "Fila cheia."
                                     << false;
        QTest::newRow("503 empty") << 503 << QByteArray() << "O Assistente VELIRA está indisponível agora."
                                   << false;
        // An empty message is shown as it is; the text about the assistant being unavailable
        // appears only when the body holds no message, as in the row above.
        QTest::newRow("500 empty message") << 500 << QByteArray(R"({"message":""})") << "" << false;
        QTest::newRow("200 html") << 200 << QByteArray("<html>") << unavailable() << true;
    }
    void askAssistantFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, apiException);
        ScriptedServer server;
        server.script("POST", "/api/author-assistant.php", ScriptedReply::text(status, body));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome
            = runTask(api.askAssistant(QStringLiteral("a@b"), QStringLiteral("oi"), QStringLiteral("s")));
        QVERIFY(outcome.done);
        QCOMPARE(errorText(outcome.error), message);
        QCOMPARE(outcome.errorAs<PremiumApiException>() != nullptr, apiException);
        if (!apiException)
            QVERIFY(outcome.errorAs<ServiceFailure>());
    }

    void askAssistantEmptyAnswer()
    {
        ScriptedServer server;
        // An empty body with status 200 counts as an answer without content and not as a failure.
        server.script("POST", "/api/author-assistant.php", ScriptedReply::text(200, ""));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome
            = runTask(api.askAssistant(QStringLiteral("a@b"), QStringLiteral("oi"), QString()));
        QVERIFY(outcome.done && !outcome.error);
        QVERIFY(outcome.value->reply.isEmpty() && outcome.value->sessionId.isEmpty());
        QVERIFY(outcome.value->suggestions.isEmpty());
        // The notice about automatic answers has a default text, so it is there even when the
        // server sends none.
        QCOMPARE(outcome.value->disclosure,
                 QStringLiteral("Resposta automática do Assistente Virtual VELIRA."));
    }

    void reportAssistantReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The value -1 leaves the announced length alone; a positive one promises more bytes than
        // are sent, as 400 does for a body of 6.
        QTest::addColumn<qint64>("announced"); // a longer Content-Length cuts the body short
        QTest::addColumn<bool>("succeeds");
        // Success rests on the status alone. The body may be no JSON, empty or cut off, since
        // nothing in it is needed once 200 or 201 has arrived.
        QTest::newRow("201 not json") << 201 << QByteArray("<ok>") << qint64(-1) << true;
        QTest::newRow("200 empty") << 200 << QByteArray() << qint64(-1) << true;
        QTest::newRow("200 cut short") << 200 << QByteArray("{\"ok\":") << qint64(400) << true;
        QTest::newRow("201 body missing") << 201 << QByteArray() << qint64(120) << true;
        // The server's message is not passed on here: the test expects the same fixed text for
        // each failing row, this one included.
        QTest::newRow("500 with message") << 500 << QByteArray(R"({"message":"x"})") << qint64(-1) << false;
        QTest::newRow("500 cut short") << 500 << QByteArray("{\"mess") << qint64(90) << false;
        QTest::newRow("404") << 404 << QByteArray() << qint64(-1) << false;
    }
    void reportAssistantReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, announced);
        QFETCH(bool, succeeds);
        ScriptedServer server;
        server.script("POST", "/api/contact.php", ScriptedReply::text(status, body).cutShortAt(announced));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        api.setToken(QStringLiteral("secret"));

        // Only the email is trimmed. Question and answer go out as written, because the report
        // should show what was really said.
        const auto outcome = runTask(api.reportAssistantReply(QStringLiteral(" ana@velira.com.br "),
                                                              QStringLiteral("Linha 1\nLinha 2"),
                                                              QStringLiteral(" Resposta é esta ")));
        QVERIFY(outcome.done);
        if (succeeds)
            QVERIFY(!outcome.error);
        else
            QCOMPARE(errorText(outcome.error), QStringLiteral("Não foi possível registrar a sinalização."));

        const ReceivedRequest request = server.received().constFirst();
        QCOMPARE(request.target, QByteArray("/api/contact.php"));
        QCOMPARE(withoutQtHeaders(request), QList<QByteArray>({ "Accept", "Content-Type" }));
        // In the raw string \n is the two-character JSON escape, so line breaks in the question
        // arrive escaped. The two blanks after "Resposta:" are the separator and the blank that
        // the reply itself starts with.
        QCOMPARE(
            request.body,
            QStringLiteral(
                R"({"name":"Leitor VELIRA","email":"ana@velira.com.br","phone":"",)"
                R"("kind":"ai_feedback","book_id":"velira-leitor",)"
                R"("message":"Sinalização de resposta da IA.\nPergunta: Linha 1\nLinha 2\nResposta:  Resposta é esta ",)"
                R"("accept_contact":"yes","website":""})")
                .toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestPremiumApi)
#include "test_premium_api.moc"
