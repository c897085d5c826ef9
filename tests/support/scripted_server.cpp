/*
 * Runs a small HTTP or HTTPS server on the local machine that gives the answers a test scripted
 * and records what it received. start() binds a port and runs the accept loop on its own thread;
 * requests come to Impl::handle(), which parses and records them, picks a reply from the route
 * table, sits out any delay or hold, and lets respond() fill in the answer. The test's thread and
 * the server's share the routes and records under one mutex, and the counters are atomic. The
 * destructor stops and joins the server before Impl goes.
 */
#include "scripted_server.h"

#include "wire_server.h"

#include <QHash>
#include <QTest>

#include <openssl/pem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace velira {
namespace {

// Reads certificate and key from memory and aborts through qFatal() when they can't be used or
// don't belong together, so the context returned is never null.
SSL_CTX *makeTlsContext(const TlsIdentity &identity)
{
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    BIO *certBio = BIO_new_mem_buf(identity.certificatePem.constData(),
                                   static_cast<int>(identity.certificatePem.size()));
    BIO *keyBio = BIO_new_mem_buf(identity.privateKeyPem.constData(),
                                  static_cast<int>(identity.privateKeyPem.size()));
    X509 *cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY *key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool ok = context && cert && key && SSL_CTX_use_certificate(context, cert) == 1
        && SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    // The context holds its own references by now, so ours are released whatever the outcome;
    // these functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
        SSL_CTX_free(context);
        qFatal("ScriptedServer: unusable TLS identity");
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    return context;
}

using RouteKey = QPair<QByteArray, QByteArray>; // method ("" for any), path

struct Route
{
    QList<ScriptedReply> replies;
    qsizetype served = 0;

    // The last reply repeats: with A and B scripted, the calls give A, B, B and so on. `replies`
    // mustn't be empty, which setRoute() sees to.
    ScriptedReply next()
    {
        const qsizetype index = std::min(served, replies.size() - 1);
        ++served;
        return replies.at(index);
    }
};

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Fills `res` from `reply`. A body cut short goes through a content
// provider: httplib then announces the provider's length, and the provider
// stops after the real bytes.
// Writes `pattern` over and over, `length` bytes in all, counting what was
// written into `sent`.
bool writeRepeated(const std::string &pattern, size_t offset, size_t length, httplib::DataSink &sink,
                   std::atomic<qint64> &sent)
{
    // One call writes at most one block, and httplib calls again with a larger offset for the
    // rest, so memory stays small however long the body is.
    constexpr size_t block = 64 * 1024;
    std::string piece;
    piece.reserve(block);
    // Starts where the last block left the pattern: with 3 bytes and offset 65536, at byte 1. The
    // caller must pass a pattern that isn't empty and an offset below `length`.
    for (size_t at = offset % pattern.size(); piece.size() < std::min(block, length - offset);) {
        const size_t take = std::min(pattern.size() - at, std::min(block, length - offset) - piece.size());
        piece.append(pattern, at, take);
        at = 0;
    }
    if (!sink.write(piece.data(), piece.size())) {
        return false;
    }
    sent += qint64(piece.size());
    return true;
}

void respond(const ScriptedReply &reply, httplib::Response &res, const std::function<void()> &clientHungUp,
             std::atomic<qint64> &sent)
{
    res.status = reply.status;
    // Only a limit below the body's size stalls. When both apply, stalling wins over a larger
    // announcedLength, as its branch comes first.
    const bool stalls = reply.stallAfter >= 0 && reply.stallAfter < reply.body.size();
    const bool cutShort = stalls || reply.announcedLength > reply.body.size();
    for (const auto &[name, value] : reply.headers) {
        if (sameName(name, "Content-Length") || (cutShort && sameName(name, "Content-Type"))) {
            continue;
        }
        res.set_header(name.toStdString(), value.toStdString());
    }
    QByteArray contentType = reply.headerValue("Content-Type");
    // Only the provider branches use this type; a plain body leaves a missing type to httplib.
    if (contentType.isEmpty()) {
        contentType = "application/octet-stream";
    }
    // Tested first, so a repeated body wins over pieces, stalling and cutting short. The lambdas
    // copy the pattern since they run after respond() has returned; `sent` lives in Impl and can
    // stay a reference.
    if (reply.repeatedLength > reply.body.size() && !reply.body.isEmpty()) {
        const auto length = size_t(reply.repeatedLength);
        std::string pattern = reply.body.toStdString();
        if (reply.announceRepeated) {
            res.set_content_provider(length, contentType.toStdString(),
                                     [pattern, length, &sent](size_t offset, size_t, httplib::DataSink &sink) {
                                         return writeRepeated(pattern, offset, length, sink, sent);
                                     });
        } else {
            res.set_chunked_content_provider(contentType.toStdString(),
                                             [pattern, length, &sent](size_t offset, httplib::DataSink &sink) {
                                                 if (offset >= length) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return writeRepeated(pattern, offset, length, sink, sent);
                                             });
        }
        return;
    }
    if (reply.pieces > 1 && !cutShort) {
        res.set_chunked_content_provider(
            contentType.toStdString(),
            [body = reply.body.toStdString(), pieces = reply.pieces, gap = reply.pieceGapMs,
             clientHungUp](size_t offset, httplib::DataSink &sink) {
                // Rounded up, so there are never more pieces than asked: 10 bytes in 4 go out as
                // 3, 3, 3 and 1, while 5 bytes in 4 need only three pieces.
                const size_t piece = (body.size() + size_t(pieces) - 1) / size_t(pieces);
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                // The gap comes before each piece but the first. When the wait ends early the body
                // is given up, and returning false tells httplib so.
                if (offset > 0 && !WireServer::holdCurrentRequest(gap)) {
                    clientHungUp();
                    return false;
                }
                return sink.write(body.data() + offset, std::min(piece, body.size() - offset));
            });
        return;
    }
    if (!cutShort) {
        res.body = reply.body.toStdString();
        return;
    }
    if (stalls) {
        res.set_content_provider(static_cast<size_t>(reply.body.size()), contentType.toStdString(),
                                 [sent = reply.body.left(reply.stallAfter).toStdString(),
                                  clientHungUp](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset < sent.size()) {
                                         sink.write(sent.data() + offset, sent.size() - offset);
                                     }
                                     if (!WireServer::holdCurrentRequest(-1)) {
                                         clientHungUp();
                                     }
                                     WireServer::abandonCurrentConnection();
                                     return false;
                                 });
        return;
    }
    // The client was promised announcedLength bytes; dropping the connection after the real ones
    // is what makes the transfer look broken.
    res.set_content_provider(
        static_cast<size_t>(reply.announcedLength), contentType.toStdString(),
        [body = reply.body.toStdString()](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset < body.size()) {
                sink.write(body.data() + offset, body.size() - offset);
            }
            WireServer::abandonCurrentConnection();
            return false;
        });
}

} // namespace

