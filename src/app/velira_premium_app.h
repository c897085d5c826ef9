#pragma once

#include "app/session/session_controller.h"
#include "login_flow.h"
#include "service/worker_thread.h"
#include "splash.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace velira {

class MessageBar;
class PageStack;
class PremiumApi;

using LogoutCallback = std::function<QCoro::Task<>()>;

// What the root hands the main window when the start-up is over.
struct ShellInputs
{
    PremiumApi &api;
    QString email; // "" for a visitor
    LoginHandler onLogin; // the session's onLogin
    LogoutCallback onLogout; // the session's logout
    PageStack &pages; // the stack the shell stands in, for pushing pages
};

// The main window as the root hosts it: the widget it shows for the rest
// of the run, and where later changes of the session e-mail go (the same
// shell lives on and reacts to them).
struct ShellHandle
{
    QWidget *widget = nullptr;
    std::function<void(const QString &email)> setEmail;
};

// Builds the main window; called once, when the restore has ended.
using ShellFactory = std::function<ShellHandle(const ShellInputs &inputs)>;

// The application's window. It applies the theme, shows the start-up
// screen while the stored session is restored, then the shell for the rest
// of the run. It owns the session state, the page stack and the message
// bar; the service client belongs to main and outlives it.
class VeliraPremiumApp : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds standardRestoreTimeout { 3000 };
    static QString title();

    // `restoreTimeout` limits each of the two waiting steps of the restore.
    // Without a store the platform's secure store is used. The theme and
    // the restore come once the start-up screen has been painted.
    VeliraPremiumApp(PremiumApi &api, std::chrono::milliseconds restoreTimeout, ShellFactory shellFactory,
                     std::shared_ptr<PremiumSessionStore> sessionStore = {}, QWidget *parent = nullptr);
    ~VeliraPremiumApp() override;

    SessionController &session() const { return *m_session; }
    PageStack &pages() const { return *m_pages; }
    // The start-up screen while it is shown; null afterwards.
    Splash *splash() const { return m_splash; }
    // The shell once the restore has ended; null before.
    QWidget *shell() const { return m_shell; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The restore has ended and the shell is shown.
    void shellShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Theme for the whole application, once, after the first frame.
    void applyLook();
    void startRestore();
    void showShell();

    // Background work of the start-up: the brand mark's decoding, and the
    // start-up screen's fonts beside it.
    WorkerThread m_background;
    WorkerThread m_fonts;
    SessionController *m_session = nullptr;
    PageStack *m_pages = nullptr;
    MessageBar *m_messages = nullptr;
    QPointer<Splash> m_splash;
    ShellFactory m_shellFactory;
    QPointer<QWidget> m_shell;
    std::function<void(const QString &)> m_setShellEmail;
    QTimer m_restoreFallback;
    bool m_restoreStarted = false;
    bool m_lookApplied = false;
};

} // namespace velira
