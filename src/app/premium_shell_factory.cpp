/*
 * Assembles the main window from the root's inputs and returns it with a function that changes its
 * email later.
 */
#include "premium_shell_factory.h"

#include "login_screen.h"
#include "screens/reading/assistant/reader_assistant_screen.h"
#include "shell/premium_shell.h"

#include <QPointer>

namespace velira {

ShellHandle makePremiumShell(const ShellInputs &inputs)
{
    ShellScreens screens;
    screens.openLogin = openLoginScreen;
    screens.openAssistant = openAssistantScreen;
    auto *shell = new PremiumShell(inputs.api, inputs.email, inputs.onLogin, inputs.onLogout,
                                   inputs.pages, std::move(screens));
    // The returned function may outlive the shell; the guard is then null and the call does
    // nothing.
    const QPointer<PremiumShell> guard(shell);
    return {shell, [guard](const QString &email) {
                if (guard)
                    guard->setEmail(email);
            }};
}

} // namespace velira
