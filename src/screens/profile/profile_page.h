#pragma once

#include "service/pending_request.h"
#include "service/reader_order.h"
#include "ui/scrolling_column.h"

#include <functional>

class QLabel;
class QPushButton;

namespace velira {

class OrdersArea;
class SiteLinkRow;

// The logged-in reader's "Perfil": who is logged in, the order history,
// links to the publisher's site, support and privacy pages, and logout.
class ProfilePage : public ScrollingColumn
{
    Q_OBJECT

public:
    ProfilePage(QString email, PendingRequest<OrderList> orders, std::function<void()> onLogout,
                QWidget *parent = nullptr);

    // The shell hands over a new e-mail or a new orders request.
    void setEmail(const QString &email);
    void setOrders(PendingRequest<OrderList> orders);

    QLabel *emailLabel() const { return m_email; }
    OrdersArea *ordersArea() const { return m_orders; }
    QPushButton *logoutButton() const { return m_logout; }
    QList<SiteLinkRow *> linkRows() const { return m_links; }

    static const QString versionLine;

private:
    QWidget *identityCard(const QString &email);
    QWidget *linksCard();

    QLabel *m_email = nullptr;
    OrdersArea *m_orders = nullptr;
    QPushButton *m_logout = nullptr;
    QList<SiteLinkRow *> m_links;
};

} // namespace velira
