/*
 * Carries one HTTP request to its final answer as a coroutine, sending a new request for each
 * redirect it follows within the first URL's origin. During a hop, the reply's signals and two
 * timers write into one shared HopState, and whatever ends the hop early notes its reason there
 * before aborting the reply. Once the reply has finished, transfer() turns that reason into an
 * exception, or else checks the connection, collects the last bytes and decides whether to return
 * or go on. Statuses such as 404 are returned like any other answer, not thrown.
 */
#include "http_exchange.h"

#include "body_buffer.h"
#include "byte_wipe.h"
#include "deadline.h"
#include "freed_memory.h"
#include "service_errors.h"
#include "tls_trust.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace velira {

namespace {

// Hops count from 0, so at most six requests go out; a redirect answering the sixth is returned as
// it is.
constexpr int maximumRedirects = 5;

struct ReplyDeleter
{
    // Deletion is deferred because the coroutine may resume from inside one of the reply's own
    // signals, where deleting the sender directly is not allowed.
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QString connectionFailureText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Não foi possível confirmar a identidade do serviço VELIRA. "
                              "A conexão segura foi recusada.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("O serviço VELIRA não foi encontrado. Verifique sua conexão com a internet "
                              "e tente novamente.");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("A conexão com o serviço VELIRA foi interrompida. Tente novamente.");
    default:
        return QStringLiteral("Não foi possível conectar ao serviço VELIRA. Verifique sua conexão com a "
                              "internet e tente novamente.");
    }
}

// Errors of the connection itself, as opposed to an HTTP answer whose
// status Qt also reports as an error.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    // Qt numbers its connection and proxy errors below ContentAccessDenied, where the errors made
    // from HTTP statuses begin. ProtocolFailure lies above that border and has to be named.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ProtocolFailure || error == QNetworkReply::UnknownNetworkError
        || error == QNetworkReply::UnknownProxyError;
}

