#pragma once

#include "shell/premium_shell.h"
#include "shell_service.h"
#include "ui/navigation_bar.h"
#include "ui/page_stack.h"

#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace velira {

// A shell standing in a real page stack, as the root shows it, against the
// scripted service. The login and assistant screens are recorded; the login
// screen closes at once.
class ShellWindow
{
public:
    struct AssistantCall
    {
        QString email;
        bool purchasesEnabled;
    };

    // `prepare` scripts more of the service before the shell's first requests.
    ShellWindow(const QString &email, const ServiceAnswer &first, QSize size = { 1280, 800 },
                ShellState::Clock clock = std::chrono::steady_clock::now,
                const std::function<void(ShellService &)> &prepare = {})
    {
        service.answer(first);
        if (prepare)
            prepare(service);
        stack.resize(size);
        // The window is already up (start-up screen) when the shell arrives.
        stack.show();
        ShellScreens screens;
        screens.openLogin = [this](PageStack &, PremiumApi &, LoginHandler) -> QCoro::Task<> {
            ++loginsOpened;
            co_return;
        };
        screens.openAssistant = [this](PageStack &, PremiumApi &, QString email, bool purchases) {
            assistantCalls.append({ email, purchases });
        };
        shell = new PremiumShell(
            service.api, email,
            [this](QString email, QString) -> QCoro::Task<> {
                logins << email;
                co_return;
            },
            [this]() -> QCoro::Task<> {
                ++logouts;
                co_return;
            },
            stack, std::move(screens), std::move(clock));
        stack.setBase(shell);
    }

    ShellState &state() const { return shell->state(); }

    // Clicks navigation destination `index`.
    void choose(int index) const { QTest::mouseClick(shell->navigationBar()->button(index), Qt::LeftButton); }

    ShellService service;
    PageStack stack;
    PremiumShell *shell = nullptr;
    int loginsOpened = 0;
    int logouts = 0;
    QStringList logins;
    QList<AssistantCall> assistantCalls;
};

} // namespace velira
