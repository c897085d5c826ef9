#pragma once

#include <QString>

#include <exception>

namespace velira {

// Base of every failure the service client raises. `text()` is what a
// screen may show; what() carries the same text in UTF-8.
class ServiceError : public std::exception
{
public:
    explicit ServiceError(QString text);
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The service refused the request, or answered with a body that is not JSON.
class PremiumApiException : public ServiceError
{
public:
    PremiumApiException(QString message, int statusCode);
    const QString &message() const noexcept { return text(); }
    int statusCode() const noexcept { return m_statusCode; }

private:
    int m_statusCode;
};

// A failure of the client's own that carries only a message
// ("A sessão não foi criada.", the assistant's refusals).
class ServiceFailure : public ServiceError
{
public:
    using ServiceError::ServiceError;
};

// No answer within the request's deadline.
class TimeoutError : public ServiceError
{
public:
    TimeoutError();
};

// The connection failed: no network, name not found, refused or
// unverifiable TLS, a body cut short.
class TransportError : public ServiceError
{
public:
    explicit TransportError(QString text);
};

// The answer is larger than the transfer allows. `statusCode` is the
// answer's status when it had come, else 0.
class TooLargeError : public ServiceError
{
public:
    explicit TooLargeError(qint64 limit, int statusCode = 0);
    qint64 limit() const noexcept { return m_limit; }
    int statusCode() const noexcept { return m_statusCode; }

private:
    qint64 m_limit;
    int m_statusCode;
};

// The answer could not be read: not UTF-8, or JSON of the wrong shape.
class DecodingError : public ServiceError
{
public:
    explicit DecodingError(QString text);
};

// The text a screen shows for a failure: the message alone, with the first
// "Exception: " in it removed.
QString errorText(const std::exception &error);
QString errorText(std::exception_ptr error);

} // namespace velira