struct ScriptedServer::Impl
{
    explicit Impl(SSL_CTX *tls)
        : server(tls)
        , https(tls != nullptr)
    {
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        ReceivedRequest request;
        const std::string raw = WireServer::currentRequestBytes();
        if (!ReceivedRequest::parseHead(QByteArrayView(raw.data(), qsizetype(raw.size())), request)) {
            // Unreachable in practice: httplib parsed this very head before.
            request.method = QByteArray::fromStdString(req.method);
            request.target = request.path = QByteArray::fromStdString(req.target);
        }
        request.body = QByteArray::fromStdString(req.body);

        ScriptedReply reply;
        {
            // The lock covers only the lookup and the record. `reply` is a copy, so the waits
            // below hold up neither other requests' lookups nor the test, and a later reset()
            // can't change it.
            const std::lock_guard lock(mutex);
            // A route scripted with its query wins over the bare path.
            auto route = routes.end();
            // For GET /a?x=1 the order is GET with "/a?x=1", any method with it, GET with "/a",
            // any method with "/a". So a route for any method that has the query beats a GET route
            // for the bare path.
            for (const QByteArray &key : { request.target, request.path }) {
                route = routes.find({ request.method, key });
                if (route == routes.end()) {
                    route = routes.find({ QByteArray(), key });
                }
                if (route != routes.end()) {
                    break;
                }
            }
            if (route != routes.end()) {
                reply = route->next();
            } else {
                reply.status = 404;
            }
            // Recorded before any wait and also when no route matches, so a test can wait for the
            // request while its reply is still held.
            records.append(request);
        }

        if (reply.never) {
            WireServer::holdCurrentRequest(-1);
            return; // the connection is abandoned: nothing gets written
        }
        if (reply.delayMs > 0 && !WireServer::holdCurrentRequest(reply.delayMs)) {
            return;
        }
        // Looks again every few milliseconds; only the server's own thread waits.
        while (reply.hold && !reply.hold->isReleased()) {
            if (!WireServer::holdCurrentRequest(2)) {
                return;
            }
        }
        respond(
            reply, res,
            [this] {
                // A hold also ends when the server shuts down; that isn't the client hanging up.
                if (!stopping) {
                    ++hangUps;
                }
            },
            bodyBytesSent);
    }

    void setRoute(const QByteArray &method, const QByteArray &path, const QList<ScriptedReply> &replies)
    {
        const std::lock_guard lock(mutex);
        if (replies.isEmpty()) {
            routes.remove({ method, path }); // back to unscripted
        } else {
            // Replaces an earlier route for the same key and starts the sequence from its first
            // reply.
            routes.insert({ method, path }, Route { replies, 0 });
        }
    }

