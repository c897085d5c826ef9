#pragma once

#include "service/session_handlers.h"

#include <QStackedWidget>

namespace velira {

class BenefitsPage;
class BooksPage;
class HomePage;
class PremiumApi;
class ProfilePage;
class ShellState;

// The shell's five destinations, one page each, on a stack that follows the
// selected destination. "Ler" and "Perfil" hold a reader's page and a
// visitor's and show the one the session calls for; every page is fed from
// the shell's state.
class ShellDestinations : public QStackedWidget
{
    Q_OBJECT

public:
    ShellDestinations(PremiumApi &api, ShellState &state, LogoutHandler onLogout, QWidget *parent = nullptr);

    // The page of destination `index` as it stands now (reader's or
    // visitor's variant), and the one on screen.
    QWidget *page(int index) const;
    QWidget *currentPage() const;

    void setPurchasesEnabled(bool enabled);

private:
    BooksPage *buildBooksPage(bool showcaseMode);
    // The variants of the session (reader or visitor), then the home page.
    void showSession();
    void showHome();

    PremiumApi &m_api;
    ShellState &m_state;

    // Destinations whose page differs for a reader and a visitor hold both,
    // reader first.
    QStackedWidget *m_readSlot = nullptr;
    QStackedWidget *m_profileSlot = nullptr;
    BooksPage *m_library = nullptr;
    BooksPage *m_showcase = nullptr;
    HomePage *m_home = nullptr;
    BenefitsPage *m_benefits = nullptr;
    ProfilePage *m_profile = nullptr;
};

} // namespace velira
