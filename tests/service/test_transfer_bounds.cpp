// Every answer read within a bound: at its edge, as fast as it comes, and
// what the buffers give back; the certificate's names.
#include "scripted_server.h"
#include "service/body_buffer.h"
#include "service/http_exchange.h"
#include "service/payload_decoding.h"
#include "service/premium_api.h"
#include "service/service_errors.h"
#include "service/tls_trust.h"
#include "task_runner.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

// Answers scripted on a ScriptedServer are fetched over TLS, either through PremiumApi or by
// calling transfer directly with rules of the test's own. runTask waits for the call, and the test
// then looks at the value or the exception in the outcome. Where the amount read matters, it also
// looks at the bytes the server sent or the buffers the transfer released. A server has to be
// scripted before the call starts, and the options have to point at that server and trust the test
// certificates. The name matching rows at the end need no server and check certificateNamesHost
// alone.
Q_DECLARE_METATYPE(velira::TlsIdentity)

using namespace velira;
using namespace std::chrono_literals;

namespace {

// The catalog, the library and the orders are all fetched from this one path, so a single scripted
// GET serves the three calls.
const QByteArray endpointPath = "/api/premium-mobile.php";
// Being a qint64, it keeps products such as 1024 * MiB in 64 bits and compares with byte counts
// without a cast.
constexpr qint64 MiB = 1024 * 1024;

// Changes only what the local server needs: its address, the authority behind its certificate and
// timeouts that end a stuck call. The answer limit stays at its default, and a test that wants a
// smaller one sets it on the result.
PremiumApiOptions optionsFor(const ScriptedServer &server)
{
    PremiumApiOptions options;
    options.site = server.baseUrl().toString();
    options.trustedCertificates = testCertificates().caCertificates();
    options.requestTimeout = 10s;
    options.assistantTimeout = 10s;
    options.flagTimeout = 10s;
    return options;
}

// A JSON object of exactly `size` bytes that starts with `head` members.
QByteArray jsonOfSize(const QByteArray &head, qint64 size)
{
    // The padding fills what head and ends leave over. `"reply":"ok"` is 12 bytes, which makes
    // `start` 21 and `end` 2, so a size of 262144 takes 262121 letters. `head` must not be empty,
    // or the object would start with a comma, and `size` must be at least the length of both ends.
    const QByteArray start = "{" + head + ",\"pad\":\"";
    const QByteArray end = "\"}";
    return start + QByteArray(qsizetype(size) - start.size() - end.size(), 'x') + end;
}

// `count` entries between `head` and `tail`.
QByteArray many(const QByteArray &head, const char *entry, std::size_t count, const QByteArray &tail)
{
    // The first entry is written before the loop, which then adds a comma and an entry for each
    // further one. A count of 0 would still give one entry.
    QByteArray text = head + entry;
    for (std::size_t i = 1; i < count; ++i)
        text += QByteArray(",") + entry;
    return text + tail;
}

// The start of an answer whose list comes last, for each call.
QByteArray listHead(const QByteArray &call)
{
    // Each head opens the object and leaves its list open, so "]}" closes both. Members other than
    // the list come before it, which lets a test check that they were read as well. The catalog
    // and the library share the last form.
    if (call == "orders")
        return "{\"orders\":[";
    if (call == "assistant")
        return "{\"reply\":\"ok\",\"suggestions\":[";
    return "{\"config\":{\"notice\":\"n\"},\"books\":[";
}

// Borrows errorAs from a TaskOutcome whose value is never set, for tests that keep only the
// exception. The result is null when the exception isn't an E. It points at the exception, so the
// caller has to hold its own exception_ptr for as long as it uses the result.
template<typename E> const E *failureAs(std::exception_ptr error)
{
    TaskOutcome<int> outcome;
    outcome.error = std::move(error);
    return outcome.errorAs<E>();
}

// Sums up what the `releasing` callback was shown: all bytes together, the largest single buffer,
// and how many buffers still held a byte other than zero.
struct Released
{
    qint64 bytes = 0;
    qint64 largest = 0;
    int dirty = 0;
};

} // namespace

