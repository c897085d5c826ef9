#include "http_exchange.h"

#include "deadline.h"
#include "service_errors.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace velira {

namespace {

constexpr int maximumRedirects = 5;

struct ReplyDeleter
{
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
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ProtocolFailure || error == QNetworkReply::UnknownNetworkError
        || error == QNetworkReply::UnknownProxyError;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest buildRequest(const HttpRequest &request, const QList<QSslCertificate> &trusted)
{
    QNetworkRequest networkRequest(request.url);
    // Redirects are ours to judge (see exchange()).
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!trusted.isEmpty()) {
        // Per request, so the trust never leaks into other requests.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trusted);
        networkRequest.setSslConfiguration(ssl);
    }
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

bool bodyCutShort(QNetworkReply &reply, const QByteArray &body)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid())
        return false;
    // A compressed body is inflated by Qt; its announced length is not comparable.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    return body.size() < announced.toLongLong();
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

QCoro::Task<HttpResponse> exchange(QNetworkAccessManager &http, HttpRequest request,
                                   QList<QSslCertificate> trustedCertificates)
{
    const QDeadlineTimer deadline(request.deadline, Qt::PreciseTimer);
    const QUrl origin = request.url;

    for (int hop = 0;; ++hop) {
        ReplyHandle reply(send(http, request, trustedCertificates));
        // Lives with the reply; firing aborts it, which finishes it at once.
        auto *timer = new QTimer(reply.get());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        bool timedOut = false;
        QNetworkReply *const pending = reply.get();
        // Even a precise timer is re-checked: the limit must never end early.
        QObject::connect(timer, &QTimer::timeout, pending, [&timedOut, &deadline, timer, pending] {
            if (!deadline.hasExpired()) {
                timer->start(remainingUpTo(deadline));
                return;
            }
            timedOut = true;
            pending->abort();
        });
        timer->start(remainingUpTo(deadline));

        if (!reply->isFinished())
            co_await reply.get();
        timer->stop();

        if (timedOut)
            throw TimeoutError();

        const QNetworkReply::NetworkError error = reply->error();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (isConnectionError(error) || !statusAttribute.isValid())
            throw TransportError(connectionFailureText(error));

        HttpResponse response{statusAttribute.toInt(), reply->readAll()};
        if (bodyCutShort(*reply, response.body))
            throw TransportError(connectionFailureText(QNetworkReply::RemoteHostClosedError));

        if (!isRedirect(response.statusCode) || hop >= maximumRedirects)
            co_return response;
        const QByteArray location = reply->rawHeader("Location");
        const QUrl target = request.url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
        if (location.isEmpty() || !target.isValid() || !isSameOrigin(origin, target))
            co_return response;

        request.url = target;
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
