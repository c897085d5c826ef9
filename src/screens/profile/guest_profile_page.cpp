/*
 * Builds the page a visitor sees: an introduction and one card with two buttons, each of which
 * calls a function handed to the constructor. The page itself neither logs in nor navigates.
 */
#include "guest_profile_page.h"

#include "screens/common/page_introduction.h"
#include "ui/buttons.h"
#include "ui/message_card.h"

#include <QVBoxLayout>


namespace velira {

GuestProfilePage::GuestProfilePage(std::function<void()> onOpenLogin,
                                   std::function<void()> onOpenShowcase, QWidget *parent)
    : ScrollingColumn(parent)
{
    setObjectName(QStringLiteral("guestProfilePage"));
    column()->addWidget(new PageIntroduction(QStringLiteral("Área do leitor"),
                                             QStringLiteral("Compras, assinatura e biblioteca pessoal"),
                                             QStringLiteral("person_outline")));

    auto *card = new MessageCard(QStringLiteral("Você está navegando como visitante"),
                                 QStringLiteral("Explore a vitrine sem cadastro. Entre quando quiser "
                                                "sincronizar suas obras e benefícios."),
                                 MessageCard::Alignment::Start);

    m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar ou ativar acesso"), u"login");
    m_login->setObjectName(QStringLiteral("guestLoginButton"));
    // The callback is moved into the lambda, so it lives as long as the connection, and the
    // parameter must not be used after this line.
    connect(m_login, &QPushButton::clicked, this, [onOpenLogin = std::move(onOpenLogin)] {
        // Calling an empty std::function throws std::bad_function_call, so a page made without a
        // callback has a button that does nothing.
        if (onOpenLogin)
            onOpenLogin();
    });
    card->addButton(m_login);

    m_showcase = makeButton(ButtonVariant::Outlined, QStringLiteral("Ir para a vitrine"),
                            u"storefront_outline");
    m_showcase->setObjectName(QStringLiteral("guestShowcaseButton"));
    connect(m_showcase, &QPushButton::clicked, this, [onOpenShowcase = std::move(onOpenShowcase)] {
        if (onOpenShowcase)
            onOpenShowcase();
    });
    // Joins the card after the login button, which puts the filled button first and the outlined
    // one second.
    card->addButton(m_showcase);
    column()->addWidget(card);
}

} // namespace velira
