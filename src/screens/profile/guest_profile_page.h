#pragma once

#include "ui/scrolling_column.h"

#include <functional>

class QPushButton;

namespace velira {

// The visitor's "Perfil": browsing as a guest, with the ways to log in and
// to the showcase.
class GuestProfilePage : public ScrollingColumn
{
    Q_OBJECT

public:
    GuestProfilePage(std::function<void()> onOpenLogin, std::function<void()> onOpenShowcase,
                     QWidget *parent = nullptr);

    QPushButton *loginButton() const { return m_login; }
    QPushButton *showcaseButton() const { return m_showcase; }

private:
    QPushButton *m_login = nullptr;
    QPushButton *m_showcase = nullptr;
};

} // namespace velira
