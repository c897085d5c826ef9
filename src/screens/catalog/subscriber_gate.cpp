#include "subscriber_gate.h"

#include "buttons.h"
#include "card.h"
#include "colour_roles.h"
#include "icons.h"
#include "page_introduction.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velira {

SubscriberGate::SubscriberGate(std::function<void()> onOpenLogin,
                               std::function<void()> onOpenShowcase, QWidget *parent)
    : ScrollingColumn(parent)
    , m_onOpenLogin(std::move(onOpenLogin))
    , m_onOpenShowcase(std::move(onOpenShowcase))
{
    setObjectName(QStringLiteral("subscriberGate"));
    column()->addWidget(new PageIntroduction(QStringLiteral("Minha biblioteca"),
                                             QStringLiteral("Suas compras e obras da assinatura ficam aqui"),
                                             QStringLiteral("auto_stories_outline")));
    column()->addWidget(gateCard());
}

QWidget *SubscriberGate::gateCard()
{
    QFrame *card = makeCard();
    card->setObjectName(QStringLiteral("gateCard"));
    auto *content = new QVBoxLayout(card);
    content->setContentsMargins(24, 28, 24, 24);
    content->setSpacing(12);

    auto *books = new QLabel(card);
    books->setObjectName(QStringLiteral("gateIcon"));
    books->setPixmap(iconPixmap(u"library_books_outline", QColor::fromRgba(roles::accentGold), 64,
                                devicePixelRatioF()));
    books->setAlignment(Qt::AlignCenter);
    content->addWidget(books);

    auto *title = new QLabel(QStringLiteral("Entre na sua área de leitor"), card);
    title->setProperty("textRole", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    content->addWidget(title);

    auto *text = new QLabel(QStringLiteral("O aplicativo é aberto para todos. O acesso só é solicitado "
                                           "para visualizar livros comprados ou incluídos na assinatura."),
                            card);
    text->setProperty("textRole", QStringLiteral("muted"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(8);

    m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar na minha biblioteca"), u"login",
                         card);
    m_login->setObjectName(QStringLiteral("gateLoginButton"));
    connect(m_login, &QPushButton::clicked, this, [this] {
        if (m_onOpenLogin)
            m_onOpenLogin();
    });
    content->addWidget(m_login, 0, Qt::AlignHCenter);

    m_showcase = makeButton(ButtonVariant::Text, QStringLiteral("Conhecer livros e assinatura"),
                            u"storefront_outline", card);
    m_showcase->setObjectName(QStringLiteral("gateShowcaseButton"));
    connect(m_showcase, &QPushButton::clicked, this, [this] {
        if (m_onOpenShowcase)
            m_onOpenShowcase();
    });
    content->addWidget(m_showcase, 0, Qt::AlignHCenter);
    return card;
}

} // namespace velira
