#include "velira_premium_app.h"

#include "service/premium_api.h"
#include "splash.h"
#include "ui/brand.h"
#include "ui/message_bar.h"
#include "ui/page_stack.h"
#include "ui/screen_reader_roles.h"
#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace velira {

namespace {

// If the start-up screen is never painted (a window that starts covered or
// minimised), the restore starts anyway after this long.
constexpr std::chrono::milliseconds unpaintedStart { 250 };

QCoro::Task<> nothing()
{
    co_return;
}

SessionLimits limitsWith(std::chrono::milliseconds restoreTimeout)
{
    SessionLimits limits;
    limits.restoreStep = restoreTimeout;
    return limits;
}

} // namespace

QString VeliraPremiumApp::title()
{
    return QStringLiteral("VELIRA — O livro na palma da sua mão");
}

VeliraPremiumApp::VeliraPremiumApp(PremiumApi &api, std::chrono::milliseconds restoreTimeout,
                                   ShellFactory shellFactory,
                                   std::shared_ptr<PremiumSessionStore> sessionStore, QWidget *parent)
    : QWidget(parent)
    , m_background(QStringLiteral("appBackground"))
    , m_fonts(QStringLiteral("appFonts"))
    , m_shellFactory(std::move(shellFactory))
{
    // The start-up screen's mark decodes and its fonts load beside the rest
    // of the building; its first frame waits for neither.
    Brand::prepare(Splash::brandDiameter, m_background);
    Splash::prepare(m_fonts);
    // The theme (its style sheet above all) waits until the start-up screen
    // has painted: that screen needs none of it, and the first frame comes
    // sooner without it.
    useScreenReaderRoles();
    setWindowTitle(title());
    setObjectName(QStringLiteral("veliraPremiumApp"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    if (!sessionStore)
        sessionStore = std::make_shared<SecurePremiumSessionStore>();
    m_session = new SessionController(api, std::move(sessionStore), limitsWith(restoreTimeout), this);

    m_pages = new PageStack(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    m_messages = new MessageBar(this);

    m_splash = new Splash(m_background);
    m_pages->setBase(m_splash);
    // The restore waits for the start-up screen's first paint, so nothing
    // delays it.
    m_splash->installEventFilter(this);
    m_restoreFallback.setSingleShot(true);
    m_restoreFallback.setInterval(unpaintedStart);
    connect(&m_restoreFallback, &QTimer::timeout, this, &VeliraPremiumApp::startRestore);

    connect(m_session, &SessionController::restoringChanged, this, [this](bool restoring) {
        if (!restoring)
            showShell();
    });
    connect(m_session, &SessionController::sessionEmailChanged, this, [this](const QString &email) {
        if (m_shell && m_setShellEmail)
            m_setShellEmail(email);
    });
}

VeliraPremiumApp::~VeliraPremiumApp() = default;

QSize VeliraPremiumApp::sizeHint() const
{
    return { 1180, 800 };
}

bool VeliraPremiumApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splash && !m_restoreStarted) {
        if (event->type() == QEvent::Show)
            m_restoreFallback.start();
        else if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &VeliraPremiumApp::startRestore);
    }
    return QWidget::eventFilter(watched, event);
}

void VeliraPremiumApp::applyLook()
{
    if (m_lookApplied)
        return;
    m_lookApplied = true;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme().apply(*app);
}

void VeliraPremiumApp::startRestore()
{
    if (m_restoreStarted)
        return;
    m_restoreStarted = true;
    m_restoreFallback.stop();
    if (m_splash)
        m_splash->removeEventFilter(this);
    applyLook();
    m_session->restoreSession();
}

void VeliraPremiumApp::showShell()
{
    if (m_shell)
        return;
    applyLook();
    const QPointer<SessionController> session(m_session);
    const ShellInputs inputs {
        m_session->api(),
        m_session->sessionEmail(),
        [session](QString email, QString token) {
            return session ? session->onLogin(std::move(email), std::move(token)) : nothing();
        },
        [session] { return session ? session->logout() : nothing(); },
        *m_pages,
    };
    ShellHandle handle = m_shellFactory(inputs);
    m_shell = handle.widget;
    m_setShellEmail = std::move(handle.setEmail);
    m_pages->setBase(handle.widget);
    m_splash = nullptr; // the stack deletes it
    Q_EMIT shellShown();
}

} // namespace velira
