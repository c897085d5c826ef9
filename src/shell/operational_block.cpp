/*
 * Builds a maintenance card inside a scroll area that fills the widget. The block holds no service
 * state: a click on the retry button only runs the callback given at construction. PremiumShell
 * passes one that refreshes its state, and its applyConfig() decides whether the block stays on
 * screen.
 */
#include "operational_block.h"

#include "ui/brand.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/message_card.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr int cardWidth = 420;

} // namespace

OperationalBlock::OperationalBlock(std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_onRetry(std::move(onRetry))
{
    setObjectName(QStringLiteral("operationalBlock"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("black"));

    auto *card = new MessageCard(QStringLiteral("Manutenção programada"),
                                 QStringLiteral("Estamos cuidando do VELIRA Leitor. Sua conta e seus "
                                                "livros permanecem seguros."),
                                 MessageCard::Alignment::Centred);
    card->setObjectName(QStringLiteral("maintenanceCard"));
    card->setMaximumWidth(cardWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->titleLabel()->setObjectName(QStringLiteral("maintenanceTitle"));
    card->addPicture(new Brand(92));

    auto *tools = new QLabel;
    tools->setObjectName(QStringLiteral("maintenanceIcon"));
    tools->setPixmap(iconPixmap(u"handyman", QColor::fromRgba(Theme::accentGold), 52,
                                devicePixelRatioF()));
    card->addPicture(tools);

    m_retry = makeButton(ButtonVariant::Outlined, QStringLiteral("Verificar novamente"), u"refresh");
    m_retry->setObjectName(QStringLiteral("retryButton"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a block built without a callback ignores the
        // click.
        if (m_onRetry)
            m_onRetry();
    });
    card->addButton(m_retry);

    // Centred both ways; scrolls when the window is smaller than the card.
    auto *centre = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The large factor gives the card nearly all the width up to its maximum. With 800 pixels, 764
    // remain inside the margins: the card takes 420 and each side about 172.
    row->addWidget(card, 1000);
    row->addStretch(1);
    auto *outer = new QVBoxLayout(centre);
    outer->setContentsMargins(18, 18, 18, 18);
    outer->addStretch(1);
    // The card was created without a parent; joining the layout of `centre` makes it a child of
    // that widget.
    outer->addLayout(row);
    outer->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets `centre` grow with the viewport; at its own size hint the stretches would have no room
    // to share.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(centre);

    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

} // namespace velira