bool isRedirect(int status)
{
    // Other 3xx statuses, such as 304, count as final answers.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest buildRequest(const HttpRequest &request, const QList<QSslCertificate> &trusted)
{
    QNetworkRequest networkRequest(request.url);
    // Redirects are ours to judge (see transfer()).
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    // No answer is ever stored, even if a cache were set on the client.
    // (AlwaysNetwork would add headers of its own; the client has no cache to read.)
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt 6.4's HTTP/2 reads every frame as it comes, whatever the reply's
    // read buffer: only HTTP/1.1 lets the connection wait (see transfer()).
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    trustAlso(networkRequest, trusted);
    return networkRequest;
}

QNetworkReply *send(QNetworkAccessManager &http, const HttpRequest &request,
                    const QList<QSslCertificate> &trusted)
{
    const QNetworkRequest networkRequest = buildRequest(request, trusted);
    if (request.method == "GET")
        return http.get(networkRequest);
    // A custom verb keeps Qt from adding a Content-Type of its own to a
    // body sent without one.
    return http.sendCustomRequest(networkRequest, request.method, request.body.value_or(QByteArray()));
}

// Why this side ended a hop. It is set before abort(), which finishes the reply at once and leaves
// the same cancelled error whatever the reason was. An abort with None means that only the status
// was wanted.
enum class HopFailure { None, Timeout, TooLarge, Cancelled, OtherHost };

// What the signal handlers and transfer() share during one hop. The handlers hold its address,
// hence no copies, and it keeps only a reference to the rules, which must outlive it.
struct HopState
{
    HopState(const TransferRules &rules, bool readsBody)
        : rules(rules)
        , readsBody(readsBody)
        , body(rules.wipeBuffers, rules.releasing)
    {
    }
    HopState(const HopState &) = delete;
    HopState &operator=(const HopState &) = delete;
    ~HopState()
    {
        // Runs however the hop ends, exceptions included. The pieces are given back here, before
        // the member's own destructor would do it, so that returnFreedMemory() finds them already
        // freed.
        body.clear();
        if (body.largest() >= largeAnswerBytes)
            returnFreedMemory();
    }

    // Lets go of `bytes` the way the rules ask.
    void release(QByteArray &bytes) const
    {
        if (rules.wipeBuffers && !bytes.isEmpty()) {
            wipe(bytes);
            if (rules.releasing)
                rules.releasing(bytes);
        }
        bytes = QByteArray();
    }

    const TransferRules &rules;
    const bool readsBody;
    BodyBuffer body;
    // Stays -1 while the length is unknown, and is passed to the progress callback like that.
    qint64 announced = -1;
    int status = 0;
    bool headSeen = false;
    bool redirect = false;
    HopFailure failure = HopFailure::None;
};

// Judges the answer by its head, once: the first call that finds a status does the work, and later
// ones return at once. Both metaDataChanged and onBytes() lead here, so the order in which the
// signals come does not matter.
void onHead(HopState &state, const TransferRules &rules, QNetworkReply &reply)
{
    if (state.headSeen)
        return;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    state.headSeen = true;
    state.status = status.toInt();
    state.redirect = isRedirect(state.status);
    // A redirect is read on even when only the status is wanted, since it may still have to be
    // followed.
    if (!state.readsBody && !state.redirect) {
        // The status is the answer; none of the body is read.
        reply.abort();
        return;
    }
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    // A compressed answer keeps its length unknown, which leaves the size limit to onBytes()
    // alone.
    if (length.isValid() && (encoding.isEmpty() || encoding == "identity"))
        state.announced = length.toLongLong();
    // Refused before any of the body is taken; a length equal to the limit still passes.
    if (state.announced > rules.sizeLimit) {
        state.failure = HopFailure::TooLarge;
        reply.abort();
        return;
    }
    state.body.expect(state.announced);
}

// Moves the waiting bytes into the body. It serves readyRead and is called once more by transfer()
// after the reply has finished, so it must cope with nothing being there.
void onBytes(HopState &state, const TransferRules &rules, QNetworkReply &reply)
{
    if (state.failure != HopFailure::None)
        return;
    onHead(state, rules, reply);
    if (!state.readsBody && !state.redirect)
        return;
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return;
    // Looked at before the bytes are taken: what passes the limit is never kept.
    if (state.body.size() + available > rules.sizeLimit) {
        state.failure = HopFailure::TooLarge;
        reply.abort();
        return;
    }
    state.body.append(reply, available);
    // Progress is told of the final answer only, never of a redirect's body.
    if (rules.progress && !state.redirect)
        rules.progress(state.body.size(), state.announced);
}

// Tells whether fewer bytes came than were announced, as when 500 of 800 arrive. With no length
// given, nothing can be concluded and the body passes as whole.
bool bodyCutShort(QNetworkReply &reply, qint64 received)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid())
        return false;
    // A compressed body is inflated by Qt; its announced length is not comparable.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    return received < announced.toLongLong();
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    // Fills in the port a URL leaves out, so https without a port equals https with 443. Other
    // schemes without a port give -1 and match only each other.
    const auto defaultPort = [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// The request, certificates and rules are taken by value because they must last across
// suspensions; `http` is only referred to and has to outlive the transfer.
QCoro::Task<HttpResponse> transfer(QNetworkAccessManager &http, HttpRequest request,
                                   QList<QSslCertificate> trustedCertificates, TransferRules rules)
{
    // One deadline covers all hops, so a redirect gets only the time that is left. Zero or less
    // means no limit.
    const QDeadlineTimer deadline = request.deadline.count() > 0
        ? QDeadlineTimer(request.deadline, Qt::PreciseTimer)
        : QDeadlineTimer(QDeadlineTimer::Forever);
    const QUrl origin = request.url;
    // Remembered at the start, because a null owner later on could mean either that none was given
    // or that it has been destroyed.
    const bool ownerWatched = !rules.owner.isNull();

    for (int hop = 0;; ++hop) {
        if (ownerWatched && rules.owner.isNull())
            throw TransportError(connectionFailureText(QNetworkReply::OperationCanceledError));
        ReplyHandle reply(send(http, request, trustedCertificates));
        QNetworkReply *const pending = reply.get();
        HopState state(rules, request.readsBody);
        // Without a bound Qt reads on into memory while the bytes already
        // there wait for this thread; with one the connection waits instead.
        pending->setReadBufferSize(std::min(replyReadBuffer, rules.sizeLimit + 1));
        refuseOtherHosts(*pending, [&state] { state.failure = HopFailure::OtherHost; });

        // Both timers live with the reply; firing aborts it, which finishes it at once.
        auto *limit = new QTimer(pending);
        limit->setSingleShot(true);
        limit->setTimerType(Qt::PreciseTimer);
        // Even a precise timer is re-checked: the limit must never end early.
        QObject::connect(limit, &QTimer::timeout, pending, [&state, &deadline, limit, pending] {
            if (!deadline.hasExpired()) {
                // Firing with 3 ms left, for instance, starts the timer again for those 3 ms.
                limit->start(remainingUpTo(deadline));
                return;
            }
            state.failure = HopFailure::Timeout;
            pending->abort();
        });
        if (!deadline.isForever())
            limit->start(remainingUpTo(deadline));
        QTimer *silence = nullptr;
        // Limits the gap between arrivals, not the whole transfer: each readyRead starts it
        // afresh. It runs from the sending on, so the wait for the first bytes counts too.
        if (rules.silenceLimit.count() > 0) {
            silence = new QTimer(pending);
            silence->setSingleShot(true);
            silence->setTimerType(Qt::PreciseTimer);
            silence->setInterval(rules.silenceLimit);
            QObject::connect(silence, &QTimer::timeout, pending, [&state, pending] {
                state.failure = HopFailure::Timeout;
                pending->abort();
            });
            silence->start();
        }
        QMetaObject::Connection ownerGone;
        if (rules.owner)
            ownerGone = QObject::connect(rules.owner.data(), &QObject::destroyed, pending, [&state, pending] {
                state.failure = HopFailure::Cancelled;
                pending->abort();
            });
        QObject::connect(pending, &QNetworkReply::metaDataChanged, pending, [&state, &rules, pending] {
            onHead(state, rules, *pending);
        });
        QObject::connect(pending, &QNetworkReply::readyRead, pending, [&state, &rules, pending, silence] {
            if (silence)
                silence->start();
            onBytes(state, rules, *pending);
        });

        if (!reply->isFinished())
            co_await pending;
        // The reply outlives this hop until its deferred deletion; nothing may reach `state` then.
        QObject::disconnect(ownerGone);
        limit->stop();
        if (silence)
            silence->stop();

        // Comes before the look at the reply's own error, where every abort made here would appear
        // as a mere cancelled connection.
        switch (state.failure) {
        case HopFailure::None:
            break;
        case HopFailure::Timeout:
            throw TimeoutError();
        case HopFailure::TooLarge:
            throw TooLargeError(rules.sizeLimit, state.status);
        case HopFailure::Cancelled:
            throw TransportError(connectionFailureText(QNetworkReply::OperationCanceledError));
        case HopFailure::OtherHost:
            throw TransportError(connectionFailureText(QNetworkReply::SslHandshakeFailedError));
        }

        const QNetworkReply::NetworkError error = reply->error();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Has to precede the connection check: onHead() aborted this reply on purpose, and its
        // cancelled error would otherwise be thrown as a failure.
        if (!request.readsBody && statusAttribute.isValid() && !isRedirect(statusAttribute.toInt()))
            co_return HttpResponse{statusAttribute.toInt(), {}};
        if (isConnectionError(error) || !statusAttribute.isValid())
            throw TransportError(connectionFailureText(error));

        // Takes what arrived without a readyRead having been handled, such as when the reply was
        // finished before the wait. Only after this can the received size be compared with the
        // announced one.
        onBytes(state, rules, *pending);
        if (state.failure == HopFailure::TooLarge)
            throw TooLargeError(rules.sizeLimit, state.status);
        if (bodyCutShort(*reply, state.body.size()))
            throw TransportError(connectionFailureText(QNetworkReply::RemoteHostClosedError));
        HttpResponse response{statusAttribute.toInt(), state.body.take()};

        if (!isRedirect(response.statusCode) || hop >= maximumRedirects)
            co_return response;
        const QByteArray location = reply->rawHeader("Location");
        // A relative Location is resolved against the URL of this hop, while the origin compared
        // below stays that of the first request.
        const QUrl target = request.url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
        // A redirect that cannot be followed, or leads to another origin, is itself the answer.
        // The request's headers and body are therefore not sent on to another origin.
        if (location.isEmpty() || !target.isValid() || !isSameOrigin(origin, target))
            co_return response;

        state.release(response.body);
        request.url = target;
        // A POST answered with 307 is sent again with its body; answered with 303 it goes on as a
        // GET, without the body and the Content-Type that described it. The other headers stay.
        const bool keepMethod = response.statusCode == 307 || response.statusCode == 308;
        if (!keepMethod && request.method != "GET") {
            request.method = "GET";
            request.body.reset();
            request.headers.removeIf([](const auto &header) {
                return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
    }
}

} // namespace velira
