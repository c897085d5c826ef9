/*
 * Tests the scripted HTTP server by talking to it with a real Qt network client. A typical test
 * scripts replies, sends requests through send(), waits with finishes(), and then compares what
 * the client got with the script, or what the server recorded with what was sent. Some tests run
 * over both HTTP and HTTPS, and others cover delayed, held, truncated and repeated replies,
 * certificate trust, and shutdown with a request still open.
 */
#include "scripted_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTest>

#include <memory>
#include <optional>

using namespace velira;

namespace {

// Replies are parented to the manager; each test's manager cleans them up.
QNetworkReply *send(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &verb = "GET",
                    const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {},
                    bool trustTestCa = true)
{
    QNetworkRequest request(url);
    // Redirects are not followed, so a test sees the 302 itself and not the page it leads to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers) {
        request.setRawHeader(name, value);
    }
    if (trustTestCa) {
        // The test CA is added to a copy used for this request alone, so the process-wide default
        // stays as it was and the unknown-CA case can still fail.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(testCertificates().caCertificates());
        request.setSslConfiguration(tls);
    }
    return nam.sendCustomRequest(request, verb, body);
}

// Runs the event loop for up to ten seconds while waiting. A reply that failed also counts as
// finished, so callers check the error or status themselves.
bool finishes(QNetworkReply *reply)
{
    return QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
}

// Gives 0 when no HTTP response arrived, because the attribute is then an invalid variant.
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The HTTPS server uses the certificate that requests from send() accept by default.
std::unique_ptr<ScriptedServer> makeServer(bool https)
{
    return https ? std::make_unique<ScriptedServer>(testCertificates().server)
                 : std::make_unique<ScriptedServer>();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row, so
// both names must change together.
class TestScriptedServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsRequestsAsSent_data();
    void recordsRequestsAsSent();
    void answersAsScripted();
    void routesByQueryWhenScriptedWithOne_data();
    void routesByQueryWhenScriptedWithOne();
    void delaysReply();
    void holdsReplyUntilReleased();
    void cutsBodyShort_data();
    void cutsBodyShort();
    void repeatsBody_data();
    void repeatsBody();
    void tlsTrust_data();
    void tlsTrust();
    void stopsWhileRequestIsHeld();
};

void TestScriptedServer::routesByQueryWhenScriptedWithOne_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("scripted query") << QByteArray("/api/x.php?action=a") << QByteArray("a");
    QTest::newRow("other query") << QByteArray("/api/x.php?action=b") << QByteArray("any");
    QTest::newRow("no query") << QByteArray("/api/x.php") << QByteArray("any");
    // A scripted query has to match as a whole: one that merely starts with it falls back to the
    // route without a query.
    QTest::newRow("longer query") << QByteArray("/api/x.php?action=a&x=1") << QByteArray("any");
}

void TestScriptedServer::routesByQueryWhenScriptedWithOne()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    ScriptedServer server;
    // The general route is scripted first, so a server that simply took the first fitting route
    // would fail the "scripted query" row.
    server.script("GET", "/api/x.php", ScriptedReply::text(200, "any"));
    server.script("GET", "/api/x.php?action=a", ScriptedReply::text(200, "a"));
    QNetworkAccessManager nam;
    QNetworkReply *reply = send(nam, server.url(target));
    QVERIFY(finishes(reply));
    QCOMPARE(reply->readAll(), body);
}

void TestScriptedServer::recordsRequestsAsSent_data()
{
    QTest::addColumn<bool>("https");
    QTest::newRow("http") << false;
    QTest::newRow("https") << true;
}

// Checks that the record keeps the target as it went over the wire, with %20 still encoded, while
// the path stops at the question mark and decoding happens only when the query is read.
void TestScriptedServer::recordsRequestsAsSent()
{
    QFETCH(bool, https);
    const auto server = makeServer(https);
    QNetworkAccessManager nam;

    // Names set out of alphabetical order: a sorted record would reorder them.
    QNetworkReply *reply = send(nam, server->url("/api/x.php?a=1&b=x%20y"), "POST", "hello",
                                { { "X-Zeta", "1" }, { "X-Alpha", "2" }, { "X-Middle", "3" } });
    QVERIFY(finishes(reply));
    QCOMPARE(statusOf(reply), 404); // nothing scripted

    QCOMPARE(server->receivedCount(), 1);
    const ReceivedRequest request = server->received().constFirst();
    QCOMPARE(request.method, "POST");
    QCOMPARE(request.target, "/api/x.php?a=1&b=x%20y");
    QCOMPARE(request.path, "/api/x.php");
    QCOMPARE(request.urlQuery().queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded),
             QStringLiteral("x y"));
    QCOMPARE(request.body, "hello");
    // Sent as X-Alpha and looked up in lower case, to show that header names match regardless of
    // case.
    QCOMPARE(request.header("x-alpha"), "2");
    QVERIFY(request.hasHeader("HOST"));
    QVERIFY(!request.hasHeader("X-Absent"));

    QList<QByteArray> ours = request.headerNames();
    // The client adds headers of its own, such as Host. Keeping only the X- names leaves the three
    // set above, in the order they were sent.
    ours.removeIf([](const QByteArray &name) { return !name.startsWith("X-"); });
    QCOMPARE(ours, (QList<QByteArray> { "X-Zeta", "X-Alpha", "X-Middle" }));
}

