#pragma once

#include "service/premium_api.h"
#include "service/session_handlers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace velira {

// The login screen's state and its submission, without widgets.
class LoginFlow : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Ignored, // a login was already under way
        Invalid, // a field check failed; nothing was sent
        Failed, // the login or its adoption failed; see errorText()
        LoggedIn, // the session was handed to onLogin
        Abandoned, // the flow was destroyed while waiting
    };

    // `api` must outlive the flow.
    LoginFlow(PremiumApi &api, LoginHandler onLogin, QObject *parent = nullptr);

    // The field checks; each gives its message, or none when it passes.
    static std::optional<QString> checkEmail(const QString &email);
    static std::optional<QString> checkAccessCode(const QString &accessCode);

    bool busy() const { return m_busy; }
    bool obscureCode() const { return m_obscureCode; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    const std::optional<QString> &emailMessage() const { return m_emailMessage; }
    const std::optional<QString> &accessCodeMessage() const { return m_accessCodeMessage; }

    void toggleObscureCode();

    // Checks the fields, logs in with the texts as typed (the client trims
    // them) and hands the session to onLogin. While a login is under way a
    // second submission is ignored. After LoggedIn `busy` stays true: the
    // screen is about to close.
    QCoro::Task<Outcome> submit(QString email, QString accessCode);

Q_SIGNALS:
    // Any of the state above changed.
    void changed();

private:
    PremiumApi &m_api;
    LoginHandler m_onLogin;
    bool m_busy = false;
    bool m_obscureCode = true;
    std::optional<QString> m_errorText;
    std::optional<QString> m_emailMessage;
    std::optional<QString> m_accessCodeMessage;
};

} // namespace velira
