#pragma once

#include "assistant_reply.h"
#include "catalog_payload.h"
#include "http_exchange.h"
#include "json_text.h"
#include "pdf_fetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace velira {

using OrderedJson = nlohmann::ordered_json;

// Where the client talks to and how long it waits. The defaults are this
// build's settings; tests and the demo build name another site and trust
// extra certificate authorities.
struct PremiumApiOptions
{
    QString site;
    QList<QSslCertificate> trustedCertificates;
    std::chrono::milliseconds requestTimeout{12000};
    std::chrono::milliseconds assistantTimeout{18000};
    std::chrono::milliseconds flagTimeout{12000};
    // The largest answer read from the service (the book has a bound of
    // its own, see TransferRules).
    qint64 answerLimit = answerSizeLimit;

    static PremiumApiOptions built();
};

// The application's only client of the publisher's service. Failures are
// thrown into the awaiting coroutine: PremiumApiException for a refused or
// unreadable answer (one over `answerLimit` included), ServiceFailure for
// the client's own refusals, and TimeoutError, TransportError,
// DecodingError (service_errors.h).
class PremiumApi : public QObject
{
    Q_OBJECT

public:
    // `http` is owned by the creator and outlives the client.
    PremiumApi(QNetworkAccessManager &http, QString appVersion, QString buildNumber,
               PremiumApiOptions options = PremiumApiOptions::built(), QObject *parent = nullptr);

    const QString &appVersion() const { return m_appVersion; }
    const QString &buildNumber() const { return m_buildNumber; }
    const PremiumApiOptions &options() const { return m_options; }
    QNetworkAccessManager &httpClient() const { return m_http; }

    // The session token; never the empty text.
    const std::optional<QString> &token() const { return m_token; }
    // A token with a control character would inject headers: such a token,
    // like an empty one, leaves the client without a session.
    void setToken(const QString &token);
    void clearToken();
    static bool isUsableToken(const QString &token);

    // "X-VELIRA-App-Version", "X-VELIRA-Platform", "X-VELIRA-Device-Name"
    // and, with a session, "Authorization", in this order.
    HeaderList authHeaders() const;

    QCoro::Task<Json> request(QString action, std::optional<OrderedJson> body = std::nullopt,
                              QString method = QStringLiteral("GET"));
    static Json decodePayload(int statusCode, const QByteArray &body);

    QCoro::Task<QString> login(QString email, QString accessCode);
    QCoro::Task<> logout();
    // Whether the service takes the session's token: none of the answer's
    // content is read, so none of it is kept (an empty object).
    QCoro::Task<Json> profile();
    QUrl readerUri(const QString &bookId) const;

    QCoro::Task<PremiumCatalogPayload> catalogPayload();
    QCoro::Task<BookList> library();
    QCoro::Task<OrderList> orders();

    // Reads the PDF at `url` (a readerUri) into memory with exactly
    // `headers`, through the same path as every call that carries the
    // session. Throws a ServiceError whose text is what the reader shows: the
    // service's "message" for a refusal, a time-out on silence, a file too
    // large, cut short, or not a PDF at all. `progress` gets (received,
    // announced or -1); `owner`'s destruction aborts.
    QCoro::Task<QByteArray> fetchPdf(QUrl url, HeaderList headers, PdfFetchLimits limits,
                                     std::function<void(qint64, qint64)> progress, QObject *owner);

    QCoro::Task<AssistantReply> askAssistant(QString email, QString message, QString sessionId);
    QCoro::Task<> reportAssistantReply(QString email, QString question, QString answer);

private:
    QUrl endpoint(const QString &path) const;
    TransferRules answerRules() const;
    // `request` keeping only what `shape` (a constant) reads of a success.
    QCoro::Task<Json> requestIn(const JsonShape &shape, QString action, std::optional<OrderedJson> body,
                                QString method);
    // The request frame up to the answer's bytes.
    QCoro::Task<HttpResponse> send(QString action, std::optional<OrderedJson> body, QString method);
    QString versionText() const;
    QCoro::Task<HttpResponse> post(const QString &path, const OrderedJson &body,
                                   std::chrono::milliseconds deadline, bool readsBody = true);

    QNetworkAccessManager &m_http;
    QString m_appVersion;
    QString m_buildNumber;
    PremiumApiOptions m_options;
    std::optional<QString> m_token;
    // Bumped at every change of token, so a late logout can tell whether
    // the token it carried is still the current one.
    quint64 m_tokenGeneration = 0;
};

} // namespace velira