void TestScriptedServer::answersAsScripted()
{
    ScriptedServer server;
    QNetworkAccessManager nam;
    const QByteArray json = R"({"n":1,"text":"a long enough body to be worth compressing"})";
    server.scriptSequence("GET", "/seq",
                          { ScriptedReply::json(200, json), ScriptedReply::text(503, "busy") });
    // No method is given here, so the PUT below is answered too.
    server.script("/any", ScriptedReply::text(201, "made").withHeader("X-Extra", "yes"));
    server.script("GET", "/moved", ScriptedReply::redirect(302, server.url("/seq")));

    // The client asks for compression and a range itself, so nothing decodes
    // for it: the bytes must come back exactly as scripted.
    QNetworkReply *first = send(nam, server.url("/seq?q=1"), "GET", {},
                                { { "Accept-Encoding", "gzip" }, { "Range", "bytes=0-3" } });
    QVERIFY(finishes(first));
    // A server that honoured the Range header would answer 206 with four bytes. The query in this
    // request also shows that a route scripted without one accepts it.
    QCOMPARE(statusOf(first), 200);
    QCOMPARE(first->header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
    QCOMPARE(first->readAll(), json);

    for (int repeat = 0; repeat < 2; ++repeat) { // the last reply repeats
        QNetworkReply *next = send(nam, server.url("/seq"));
        QVERIFY(finishes(next));
        QCOMPARE(statusOf(next), 503);
        QCOMPARE(next->readAll(), "busy");
    }

    QNetworkReply *any = send(nam, server.url("/any"), "PUT", "x");
    QVERIFY(finishes(any));
    QCOMPARE(statusOf(any), 201);
    QCOMPARE(any->rawHeader("X-Extra"), "yes");

    QNetworkReply *moved = send(nam, server.url("/moved"));
    QVERIFY(finishes(moved));
    QCOMPARE(statusOf(moved), 302);
    QCOMPARE(moved->header(QNetworkRequest::LocationHeader).toUrl(), server.url("/seq"));

    QNetworkReply *missing = send(nam, server.url("/seq"), "POST", "x"); // GET-only route
    QVERIFY(finishes(missing));
    QCOMPARE(statusOf(missing), 404);
    QCOMPARE(missing->readAll(), "");

    // One request from the first reply, two from the loop, then any, moved and missing make six;
    // the one answered with 404 counts as well.
    QCOMPARE(server.receivedCount(), 6);
    // Clears the scripts along with the record, which is why /any, answered with 201 before, now
    // gives 404.
    server.reset();
    QCOMPARE(server.receivedCount(), 0);
    QNetworkReply *afterReset = send(nam, server.url("/any"));
    QVERIFY(finishes(afterReset));
    QCOMPARE(statusOf(afterReset), 404);
}

void TestScriptedServer::delaysReply()
{
    ScriptedServer server;
    QNetworkAccessManager nam;
    server.script("/slow", ScriptedReply::text(200, "late").withDelay(50));
    // The delay is far longer than the ten seconds finishes() allows, so only the client's time
    // limit can end this request within the test.
    server.script("/too-slow", ScriptedReply::text(200, "never seen").withDelay(60000));

    QNetworkReply *slow = send(nam, server.url("/slow"));
    QVERIFY(finishes(slow));
    QCOMPARE(slow->error(), QNetworkReply::NoError);
    QCOMPARE(slow->readAll(), "late");

    // The client's own time limit ends the wait; the held request then ends
    // on the server side too, or the destructor would wait a minute.
    QNetworkRequest request(server.url("/too-slow"));
    // The request is built by hand because send() sets no time limit. Qt reports an expired
    // transfer timeout as a cancelled operation, hence the error expected below.
    request.setTransferTimeout(100);
    QNetworkReply *tooSlow = nam.get(request);
    QVERIFY(finishes(tooSlow));
    QCOMPARE(tooSlow->error(), QNetworkReply::OperationCanceledError);
}

void TestScriptedServer::holdsReplyUntilReleased()
{
    ScriptedServer server;
    QNetworkAccessManager nam;
    const auto hold = std::make_shared<ReplyHold>();
    server.script("/held", ScriptedReply::text(200, "released").heldBy(hold));

    QNetworkReply *held = send(nam, server.url("/held"));
    // Makes sure the held request has reached the server before the second is sent; otherwise the
    // later one might simply have arrived first.
    QVERIFY(server.waitForRequests(1));
    // Held as long as the test likes: a later request overtakes it.
    server.script("/free", ScriptedReply::text(200, "free"));
    QNetworkReply *free = send(nam, server.url("/free"));
    QVERIFY(finishes(free));
    // Checked before the release: the second reply is complete by now, so an unfinished first one
    // shows that the hold works and blocks no other request.
    QVERIFY(!held->isFinished());
    hold->release();
    QVERIFY(finishes(held));
    QCOMPARE(held->error(), QNetworkReply::NoError);
    QCOMPARE(held->readAll(), "released");
}

void TestScriptedServer::cutsBodyShort_data()
{
    QTest::addColumn<bool>("https");
    QTest::newRow("http") << false;
    QTest::newRow("https") << true;
}

// The reply announces 1000 bytes but carries only 10.
void TestScriptedServer::cutsBodyShort()
{
    QFETCH(bool, https);
    const auto server = makeServer(https);
    QNetworkAccessManager nam;
    server->script("/file", ScriptedReply::text(200, "0123456789").cutShortAt(1000));

    QNetworkReply *reply = send(nam, server->url("/file"));
    QVERIFY(finishes(reply));
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 1000);
    const QByteArray body = reply->readAll();
    // Either sign of the shortfall passes: an error from the client, or fewer bytes than
    // announced. Only a full-length body without an error fails.
    QVERIFY2(reply->error() != QNetworkReply::NoError || body.size() < 1000,
             "a short body must not pass for a complete one");
}

