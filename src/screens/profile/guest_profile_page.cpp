#include "guest_profile_page.h"

#include "buttons.h"
#include "card.h"
#include "page_introduction.h"

#include <QLabel>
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

    QFrame *card = makeCard();
    auto *content = new QVBoxLayout(card);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(10);

    auto *title = new QLabel(QStringLiteral("Você está navegando como visitante"), card);
    title->setProperty("textRole", QStringLiteral("title"));
    title->setWordWrap(true);
    content->addWidget(title);

    auto *text = new QLabel(QStringLiteral("Explore a vitrine sem cadastro. Entre quando quiser "
                                           "sincronizar suas obras e benefícios."),
                            card);
    text->setProperty("textRole", QStringLiteral("muted"));
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(6);

    m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar ou ativar acesso"), u"login", card);
    m_login->setObjectName(QStringLiteral("guestLoginButton"));
    connect(m_login, &QPushButton::clicked, this, [onOpenLogin = std::move(onOpenLogin)] {
        if (onOpenLogin)
            onOpenLogin();
    });
    content->addWidget(m_login);

    m_showcase = makeButton(ButtonVariant::Outlined, QStringLiteral("Ir para a vitrine"),
                            u"storefront_outline", card);
    m_showcase->setObjectName(QStringLiteral("guestShowcaseButton"));
    connect(m_showcase, &QPushButton::clicked, this, [onOpenShowcase = std::move(onOpenShowcase)] {
        if (onOpenShowcase)
            onOpenShowcase();
    });
    content->addWidget(m_showcase);
    column()->addWidget(card);
}

} // namespace velira
