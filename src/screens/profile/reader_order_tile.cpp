/*
 * Builds one row of the order history from a ReaderOrder, entirely in the constructor. The status
 * is used twice: orderTone() colours the badge, and detailText() puts it into words beside the
 * date and reference. The tile does not keep the order, so a changed order needs a new tile.
 */
#include "reader_order_tile.h"

#include "order_format.h"
#include "screens/common/money.h"
#include "ui/clamped_label.h"
#include "ui/icon_badge.h"
#include "ui/make_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velira {

ReaderOrderTile::ReaderOrderTile(const ReaderOrder &order, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("orderTile"));
    const QColor tone = orderTone(order.status);
    QColor disc = tone;
    // The disc is the icon's own colour at 16% opacity, so both follow the status.
    disc.setAlphaF(0.16f);
    auto *badge = new IconBadge(QStringLiteral("receipt_long"), tone, disc, 40, 20, this);
    badge->setObjectName(QStringLiteral("orderBadge"));

    m_title = new ClampedLabel(order.title, 2, this);
    m_title->setObjectName(QStringLiteral("orderTitle"));
    setTextRole(m_title, TextRole::BodyStrong);

    // Two lines match the text detailText() makes: status and date first, reference second.
    m_detail = new ClampedLabel(detailText(order), 2, this);
    m_detail->setObjectName(QStringLiteral("orderDetail"));
    setTextRole(m_detail, TextRole::MutedSmall);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);

    // An amount of zero or less gets no label at all, and m_amount stays nullptr.
    if (order.amount > 0) {
        m_amount = makeLabel(money(order.amount), TextRole::Gold, {}, this);
        m_amount->setObjectName(QStringLiteral("orderAmount"));
        row->addWidget(m_amount, 0, Qt::AlignVCenter);
    }
    setAccessibleName(order.title);
}

QString ReaderOrderTile::detailText(const ReaderOrder &order)
{
    // The status part is never left out, as an empty status has words of its own. Without a date
    // there is no bullet, and without a reference no line break, so an order with neither reads
    // just "Aprovado".
    QString text = orderStatus(order.status);
    if (!order.createdAt.isEmpty())
        text += QStringLiteral(" • ") + readerDate(order.createdAt);
    if (!order.reference.isEmpty())
        text += u'\n' + order.reference;
    return text;
}

} // namespace velira
