#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace velira {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    HeaderList headers;                // sent in this order
    std::optional<QByteArray> body;    // POST only
    // From the hand-over to the client, redirects included; zero or less
    // for none (a transfer that only limits silence, see TransferRules).
    std::chrono::milliseconds deadline{12000};
    // False for a caller that only looks at the status: its answer counts
    // once the status has come, and the body is not read at all.
    bool readsBody = true;
};

struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
};

// Largest body of an answer read by default: about two and a half times a
// catalog of 50,000 books.
inline constexpr qint64 answerSizeLimit = qint64(64) * 1024 * 1024;

// What a long transfer (a book) adds to an exchange.
struct TransferRules
{
    // No byte for this long aborts with TimeoutError; zero for no such limit.
    std::chrono::milliseconds silenceLimit{0};
    // A body (announced or received) larger than this aborts with
    // TooLargeError, before the bytes over it are kept. Every answer has one.
    qint64 sizeLimit = answerSizeLimit;
    // Bytes of the final answer's body received so far, and its announced
    // length (-1 when not announced). Not called for redirects.
    std::function<void(qint64 received, qint64 total)> progress;
    // When set, its destruction aborts the transfer (TransportError).
    QPointer<QObject> owner;
    // The body is secret: every buffer it leaves behind (outgrown, cut
    // short, given up on abort, cancel, time-out or size) is overwritten
    // before it is freed. Qt's own socket buffers are out of reach.
    bool wipeBuffers = false;
    // Shown each buffer given back, after its wiping (for tests).
    std::function<void(QByteArrayView)> releasing;
};

// Bytes Qt may hold for a reply before it stops reading the connection: a
// transfer ends within about this much (plus the system's socket buffers)
// of its size limit, however fast the bytes come. Smaller, Qt's network
// thread waits on ours too often: 1 MB took a book twice as long as none.
inline constexpr qint64 replyReadBuffer = 2 * 1024 * 1024;

// Sends one request through `http` and returns the status and body of the
// answer, whatever the status. The deadline counts from the hand-over to
// the client and covers redirects; when it passes the request is aborted
// and TimeoutError is thrown. Transport failures (including TLS errors, a
// certificate made out to another host, and bodies shorter than announced)
// throw TransportError; a body over answerSizeLimit throws TooLargeError.
//
// Redirects are followed only within the same scheme, host and port, so
// neither the session header nor the body ever reaches another origin; any
// other redirect is returned as it came.
// With `rules` for time, size and progress; nothing kept in any cache.
// The body grows with the bytes that came, never with an announced length
// (BodyBuffer).
QCoro::Task<HttpResponse> transfer(QNetworkAccessManager &http, HttpRequest request,
                                   QList<QSslCertificate> trustedCertificates, TransferRules rules);

// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace velira
