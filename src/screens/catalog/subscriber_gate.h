#pragma once

#include "ui/scrolling_column.h"

#include <functional>

class QPushButton;

namespace velira {

// The visitor's "Ler": why logging in is needed, with the ways to the
// login screen and to the showcase. Shows no books.
class SubscriberGate : public ScrollingColumn
{
    Q_OBJECT

public:
    SubscriberGate(std::function<void()> onOpenLogin, std::function<void()> onOpenShowcase,
                   QWidget *parent = nullptr);

    QPushButton *loginButton() const { return m_login; }
    QPushButton *showcaseButton() const { return m_showcase; }

private:
    QWidget *gateCard();

    std::function<void()> m_onOpenLogin;
    std::function<void()> m_onOpenShowcase;
    QPushButton *m_login = nullptr;
    QPushButton *m_showcase = nullptr;
};

} // namespace velira
