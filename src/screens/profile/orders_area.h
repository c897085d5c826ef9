#pragma once

#include "service/pending_request.h"
#include "service/reader_order.h"

#include <QWidget>

class QVBoxLayout;

namespace velira {

// The part of the profile page that follows the orders request: a spinner
// while it runs, then the failure, the empty note or the list of orders.
class OrdersArea : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { Loading, Failed, Empty, List };

    explicit OrdersArea(PendingRequest<OrderList> orders, QWidget *parent = nullptr);

    // Follows `orders` from now on; a request it no longer holds is ignored.
    void setOrders(PendingRequest<OrderList> orders);
    Shown shown() const { return m_shown; }

private:
    void redraw();
    QWidget *loadingCard();
    QWidget *failedCard(std::exception_ptr error);
    QWidget *emptyCard();
    QWidget *listCard(const OrderList &orders);

    PendingRequest<OrderList> m_orders;
    QMetaObject::Connection m_watch;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_card = nullptr;
    Shown m_shown = Shown::Loading;
    PendingStatus m_drawn = PendingStatus::Loading;
};

} // namespace velira
