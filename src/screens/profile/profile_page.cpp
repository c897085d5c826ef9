/*
 * Lays out the logged-in reader's page as a fixed column: identity card, orders, links, logout
 * button and version line. The constructor builds everything once, with identityCard() and
 * linksCard() filling in the members they create. Later changes reach the existing widgets through
 * setEmail() and setOrders(), so the page is not rebuilt.
 */
#include "profile_page.h"

#include "orders_area.h"
#include "screens/common/open_external.h"
#include "screens/common/section_title.h"
#include "service/settings.h"
#include "site_link_row.h"
#include "ui/brand.h"
#include "ui/buttons.h"
#include "ui/card.h"
#include "ui/chip.h"
#include "ui/divider.h"
#include "ui/make_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velira {

// A fixed text: the running version travels in the service headers.
const QString ProfilePage::versionLine =
    QStringLiteral("VELIRA 0.7.1 (build 13) • O livro na palma da sua mão");

ProfilePage::ProfilePage(QString email, PendingRequest<OrderList> orders,
                         std::function<void()> onLogout, QWidget *parent)
    : ScrollingColumn(parent)
{
    setObjectName(QStringLiteral("profilePage"));
    // Also creates m_email, which setEmail() uses without a check.
    column()->addWidget(identityCard(email));
    column()->addSpacing(4);
    column()->addWidget(new SectionTitle(QStringLiteral("Meus pedidos")));
    // The request is handed on entirely; the page keeps no copy and reaches it through the area.
    m_orders = new OrdersArea(std::move(orders));
    column()->addWidget(m_orders);
    column()->addSpacing(4);
    column()->addWidget(linksCard());

    m_logout = makeButton(ButtonVariant::Danger, QStringLiteral("Sair deste aparelho"), u"logout");
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    // An empty callback is allowed and makes the button do nothing. The page does not change
    // itself at logout; that is up to the callback.
    connect(m_logout, &QPushButton::clicked, this, [onLogout = std::move(onLogout)] {
        if (onLogout)
            onLogout();
    });
    column()->addWidget(m_logout);

    QLabel *version = makeLabel(versionLine, TextRole::MutedSmall, LabelOption::Centred | LabelOption::Wrap);
    version->setObjectName(QStringLiteral("versionLine"));
    column()->addWidget(version);
}

QWidget *ProfilePage::identityCard(const QString &email)
{
    // Made without a parent; the constructor adds the returned card to the column, which takes it
    // over.
    QFrame *card = makeCard();
    auto *content = new QVBoxLayout(card);
    content->setContentsMargins(20, 18, 20, 20);
    content->setSpacing(8);
    content->addWidget(new Brand(86, card), 0, Qt::AlignHCenter);

    content->addWidget(
        makeLabel(QStringLiteral("Leitor VELIRA"), TextRole::Title, LabelOption::Centred, card));

    m_email = makeLabel(email, TextRole::Muted, LabelOption::Centred | LabelOption::Wrap, card);
    m_email->setObjectName(QStringLiteral("profileEmail"));
    content->addWidget(m_email);

    auto *chip = new ChipLabel(QStringLiteral("Acesso protegido"), QStringLiteral("verified"), card);
    chip->setObjectName(QStringLiteral("protectedChip"));
    content->addSpacing(4);
    content->addWidget(chip, 0, Qt::AlignHCenter);
    return card;
}

QWidget *ProfilePage::linksCard()
{
    struct Link
    {
        const char16_t *icon;
        const char16_t *label;
        const char16_t *trailing;
        const char16_t *path;
    };
    // Each path starts with a slash because it is appended directly to serviceSite().
    static constexpr Link links[] = {
        {u"language", u"Abrir site VELIRA", u"open_in_new", u"/"},
        {u"support_agent", u"Suporte", u"chevron_right", u"/contato.html"},
        {u"privacy_tip_outline", u"Política de privacidade", u"chevron_right", u"/politica.html"},
    };

    QFrame *card = makeCard();
    card->setObjectName(QStringLiteral("linksCard"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (const Link &link : links) {
        // m_links doubles as the mark for the first row: it is empty only before the first one is
        // added, so three links get two dividers. This relies on the function running once per
        // page.
        if (!m_links.isEmpty()) {
            auto *divider = new Divider(card);
            divider->setContentsMargins(16, 0, 16, 0);
            rows->addWidget(divider);
        }
        auto *row = new SiteLinkRow(QString::fromUtf16(link.icon), QString::fromUtf16(link.label),
                                    QString::fromUtf16(link.trailing), card);
        // Worked out while the page is built and copied into the lambda, so a row keeps its
        // address for the life of the page.
        const QString address = serviceSite() + QString::fromUtf16(link.path);
        connect(row, &SiteLinkRow::clicked, this, [this, address] { openExternal(this, address); });
        rows->addWidget(row);
        m_links.append(row);
    }
    return card;
}

void ProfilePage::setEmail(const QString &email)
{
    m_email->setText(email);
}

void ProfilePage::setOrders(PendingRequest<OrderList> orders)
{
    // The area itself decides whether the request is new enough to need a redraw.
    m_orders->setOrders(std::move(orders));
}

} // namespace velira