void TestScriptedServer::repeatsBody_data()
{
    QTest::addColumn<bool>("announced");
    QTest::newRow("with a length") << true;
    QTest::newRow("chunked") << false;
}

void TestScriptedServer::repeatsBody()
{
    QFETCH(bool, announced);
    ScriptedServer server;
    QNetworkAccessManager nam;
    // Deliberately not a multiple of the three-byte pattern: 204803 bytes hold 68267 copies of
    // "abc" and two bytes more, so the body must end in "abcab".
    constexpr qint64 length = 200 * 1024 + 3;
    server.script("/big", ScriptedReply::text(200, "abc").repeatedTo(length, announced));

    QNetworkReply *reply = send(nam, server.url("/big"));
    QVERIFY(finishes(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // A chunked reply has no Content-Length, so the header is expected only when the length is
    // announced.
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).isValid(), announced);
    const QByteArray body = reply->readAll();
    QCOMPARE(body.size(), length);
    QCOMPARE(body.count("abc"), length / 3);
    QVERIFY(body.endsWith("abcab"));
    // Counts the body alone; the framing of a chunked reply must not be included.
    QCOMPARE(server.bodyBytesSent(), length);
}

void TestScriptedServer::tlsTrust_data()
{
    QTest::addColumn<bool>("untrustedServer");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::newRow("ca-signed, ca trusted") << false << true << QNetworkReply::NoError;
    QTest::newRow("ca-signed, ca unknown") << false << false << QNetworkReply::SslHandshakeFailedError;
    // The test CA is trusted in this row, so the refusal comes from the server's certificate and
    // not from a missing CA.
    QTest::newRow("self-signed") << true << true << QNetworkReply::SslHandshakeFailedError;
}

void TestScriptedServer::tlsTrust()
{
    QFETCH(bool, untrustedServer);
    QFETCH(bool, trustTestCa);
    QFETCH(QNetworkReply::NetworkError, error);
    ScriptedServer server(untrustedServer ? testCertificates().untrusted : testCertificates().server);
    QCOMPARE(server.baseUrl().scheme(), "https");
    server.script("/hello", ScriptedReply::text(200, "hi"));
    QNetworkAccessManager nam;

    QNetworkReply *reply = send(nam, server.url("/hello"), "GET", {}, {}, trustTestCa);
    QVERIFY(finishes(reply));
    QCOMPARE(reply->error(), error);
    // A failed handshake ends the exchange before any HTTP, so the body must be empty.
    QCOMPARE(reply->readAll(), error == QNetworkReply::NoError ? "hi" : "");
}

void TestScriptedServer::stopsWhileRequestIsHeld()
{
    QNetworkAccessManager nam;
    // Held in an optional so the server can be destroyed in the middle of the test. The reset()
    // below is the optional's and runs the destructor; it is not the server's own reset(), which
    // clears the scripts.
    auto server = std::make_optional<ScriptedServer>();
    server->script("/hang", ScriptedReply::neverAnswer());

    QNetworkReply *reply = send(nam, server->url("/hang"));
    // Without this wait the server could be gone before the request arrived, and no handler would
    // be holding when it stops.
    QVERIFY(server->waitForRequests(1));
    QVERIFY(!reply->isFinished());

    server.reset(); // must return although the handler is still holding on
    QVERIFY(finishes(reply));
    // Closed without an answer (Qt may retry once, and then find no server).
    QVERIFY(reply->error() != QNetworkReply::NoError);
    // Zero means that not even a status line reached the client.
    QCOMPARE(statusOf(reply), 0);
}

// Runs the tests with a core application, which provides the event loop the network client needs
// without requiring a display.
QTEST_GUILESS_MAIN(TestScriptedServer)
#include "test_scripted_server.moc"
