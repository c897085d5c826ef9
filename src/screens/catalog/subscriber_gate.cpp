/*
 * Builds the page a visitor sees in place of a library: an introduction above one card with two
 * buttons. The constructor stores both callbacks, then gateCard() assembles the card and sets
 * m_login and m_showcase, so the button accessors are valid once construction ends. Each click
 * handler looks up its callback through the gate at the time of the click.
 */
#include "subscriber_gate.h"

#include "screens/common/colour_roles.h"
#include "screens/common/page_introduction.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/message_card.h"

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

// Creates the card and fills it in reading order: picture, login button, showcase button. Call it
// once, as a second call would point m_login and m_showcase at the new card's buttons.
QWidget *SubscriberGate::gateCard()
{
    auto *card = new MessageCard(QStringLiteral("Entre na sua área de leitor"),
                                 QStringLiteral("O aplicativo é aberto para todos. O acesso só é solicitado "
                                                "para visualizar livros comprados ou incluídos na assinatura."),
                                 MessageCard::Alignment::Centred);
    card->setObjectName(QStringLiteral("gateCard"));

    auto *books = new QLabel;
    books->setObjectName(QStringLiteral("gateIcon"));
    // The pixmap is rendered for the pixel ratio known at construction and is not rendered again
    // here if the window moves to a screen with another ratio.
    books->setPixmap(iconPixmap(u"library_books_outline", QColor::fromRgba(roles::accentGold), 64,
                                devicePixelRatioF()));
    card->addPicture(books);

    m_login = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar na minha biblioteca"), u"login");
    m_login->setObjectName(QStringLiteral("gateLoginButton"));
    connect(m_login, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called, so a gate built without this callback just
        // ignores the click.
        if (m_onOpenLogin)
            m_onOpenLogin();
    });
    card->addButton(m_login);

    m_showcase = makeButton(ButtonVariant::Text, QStringLiteral("Conhecer livros e assinatura"),
                            u"storefront_outline");
    m_showcase->setObjectName(QStringLiteral("gateShowcaseButton"));
    connect(m_showcase, &QPushButton::clicked, this, [this] {
        if (m_onOpenShowcase)
            m_onOpenShowcase();
    });
    card->addButton(m_showcase);
    return card;
}

} // namespace velira
