/*
 * Shows one card at a time for the current state of an orders request. setOrders() takes a
 * request, watches it if it is still loading, and calls redraw(), which builds the card for the
 * request's status and replaces the previous one. When the watched request settles, redraw() runs
 * again. m_drawn remembers the status the card was built from, so handing over the same request
 * twice does not rebuild it.
 */
#include "orders_area.h"

#include "reader_order_tile.h"
#include "service/service_errors.h"
#include "ui/card.h"
#include "ui/clamped_label.h"
#include "ui/divider.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velira {

namespace {

// A card with one row: an icon, a bold title and a line under it.
QFrame *noteCard(const QString &iconName, QRgb iconColour, const QString &title, QLabel *line,
                 QWidget *parent)
{
    QFrame *card = makeCard(parent);
    auto *icon = new QLabel(card);
    icon->setPixmap(iconPixmap(iconName, QColor::fromRgba(iconColour), 30, card->devicePixelRatioF()));
    icon->setFixedSize(30, 30);

    QLabel *heading = makeLabel(title, TextRole::BodyStrong, LabelOption::Wrap, card);
    heading->setObjectName(QStringLiteral("ordersTitle"));
    // The callers make the line without a parent; from here the card owns it and deletes it.
    line->setParent(card);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(heading);
    texts->addWidget(line);

    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

OrdersArea::OrdersArea(PendingRequest<OrderList> orders, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ordersArea"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setOrders(std::move(orders));
}

void OrdersArea::setOrders(PendingRequest<OrderList> orders)
{
    // The test for m_card lets the constructor's first call through, when nothing has been drawn
    // yet. The status is compared too: the same request may have settled since its card was drawn,
    // and then it must be drawn again.
    if (m_card && orders == m_orders && orders.status() == m_drawn)
        return;
    // Drops the watch on the previous request, so that its late answer cannot trigger a redraw for
    // the new one.
    disconnect(m_watch);
    m_orders = std::move(orders);
    // Only a loading request still has an outcome to wait for; a settled one is drawn once, just
    // below.
    if (m_orders.isLoading())
        m_watch = m_orders.onSettled(this, [this] { redraw(); });
    redraw();
}

void OrdersArea::redraw()
{
    QWidget *card = nullptr;
    switch (m_orders.status()) {
    case PendingStatus::Loading:
        m_shown = Shown::Loading;
        card = loadingCard();
        break;
    case PendingStatus::Failed:
        m_shown = Shown::Failed;
        card = failedCard(m_orders.error());
        break;
    case PendingStatus::Finished:
        // A finished request with no orders is a state of its own, with a note in place of an
        // empty list.
        m_shown = m_orders.value().isEmpty() ? Shown::Empty : Shown::List;
        card = m_orders.value().isEmpty() ? emptyCard() : listCard(m_orders.value());
        break;
    }
    // Recorded together with the card, so that setOrders() can tell whether the card is still up
    // to date.
    m_drawn = m_orders.status();
    if (m_card) {
        // Hidden at once: deleted later, it would otherwise be painted
        // beside the new card until then.
        m_card->hide();
        // Taken out of the layout now, because the deletion waits for the event loop and the old
        // card would keep its place until then.
        m_layout->removeWidget(m_card);
        m_card->deleteLater();
    }
    m_card = card;
    m_layout->addWidget(m_card);
    // Shown now, not on a later turn, so the area is never without a card.
    if (isVisible())
        m_card->show();
}

QWidget *OrdersArea::loadingCard()
{
    QFrame *card = makeCard(this);
    card->setObjectName(QStringLiteral("ordersLoading"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 22, 18, 22);
    row->addWidget(new Spinner(28, card), 0, Qt::AlignCenter);
    return card;
}

QWidget *OrdersArea::failedCard(std::exception_ptr error)
{
    // Limited to two lines, so a long error text cannot stretch the card.
    auto *text = new ClampedLabel(errorText(error), 2);
    text->setObjectName(QStringLiteral("ordersError"));
    setTextRole(text, TextRole::Muted);
    QFrame *card = noteCard(QStringLiteral("cloud_off_outline"), Theme::mutedText,
                            QStringLiteral("Histórico temporariamente indisponível"), text, this);
    card->setObjectName(QStringLiteral("ordersFailed"));
    return card;
}

QWidget *OrdersArea::emptyCard()
{
    QLabel *text = makeLabel(QStringLiteral("Suas compras VELIRA aparecerão aqui."), TextRole::Muted,
                             LabelOption::Wrap);
    QFrame *card = noteCard(QStringLiteral("receipt_long_outline"), Theme::accentGold,
                            QStringLiteral("Nenhum pedido encontrado"), text, this);
    card->setObjectName(QStringLiteral("ordersEmpty"));
    return card;
}

QWidget *OrdersArea::listCard(const OrderList &orders)
{
    QFrame *card = makeCard(this);
    card->setObjectName(QStringLiteral("ordersList"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        // Dividers go between orders, not around them: three orders get two dividers, a single
        // order none.
        if (i > 0) {
            auto *divider = new Divider(card);
            // The side margins equal those inside ReaderOrderTile, so the line starts and ends
            // with the tile's content.
            divider->setContentsMargins(16, 0, 16, 0);
            divider->setObjectName(QStringLiteral("orderDivider"));
            column->addWidget(divider);
        }
        column->addWidget(new ReaderOrderTile(orders[i], card));
    }
    return card;
}

} // namespace velira
