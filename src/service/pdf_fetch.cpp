#include "pdf_fetch.h"

#include "json_text.h"
#include "payload_decoding.h"
#include "premium_api.h"
#include "service_errors.h"

#include <QObject>

namespace velira {

namespace {

const QString notPdfText
    = QStringLiteral("O arquivo recebido não é um PDF. Tente novamente em alguns minutos.");

QString refusalText(int status, const QByteArray &body)
{
    // The service's own words when it gives any (decodePayload throws the
    // texts for a body that is not JSON).
    const Json payload = decodePayload(status, body, refusalShape());
    if (const Json *message = refusalMessage(payload))
        return jsonText(*message);
    return {};
}

} // namespace

bool looksLikePdf(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf("%PDF-");
    return at >= 0 && at < 1024;
}

// The book's download, beside the client's other calls: the same client,
// trust and redirect rules as every call that carries the session.
QCoro::Task<QByteArray> PremiumApi::fetchPdf(QUrl url, HeaderList headers, PdfFetchLimits limits,
                                             std::function<void(qint64, qint64)> progress, QObject *owner)
{
    HttpRequest request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    request.deadline = std::chrono::milliseconds(0); // a large book may take long; silence is what counts

    TransferRules rules;
    rules.silenceLimit = limits.silence;
    rules.sizeLimit = limits.size;
    rules.progress = std::move(progress);
    rules.owner = owner;
    // A book is the reader's alone: no copy of it may linger in freed memory.
    rules.wipeBuffers = true;
    rules.releasing = std::move(limits.releasing);

    HttpResponse response;
    try {
        response = co_await transfer(m_http, std::move(request), m_options.trustedCertificates, std::move(rules));
    } catch (const TooLargeError &error) {
        throw ServiceFailure(
            QStringLiteral("Este livro passa de %1 MB e não pode ser aberto no Leitor VELIRA.")
                .arg(error.limit() / (1024 * 1024)));
    }

    if (response.statusCode < 200 || response.statusCode > 299) {
        const QString message = refusalText(response.statusCode, response.body);
        throw PremiumApiException(message.isNull() ? QStringLiteral("Não foi possível concluir a operação.")
                                                   : message,
                                  response.statusCode);
    }
    if (!looksLikePdf(response.body)) {
        // A JSON answer with a message says why better than we can.
        QString message;
        try {
            message = refusalText(response.statusCode, response.body);
        } catch (const std::exception &) {
        }
        throw ServiceFailure(message.isEmpty() ? notPdfText : message);
    }
    co_return std::move(response.body);
}

} // namespace velira