// The network tests share one access manager, so a connection may be reused from row to row.
// certificateNames makes its own, because there the handshake is what is tested.
class TestTransferBounds : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_http;

private Q_SLOTS:
    // Other tests here lower the limits to keep their bodies small, so the real values are checked
    // once. The limit is stated in three places that have to agree: the built options, the default
    // options and the bare transfer rules.
    void productionBounds()
    {
        QCOMPARE(PremiumApiOptions::built().answerLimit, 64 * MiB);
        QCOMPARE(PremiumApiOptions().answerLimit, 64 * MiB);
        QCOMPARE(TransferRules().sizeLimit, 64 * MiB);
        QCOMPARE(replyReadBuffer, 2 * MiB);
    }

    // Each call's bound at its edge, with a length and chunked: an answer
    // over it fails the way that call's refusals do.
    void answersAtTheBound_data()
    {
        QTest::addColumn<bool>("assistant");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<qint64>("beyond"); // bytes past the bound
        // Two calls, two ways of sending and three sizes give twelve rows.
        for (const bool assistant : { false, true }) {
            for (const bool chunked : { false, true }) {
                for (const qint64 beyond : { qint64(-1), qint64(0), qint64(1) }) {
                    const QByteArray name = QByteArray(assistant ? "assistant" : "catalog")
                        + (chunked ? ", chunked" : ", with a length")
                        + (beyond < 0        ? ", a byte under"
                               : beyond == 0 ? ", at the bound"
                                             : ", a byte over");
                    // newRow copies the tag, so the name may go away at the end of each round.
                    QTest::newRow(name.constData()) << assistant << chunked << beyond;
                }
            }
        }
    }

    void answersAtTheBound()
    {
        QFETCH(bool, assistant);
        QFETCH(bool, chunked);
        QFETCH(qint64, beyond);
        // 262144 bytes, so the three sizes are 262143, 262144 and 262145. Only the last is past
        // the bound.
        constexpr qint64 bound = 256 * 1024;
        ScriptedServer server(testCertificates().server);
        const QByteArray body
            = jsonOfSize(assistant ? R"("reply":"ok")" : R"("books":[{"id":"b"}])", bound + beyond);
        // Checks the helper first: a body that is a byte off would move the edge and make the row
        // test something else.
        QCOMPARE(body.size(), bound + beyond);
        ScriptedReply reply = ScriptedReply::json(200, body);
        // Without a length in the headers, the size shows only by counting what arrives. With one,
        // it can be known before the body.
        if (chunked)
            reply = reply.inPieces(16, 0);
        // Both paths get the same reply, so the row's flag alone decides which call reads it.
        server.script("POST", "/api/author-assistant.php", reply);
        server.script("GET", endpointPath, reply);
        PremiumApiOptions options = optionsFor(server);
        options.answerLimit = bound;
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);

        if (assistant) {
            const auto outcome = runTask(api.askAssistant(QStringLiteral("a@b.c"), QStringLiteral("Oi"), {}));
            QVERIFY(outcome.done);
            if (beyond > 0) {
                // The assistant's caller sees its general failure and text, with no trace of the
                // size being the cause.
                QVERIFY2(outcome.errorAs<ServiceFailure>(), qPrintable(errorText(outcome.error)));
                QCOMPARE(errorText(outcome.error),
                         QStringLiteral("O Assistente VELIRA está indisponível agora."));
            } else {
                QVERIFY2(!outcome.error, qPrintable(errorText(outcome.error)));
                QCOMPARE(outcome.value->reply, QStringLiteral("ok"));
            }
            return;
        }
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        if (beyond > 0) {
            const auto *refusal = outcome.errorAs<PremiumApiException>();
            QVERIFY2(refusal, qPrintable(errorText(outcome.error)));
            QCOMPARE(refusal->message(),
                     QStringLiteral("O serviço de acesso VELIRA está temporariamente "
                                    "indisponível. Tente novamente em alguns minutos."));
            // The server did answer 200, and the refusal keeps that status although the body was
            // given up.
            QCOMPARE(refusal->statusCode(), 200);
        } else {
            QVERIFY2(!outcome.error, qPrintable(errorText(outcome.error)));
            QCOMPARE(outcome.value->books.constFirst().id, QStringLiteral("b"));
        }
    }

    // A list keeps at most `listEntryLimit` entries; one more fails the call
    // like an answer over its bound. What nobody reads costs nothing to keep.
    void listsAtTheEntryBound_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("kept"); // -1: refused
        const std::size_t limit = listEntryLimit;
        for (const QByteArray call : { "catalog", "library", "orders", "assistant" }) {
            const QByteArray head = listHead(call);
            // The assistant's list takes texts, the others take objects. Entries of another kind
            // would be dropped from those lists and not counted.
            const char *entry = call == "assistant" ? "\"s\"" : "{}";
            QTest::addRow("%s at the bound", call.constData()) << call << many(head, entry, limit, "]}")
                                                               << qsizetype(limit);
            QTest::addRow("%s one over", call.constData()) << call << many(head, entry, limit + 1, "]}")
                                                           << qsizetype(-1);
            // The head's own brace is cut off because the object is already open: for the orders
            // this gives {"x":[{},{},...],"orders":[{}]}. A million is far above the limit of
            // 131072, so the call succeeds only if objects under `x` aren't counted.
            QTest::addRow("%s, a million objects nobody reads", call.constData())
                << call << many("{\"x\":[", "{}", 1000000, "]," + head.mid(1) + entry + "]}") << qsizetype(1);
        }
    }

    void listsAtTheEntryBound()
    {
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, kept);
        ScriptedServer server(testCertificates().server);
        server.script("POST", "/api/author-assistant.php", ScriptedReply::json(200, body));
        server.script("GET", endpointPath, ScriptedReply::json(200, body));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const QString unavailable = QStringLiteral("O serviço de acesso VELIRA está temporariamente "
                                                   "indisponível. Tente novamente em alguns minutos.");

        // The outcomes differ in type and end with their branch. The copied pointer keeps the
        // exception alive for the checks after the branches.
        std::exception_ptr error;
        // Starts as the mark the rows use for a refusal. A failed call leaves or sets it to -1, so
        // one comparison covers both accepted and refused rows.
        qsizetype count = -1;
        if (call == "catalog") {
            const auto outcome = runTask(api.catalogPayload());
            QVERIFY(outcome.done);
            error = outcome.error;
            if (!error) {
                count = outcome.value->books.size();
                // The notice stands before the books in the body, so this shows that a full list
                // doesn't cost the members around it.
                QCOMPARE(outcome.value->config.notice, QStringLiteral("n"));
            }
        } else if (call == "library") {
            const auto outcome = runTask(api.library());
            QVERIFY(outcome.done);
            error = outcome.error;
            count = error ? -1 : outcome.value->size();
        } else if (call == "orders") {
            const auto outcome = runTask(api.orders());
            QVERIFY(outcome.done);
            error = outcome.error;
            count = error ? -1 : outcome.value->size();
        } else {
            const auto outcome = runTask(api.askAssistant(QStringLiteral("a@b.c"), QStringLiteral("Oi"), {}));
            QVERIFY(outcome.done);
            error = outcome.error;
            if (!error) {
                count = outcome.value->suggestions.size();
                QCOMPARE(outcome.value->reply, QStringLiteral("ok"));
            }
        }
        // Settles success or refusal. Past this point, a row with a negative `kept` is known to
        // hold an error.
        QCOMPARE(count, kept);
        if (kept >= 0)
            return;
        if (call == "assistant") {
            QVERIFY2(failureAs<ServiceFailure>(error), qPrintable(errorText(error)));
            QCOMPARE(errorText(error), QStringLiteral("O Assistente VELIRA está indisponível agora."));
        } else {
            const auto *refusal = failureAs<PremiumApiException>(error);
            QVERIFY2(refusal, qPrintable(errorText(error)));
            QCOMPARE(refusal->message(), unavailable);
            QCOMPARE(refusal->statusCode(), 200);
        }
    }

    // A body without a length sent as fast as the connection takes it: the
    // client stops within a small margin of its bound, in bytes that left
    // the server, also while this thread is too busy to read them.
    void overshootInBytesSent_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("reader keeping up") << false;
        QTest::newRow("reader busy") << true;
    }

    void overshootInBytesSent()
    {
        QFETCH(bool, busy);
        constexpr qint64 bound = 16 * MiB;
        ScriptedServer server(testCertificates().server);
        // The body would run to 1 GiB, 64 times the bound, so the server doesn't run dry before
        // the client stops.
        server.script("GET", "/book.pdf",
                      ScriptedReply { 200, {}, QByteArray("%PDF-1.7 0123456789abcdef\n") }.repeatedTo(
                          qint64(1024) * MiB, false));

        HttpRequest request;
        request.url = server.url("/book.pdf");
        request.deadline = 0ms;
        TransferRules rules;
        rules.silenceLimit = 10s;
        rules.sizeLimit = bound;
        rules.wipeBuffers = true;
        // The callback moves into the transfer along with the rules. The shared pointers let the
        // test read both values once the transfer is over.
        auto kept = std::make_shared<qint64>(0);
        auto held = std::make_shared<bool>(false);
        rules.progress = [&server, kept, held, busy](qint64 received, qint64) {
            *kept = std::max(*kept, received);
            // Holds only once, and only after a quarter of the bound, 4 MiB, has come in, so the
            // transfer is well under way when the reader stalls.
            if (!busy || *held || received < bound / 4)
                return;
            *held = true;
            // Holds this thread until the server has sent far past the
            // bound, or long enough that it plainly cannot.
            QElapsedTimer clock;
            clock.start();
            // Spinning keeps this thread away from its event loop, so it handles no network events
            // meanwhile. The target is 16 + 32 = 48 MiB, beyond the 32 MiB allowed at the end: a
            // client that went on taking bytes in the background would be caught.
            while (server.bodyBytesSent() < bound + 32 * MiB && clock.elapsed() < 2000) { }
        };
        const auto outcome = runTask(
            transfer(m_http, std::move(request), testCertificates().caCertificates(), std::move(rules)));
        QVERIFY(outcome.done);
        const auto *tooLarge = outcome.errorAs<TooLargeError>();
        QVERIFY2(tooLarge, qPrintable(errorText(outcome.error)));
        QCOMPARE(tooLarge->limit(), bound);
        QCOMPARE(tooLarge->statusCode(), 200);
        // Progress never reports more than the bound, so the bytes past it aren't passed on as
        // received.
        QVERIFY(*kept <= bound);
        // Makes sure the stall really took place in the busy row; without it that row would only
        // repeat the other one.
        QCOMPARE(*held, busy);
        const qint64 sent = server.bodyBytesSent();
        qInfo("sent %lld bytes for a bound of %lld (%.1f MB over)", sent, bound, double(sent - bound) / MiB);
        // The margin of 16 MiB leaves room for bytes that were already in buffers on their way
        // when the client stopped.
        QVERIFY2(sent <= bound + 16 * MiB, qPrintable(QString::number(sent)));
    }

    // What a body gives back is what came, wiped: never the length it
    // announced, nor a copy kept while it grew.
    void wipeTouchesOnlyWhatCame_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<qint64>("came");
        QTest::addColumn<bool>("fails");
        const QByteArray secret(64 * 1024, 's');
        // 65536 bytes arrive, and then the connection ends short of the announced length. The
        // bytes given back have to be those 65536, and the call has to fail.
        QTest::newRow("500 MB announced, 64 KB sent")
            << ScriptedReply { 200, {}, secret }.cutShortAt(500 * MiB) << qint64(secret.size()) << true;
        // The odd 17 bytes leave the last piece partly filled, so its unused rest would show up in
        // the count if it were released too.
        QTest::newRow("grown in pieces, then taken whole")
            << ScriptedReply { 200, {}, QByteArray("%PDF-1.4 ") }.repeatedTo(3 * MiB + 17, false)
            << qint64(3 * MiB + 17) << false;
        // How much was kept when the transfer stopped can't be told exactly, so -1 asks for a
        // range instead of a number.
        QTest::newRow("over the bound while growing")
            << ScriptedReply { 200, {}, QByteArray("%PDF-1.4 ") }.repeatedTo(40 * MiB, false) << qint64(-1)
            << true;
    }

    void wipeTouchesOnlyWhatCame()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(qint64, came);
        QFETCH(bool, fails);
        ScriptedServer server(testCertificates().server);
        server.script("GET", "/book.pdf", reply);
        HttpRequest request;
        request.url = server.url("/book.pdf");
        TransferRules rules;
        // 512 MiB lies above the announced 500, so that row fails because its body is cut short
        // and not because of the limit. Rows marked -1 get 8 MiB against a body of 40.
        rules.sizeLimit = came < 0 ? 8 * MiB : 512 * MiB;
        rules.wipeBuffers = true;
        auto released = std::make_shared<Released>();
        rules.releasing = [released](QByteArrayView bytes) {
            released->bytes += bytes.size();
            released->largest = std::max<qint64>(released->largest, bytes.size());
            // A wiped buffer holds zeros only. The scripted bodies contain no zero bytes, so a
            // buffer released before it was wiped is noticed, and counted once however many bytes
            // are left in it.
            released->dirty += bytes.count('\0') != bytes.size() ? 1 : 0;
        };
        const auto outcome = runTask(
            transfer(m_http, std::move(request), testCertificates().caCertificates(), std::move(rules)));
        QVERIFY(outcome.done);
        QCOMPARE(bool(outcome.error), fails);
        QCOMPARE(released->dirty, 0);
        QVERIFY(released->largest <= BodyBuffer::largestPiece);
        if (came >= 0)
            QCOMPARE(released->bytes, came);
        else
            QVERIFY(released->bytes > 0 && released->bytes <= 8 * MiB); // only bytes that were kept
        if (!fails) {
            // The finished body has to outlive the wiping: its bytes must be taken out of the
            // pieces before those are zeroed. The start is checked over two repetitions of the
            // scripted text.
            QCOMPARE(outcome.value->body.size(), came);
            QVERIFY(outcome.value->body.startsWith("%PDF-1.4 %PDF-1.4 "));
        }
    }

    // The contact form's answer counts by its status alone: however large
    // its body, none of it is read.
    void flagReadsNoBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("taken");
        QTest::newRow("201 with a huge body") << 201 << true;
        QTest::newRow("500 with a huge body") << 500 << false;
    }

    void flagReadsNoBody()
    {
        QFETCH(int, status);
        QFETCH(bool, taken);
        ScriptedServer server(testCertificates().server);
        // The same 1 GiB body goes with both statuses, so only the status can explain the
        // different results.
        server.script("POST", "/api/contact.php",
                      ScriptedReply::json(status, "{\"x\":1}").repeatedTo(qint64(1024) * MiB, false));
        PremiumApi api(m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        const auto outcome = runTask(
            api.reportAssistantReply(QStringLiteral("a@b.c"), QStringLiteral("P"), QStringLiteral("R")));
        QVERIFY(outcome.done);
        QCOMPARE(!outcome.error, taken);
        if (!taken)
            QCOMPARE(errorText(outcome.error), QStringLiteral("Não foi possível registrar a sinalização."));
        // The options leave the answer limit at 64 MiB, so a client that read until its limit
        // would draw far more than 16 MiB from the server. What is allowed here covers bytes sent
        // before the client let go.
        QVERIFY2(server.bodyBytesSent() <= 16 * MiB, qPrintable(QString::number(server.bodyBytesSent())));
    }

    // The name is checked against the alternative names when there are
    // any; the common name counts only without them. Nothing of the
    // request leaves for a certificate made out to another host.
    void certificateNames_data()
    {
        QTest::addColumn<TlsIdentity>("identity");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("alternative names hold the address") << testCertificates().server << true;
        // The common name does fit in this row. It is the alternative names made out to another
        // host that rule it out.
        QTest::newRow("common name, alternative names elsewhere") << testCertificates().foreignName << false;
        QTest::newRow("common name alone") << testCertificates().commonNameOnly << true;
    }

    void certificateNames()
    {
        QFETCH(TlsIdentity, identity);
        QFETCH(bool, accepted);
        ScriptedServer server(identity);
        server.script("GET", endpointPath, ScriptedReply::json(200, R"({"books":[{"id":"n"}]})"));
        QNetworkAccessManager http; // no connection of another row to reuse
        PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"), optionsFor(server));
        // With a token set, a request that got out would carry it. The refused row therefore has
        // to end with no request received at all.
        api.setToken(QStringLiteral("secret"));
        const auto outcome = runTask(api.catalogPayload());
        QVERIFY(outcome.done);
        if (accepted) {
            QVERIFY2(!outcome.error, qPrintable(errorText(outcome.error)));
            QCOMPARE(server.receivedCount(), 1);
            return;
        }
        // The refusal comes from the connection and not from an answer, so it is a TransportError
        // with its own text about the service's identity.
        QVERIFY(outcome.errorAs<TransportError>());
        QCOMPARE(errorText(outcome.error),
                 QStringLiteral("Não foi possível confirmar a identidade do serviço "
                                "VELIRA. A conexão segura foi recusada."));
        QCOMPARE(server.receivedCount(), 0);
    }

    void namesMatched_data()
    {
        QTest::addColumn<QByteArray>("commonName");
        QTest::addColumn<QByteArray>("alternativeNames"); // empty: none
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("named");
        QTest::newRow("address among the alternatives")
            << QByteArray("x") << QByteArray("DNS:localhost,IP:127.0.0.1") << "127.0.0.1" << true;
        // The common name fits, but a single alternative name is enough to put it out of use.
        QTest::newRow("address as common name only, beside alternatives")
            << QByteArray("127.0.0.1") << QByteArray("DNS:elsewhere.example") << "127.0.0.1" << false;
        QTest::newRow("address as common name, no alternatives")
            << QByteArray("127.0.0.1") << QByteArray() << "127.0.0.1" << true;
        // The text is the same as the host, yet an address counts only when it is listed as an IP
        // entry.
        QTest::newRow("address never matches a DNS name")
            << QByteArray("x") << QByteArray("DNS:127.0.0.1") << "127.0.0.1" << false;
        // The alternative name needn't be a DNS name: an address alone also stops the common name
        // from counting.
        QTest::newRow("host as common name, beside an address")
            << QByteArray("velira.example") << QByteArray("IP:10.0.0.1") << "velira.example" << false;
        QTest::newRow("host as common name, no alternatives, any case")
            << QByteArray("velira.example") << QByteArray() << "VELIRA.example" << true;
        QTest::newRow("alternative name, any case")
            << QByteArray("x") << QByteArray("DNS:Velira.Example") << "velira.example" << true;
        // The star stands for `www`. The next rows show its limits: it can't stand for nothing,
        // nor for the two labels `a.b`.
        QTest::newRow("wildcard for one label")
            << QByteArray("x") << QByteArray("DNS:*.velira.example") << "www.velira.example" << true;
        QTest::newRow("wildcard is no bare name")
            << QByteArray("x") << QByteArray("DNS:*.velira.example") << "velira.example" << false;
        QTest::newRow("wildcard is one label only")
            << QByteArray("x") << QByteArray("DNS:*.velira.example") << "a.b.velira.example" << false;
        // The star would cover just one label here too, but with a single label after it the
        // pattern would take in a whole top-level domain, so it is refused.
        QTest::newRow("wildcard over a whole domain")
            << QByteArray("x") << QByteArray("DNS:*.example") << "velira.example" << false;
    }

    void namesMatched()
    {
        QFETCH(QByteArray, commonName);
        QFETCH(QByteArray, alternativeNames);
        QFETCH(QString, host);
        QFETCH(bool, named);
        // An empty column is passed as a null pointer, which asks for a certificate without
        // alternative names. An empty text would not say the same thing.
        const QSslCertificate certificate = certificateNamed(
            commonName.constData(), alternativeNames.isEmpty() ? nullptr : alternativeNames.constData());
        // Without this check, a certificate that could not be made would match no host and let the
        // rows that expect false pass.
        QVERIFY(!certificate.isNull());
        QCOMPARE(certificateNamesHost(certificate, host), named);
    }
};

// Starts a QCoreApplication, which gives the network classes their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestTransferBounds)
#include "test_transfer_bounds.moc"
