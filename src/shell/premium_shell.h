#pragma once

#include "service/session_handlers.h"
#include "shell_state.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QStackedLayout;

namespace velira {

class NavigationBar;
class OperationalBlock;
class PageStack;
class PremiumApi;
class ReaderNotice;
class ShellDestinations;
class ShellTopBar;

// Screens that the shell pushes above itself and that live elsewhere.
struct ShellScreens
{
    // Pushes the login screen; completes when it has closed.
    std::function<QCoro::Task<>(PageStack &pages, PremiumApi &api, LoginHandler onLogin)> openLogin;
    // Pushes the assistant screen for `email`.
    std::function<void(PageStack &pages, PremiumApi &api, QString email, bool purchasesEnabled)>
        openAssistant;
};

// The main window's content once start-up is over: the top bar, the
// notice strip, the five destinations with the navigation bar, and the
// maintenance block that replaces all of them while the service says so.
// Everything it shows comes from its ShellState.
class PremiumShell : public QWidget
{
    Q_OBJECT

public:
    // `pages` is the stack the shell stands in; login and assistant are
    // pushed there. Both screens must be given.
    PremiumShell(PremiumApi &api, QString email, LoginHandler onLogin, LogoutHandler onLogout,
                 PageStack &pages, ShellScreens screens,
                 ShellState::Clock clock = std::chrono::steady_clock::now,
                 QWidget *parent = nullptr);
    ~PremiumShell() override;

    // A new session e-mail from the root; the same text changes nothing.
    void setEmail(const QString &email);

    ShellState &state() const { return *m_state; }

    // The page of destination `index` as it stands now (reader's or
    // visitor's variant), and the one on screen.
    QWidget *page(int index) const;
    QWidget *currentPage() const;

    bool showsMaintenance() const;
    ShellTopBar *topBar() const { return m_topBar; }
    ReaderNotice *notice() const { return m_notice; }
    NavigationBar *navigationBar() const { return m_navigation; }
    OperationalBlock *operationalBlock() const { return m_block; }

protected:
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *buildFrame();
    void applyConfig();
    void showMessage(const QString &text);
    void updateMessageInset();
    void openAssistant();
    // The shell's accessible name is the title of the page it shows.
    void nameAfterPage();

    PremiumApi &m_api;
    LoginHandler m_onLogin;
    LogoutHandler m_onLogout;
    PageStack &m_pages;
    ShellScreens m_screens;
    ShellState *m_state = nullptr;

    QStackedLayout *m_modes = nullptr;
    QWidget *m_frame = nullptr;
    OperationalBlock *m_block = nullptr;
    ShellTopBar *m_topBar = nullptr;
    ReaderNotice *m_notice = nullptr;
    ShellDestinations *m_destinations = nullptr;
    NavigationBar *m_navigation = nullptr;
};

} // namespace velira