    WireServer server;
    const bool https;
    int port = -1;
    std::thread thread;
    // Set once run() has returned, so start() can tell a loop that failed from one that is slow.
    std::atomic<bool> listenerEnded = false;
    std::atomic<bool> stopping = false;
    std::atomic<qsizetype> hangUps = 0;
    std::atomic<qint64> bodyBytesSent = 0;

    mutable std::mutex mutex;
    QHash<RouteKey, Route> routes;
    QList<ReceivedRequest> records;
};

ScriptedServer::ScriptedServer()
    : d(std::make_unique<Impl>(nullptr))
{
    start();
}

ScriptedServer::ScriptedServer(const TlsIdentity &identity)
    : d(std::make_unique<Impl>(makeTlsContext(identity)))
{
    start();
}

void ScriptedServer::start()
{
    const httplib::Server::Handler handler
        = [impl = d.get()](const httplib::Request &req, httplib::Response &res) { impl->handle(req, res); };
    // The pattern matches every path, as handle() does the routing, so routes can change while the
    // server runs.
    d->server.Get(".*", handler)
        .Post(".*", handler)
        .Put(".*", handler)
        .Patch(".*", handler)
        .Delete(".*", handler)
        .Options(".*", handler);

    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) {
        qFatal("ScriptedServer: cannot listen on 127.0.0.1");
    }
    d->thread = std::thread([impl = d.get()] {
        impl->server.run();
        impl->listenerEnded = true;
    });
    // stop() only acts on a running server, so the destructor must not be able
    // to overtake the accept loop's start.
    while (!d->server.is_running()) {
        if (d->listenerEnded) {
            qFatal("ScriptedServer: the accept loop did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ScriptedServer::~ScriptedServer()
{
    // Set first, so requests cut off by the shutdown don't count as hang-ups. The join must come
    // before Impl is destroyed, as the thread works on it.
    d->stopping = true;
    d->server.interrupt();
    d->server.stop();
    d->thread.join();
}

QUrl ScriptedServer::baseUrl() const
{
    QUrl url;
    url.setScheme(d->https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(d->port);
    return url;
}

QUrl ScriptedServer::url(const QByteArray &pathAndQuery) const
{
    // `pathAndQuery` starts with '/' and is already percent-encoded; strict parsing gives an
    // invalid URL instead of mending a bad one.
    return QUrl::fromEncoded(baseUrl().toEncoded() + pathAndQuery, QUrl::StrictMode);
}

quint16 ScriptedServer::port() const
{
    return static_cast<quint16>(d->port);
}

void ScriptedServer::script(const QByteArray &method, const QByteArray &path, const ScriptedReply &reply)
{
    d->setRoute(method, path, { reply });
}

void ScriptedServer::script(const QByteArray &path, const ScriptedReply &reply)
{
    d->setRoute(QByteArray(), path, { reply });
}

void ScriptedServer::scriptSequence(const QByteArray &method, const QByteArray &path,
                                    const QList<ScriptedReply> &replies)
{
    d->setRoute(method, path, replies);
}

void ScriptedServer::scriptSequence(const QByteArray &path, const QList<ScriptedReply> &replies)
{
    d->setRoute(QByteArray(), path, replies);
}

QList<ReceivedRequest> ScriptedServer::received() const
{
    const std::lock_guard lock(d->mutex);
    return d->records;
}

qsizetype ScriptedServer::receivedCount() const
{
    const std::lock_guard lock(d->mutex);
    return d->records.size();
}

bool ScriptedServer::waitForRequests(qsizetype count, int timeoutMs) const
{
    // qWaitFor keeps the event loop running, so a client on this thread can go on working
    // meanwhile; more requests than `count` also satisfy it.
    return QTest::qWaitFor([this, count] { return receivedCount() >= count; }, timeoutMs);
}

qsizetype ScriptedServer::hangUps() const
{
    return d->hangUps;
}

bool ScriptedServer::waitForHangUps(qsizetype count, int timeoutMs) const
{
    return QTest::qWaitFor([this, count] { return hangUps() >= count; }, timeoutMs);
}

qint64 ScriptedServer::bodyBytesSent() const
{
    // Only bodies made with repeatedTo() are counted, in writeRepeated().
    return d->bodyBytesSent;
}

void ScriptedServer::reset()
{
    const std::lock_guard lock(d->mutex);
    // The counts of hang-ups and body bytes aren't cleared, so a test that goes on must compare
    // with their earlier values.
    d->routes.clear();
    d->records.clear();
}

} // namespace velira
