/*
 * Holds a login form's state and runs one submission at a time: field checks, the service login,
 * then the handover to the login handler. Changes are announced through changed(), after which a
 * view reads the getters again. A failed login or handover becomes text in m_errorText instead of
 * leaving submit() as an exception.
 */
#include "login_flow.h"

#include "service/service_errors.h"

namespace velira {

LoginFlow::LoginFlow(PremiumApi &api, LoginHandler onLogin, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_onLogin(std::move(onLogin))
{
}

std::optional<QString> LoginFlow::checkEmail(const QString &email)
{
    // Only an "@" is looked for: "a@" passes, "a" does not.
    if (email.trimmed().contains(u'@'))
        return std::nullopt;
    return QStringLiteral("Informe um e-mail válido.");
}

std::optional<QString> LoginFlow::checkAccessCode(const QString &accessCode)
{
    if (!accessCode.trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("Informe seu código de acesso.");
}

void LoginFlow::toggleObscureCode()
{
    m_obscureCode = !m_obscureCode;
    Q_EMIT changed();
}

QCoro::Task<LoginFlow::Outcome> LoginFlow::submit(QString email, QString accessCode)
{
    if (m_busy)
        co_return Outcome::Ignored;

    m_emailMessage = checkEmail(email);
    m_accessCodeMessage = checkAccessCode(accessCode);
    if (m_emailMessage || m_accessCodeMessage) {
        // An earlier login's message stays beside the field messages.
        Q_EMIT changed();
        co_return Outcome::Invalid;
    }

    // Set before the first wait, so a second submission arriving meanwhile stops at the check
    // above.
    m_busy = true;
    m_errorText.reset();
    Q_EMIT changed();

    // The flow may be destroyed while waiting (its screen closed): the
    // session is still handed over, but nothing is shown.
    const QPointer<LoginFlow> self(this);
    // Copied into the coroutine, since members cannot be read once the flow is destroyed.
    PremiumApi &api = m_api;
    const LoginHandler onLogin = m_onLogin;
    std::exception_ptr failure;
    try {
        const QString token = co_await api.login(email, accessCode);
        co_await onLogin(email.trimmed(), token);
    } catch (...) {
        failure = std::current_exception();
    }

    if (!self)
        co_return Outcome::Abandoned;
    if (!failure)
        co_return Outcome::LoggedIn;
    m_errorText = velira::errorText(failure);
    m_busy = false;
    Q_EMIT changed();
    co_return Outcome::Failed;
}

} // namespace velira
