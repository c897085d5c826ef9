/*
 * Builds the service client's exceptions, each holding its text as a QString and in UTF-8, and
 * turns caught errors into text for a screen.
 */
#include "service_errors.h"

namespace velira {

// m_utf8 is made from m_text because `text` has been moved from by then; this relies on m_text
// being declared first.
ServiceError::ServiceError(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

PremiumApiException::PremiumApiException(QString message, int statusCode)
    : ServiceError(std::move(message))
    , m_statusCode(statusCode)
{
}

TimeoutError::TimeoutError()
    : ServiceError(QStringLiteral("O serviço VELIRA demorou demais para responder. "
                                  "Verifique sua conexão e tente novamente."))
{
}

TransportError::TransportError(QString text)
    : ServiceError(std::move(text))
{
}

// The division drops fractions: a limit of 20971520 bytes reads as 20 MB, and one below 1 MB as 0.
TooLargeError::TooLargeError(qint64 limit, int statusCode)
    : ServiceError(QStringLiteral("A resposta do serviço VELIRA passou do tamanho permitido (%1 MB).")
                       .arg(limit / (1024 * 1024)))
    , m_limit(limit)
    , m_statusCode(statusCode)
{
}

DecodingError::DecodingError(QString text)
    : ServiceError(std::move(text))
{
}

namespace {

QString withoutExceptionPrefix(QString text)
{
    static const QString prefix = QStringLiteral("Exception: ");
    // Finds the prefix anywhere, not just at the start: "A: Exception: b" becomes "A: b".
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0)
        text.remove(at, prefix.size());
    return text;
}

} // namespace

QString errorText(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const ServiceError *>(&error))
        return withoutExceptionPrefix(own->text());
    return withoutExceptionPrefix(QString::fromUtf8(error.what()));
}

QString errorText(std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined behaviour, so it yields an empty text first.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Não foi possível concluir a operação.");
    }
}

} // namespace velira
