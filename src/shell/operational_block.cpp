#include "operational_block.h"

#include "brand.h"
#include "buttons.h"
#include "card.h"
#include "icons.h"
#include "theme.h"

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
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("black"));

    QFrame *card = makeCard();
    card->setObjectName(QStringLiteral("maintenanceCard"));
    card->setMaximumWidth(cardWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *content = new QVBoxLayout(card);
    content->setContentsMargins(28, 28, 28, 28);
    content->setSpacing(14);
    content->addWidget(new Brand(92, card), 0, Qt::AlignHCenter);

    auto *tools = new QLabel(card);
    tools->setObjectName(QStringLiteral("maintenanceIcon"));
    tools->setPixmap(iconPixmap(u"handyman", QColor::fromRgba(Theme::accentGold), 52,
                                devicePixelRatioF()));
    tools->setAlignment(Qt::AlignCenter);
    content->addWidget(tools);

    auto *title = new QLabel(QStringLiteral("Manutenção programada"), card);
    title->setObjectName(QStringLiteral("maintenanceTitle"));
    title->setProperty("textRole", QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    content->addWidget(title);

    auto *text = new QLabel(QStringLiteral("Estamos cuidando do VELIRA Leitor. Sua conta e seus "
                                           "livros permanecem seguros."),
                            card);
    text->setProperty("textRole", QStringLiteral("muted"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(6);

    m_retry = makeButton(ButtonVariant::Outlined, QStringLiteral("Verificar novamente"), u"refresh",
                         card);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    content->addWidget(m_retry, 0, Qt::AlignHCenter);

    // Centred both ways; scrolls when the window is smaller than the card.
    auto *centre = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 1000);
    row->addStretch(1);
    auto *outer = new QVBoxLayout(centre);
    outer->setContentsMargins(18, 18, 18, 18);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(centre);

    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

} // namespace velira
