#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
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
    std::chrono::milliseconds deadline{12000};
    // False for a caller that only looks at the status: its answer counts
    // once the status has come, even when the body is then cut short.
    bool readsBody = true;
};

struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
};

// Sends one request through `http` and returns the status and body of the
// answer, whatever the status. The deadline counts from the hand-over to
// the client and covers redirects; when it passes the request is aborted
// and TimeoutError is thrown. Transport failures (including TLS errors and
// bodies shorter than announced) throw TransportError.
//
// Redirects are followed only within the same scheme, host and port, so
// neither the session header nor the body ever reaches another origin; any
// other redirect is returned as it came.
QCoro::Task<HttpResponse> exchange(QNetworkAccessManager &http, HttpRequest request,
                                   QList<QSslCertificate> trustedCertificates);

// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace velira
