#include "shell_placeholder.h"

#include "brand.h"
#include "buttons.h"
#include "login_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velira {

namespace {

class ShellPlaceholder final : public QWidget
{
public:
    explicit ShellPlaceholder(const ShellInputs &inputs)
        : m_api(inputs.api)
        , m_onLogin(inputs.onLogin)
        , m_onLogout(inputs.onLogout)
        , m_pages(inputs.pages)
    {
        setObjectName(QStringLiteral("shellPlaceholder"));
        auto *title = new QLabel(QStringLiteral("Em construção"), this);
        title->setProperty("textRole", QStringLiteral("title"));
        auto *text = new QLabel(QStringLiteral("A janela principal do VELIRA Leitor ainda está sendo construída."),
                                this);
        text->setProperty("textRole", QStringLiteral("muted"));
        text->setWordWrap(true);
        m_who = new QLabel(this);
        m_who->setObjectName(QStringLiteral("placeholderSession"));
        m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar"), u"login", this);
        m_logout = makeButton(ButtonVariant::Outlined, QStringLiteral("Sair"), u"logout", this);
        for (QLabel *label : {title, text, m_who})
            label->setAlignment(Qt::AlignCenter);

        auto *column = new QVBoxLayout(this);
        // This stretch and the equal one at the end keep the content vertically centred.
        column->addStretch(1);
        column->addWidget(new Brand(92, this), 0, Qt::AlignHCenter);
        column->addSpacing(16);
        column->addWidget(title);
        column->addWidget(text);
        column->addSpacing(12);
        column->addWidget(m_who);
        column->addSpacing(12);
        column->addWidget(m_login, 0, Qt::AlignHCenter);
        column->addWidget(m_logout, 0, Qt::AlignHCenter);
        column->addStretch(1);

        connect(m_login, &QPushButton::clicked, this, [this] { openLoginScreen(m_pages, m_api, m_onLogin); });
        connect(m_logout, &QPushButton::clicked, this, [this] { m_onLogout(); });
        // Comes last because setEmail uses the label and both buttons, which must exist by then.
        setEmail(inputs.email);
    }

    // An empty e-mail means a visitor. The two conditions are opposites, so exactly one button is
    // offered at a time.
    void setEmail(const QString &email)
    {
        m_who->setText(email.isEmpty() ? QStringLiteral("Visitante") : email);
        m_login->setVisible(email.isEmpty());
        m_logout->setVisible(!email.isEmpty());
    }

private:
    // Held by reference, like m_pages, so both must outlive this widget.
    PremiumApi &m_api;
    LoginCallback m_onLogin;
    LogoutCallback m_onLogout;
    PageStack &m_pages;
    QLabel *m_who = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_logout = nullptr;
};

} // namespace

ShellHandle makeShellPlaceholder(const ShellInputs &inputs)
{
    // Created without a parent, so ownership passes to whoever receives the handle.
    auto *shell = new ShellPlaceholder(inputs);
    // The returned function may outlive the widget; the QPointer turns null on deletion and later
    // calls then do nothing.
    const QPointer<ShellPlaceholder> guard(shell);
    return {shell, [guard](const QString &email) {
                if (guard)
                    guard->setEmail(email);
            }};
}

} // namespace velira
