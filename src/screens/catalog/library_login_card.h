#pragma once

#include <QFrame>

#include <functional>

class QToolButton;

namespace velira {

// The visitor's library shelf: an invitation to log in. Only the arrow
// button at its end reacts, opening the login screen.
class LibraryLoginCard : public QFrame
{
    Q_OBJECT

public:
    explicit LibraryLoginCard(std::function<void()> onOpenLogin, QWidget *parent = nullptr);

    QToolButton *loginButton() const { return m_login; }

private:
    QToolButton *m_login = nullptr;
};

} // namespace velira
