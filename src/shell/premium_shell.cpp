#include "premium_shell.h"

#include "operational_block.h"
#include "reader_notice.h"
#include "screens/catalog/books_page.h"
#include "service/premium_api.h"
#include "service/settings.h"
#include "shell_destinations.h"
#include "shell_top_bar.h"
#include "ui/announcer.h"
#include "ui/message_bar.h"
#include "ui/navigation_bar.h"
#include "ui/page_stack.h"
#include "ui/pull_to_refresh.h"
#include "ui/tab_order.h"

#include <QGuiApplication>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace velira {

namespace {

QList<NavigationDestination> destinations()
{
    QList<NavigationDestination> all = {
        {QStringLiteral("Início"), QStringLiteral("home_outline"), QStringLiteral("home")},
        {QStringLiteral("Ler"), QStringLiteral("auto_stories_outline"), QStringLiteral("auto_stories")},
        {QStringLiteral("Loja"), QStringLiteral("storefront_outline"), QStringLiteral("storefront")},
        {QStringLiteral("Clube"), QStringLiteral("workspace_premium_outline"),
         QStringLiteral("workspace_premium")},
        {QStringLiteral("Perfil"), QStringLiteral("person_outline"), QStringLiteral("person")},
    };
    for (int i = 0; i < all.size(); ++i)
        all[i].shortcut = QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
    return all;
}

} // namespace

PremiumShell::PremiumShell(PremiumApi &api, QString email, LoginHandler onLogin,
                           LogoutHandler onLogout, PageStack &pages, ShellScreens screens,
                           ShellState::Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_onLogin(std::move(onLogin))
    , m_onLogout(std::move(onLogout))
    , m_pages(pages)
    , m_screens(std::move(screens))
{
    setObjectName(QStringLiteral("premiumShell"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("page"));
    Q_ASSERT(m_screens.openLogin && m_screens.openAssistant);

    m_state = new ShellState(api, std::move(email), std::move(clock), this);
    m_state->watchApplicationState(qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    // The login screen outlives nothing of the shell: it gets copies.
    m_state->setLoginOpener([&pages, &api, open = m_screens.openLogin, onLogin = m_onLogin] {
        return open(pages, api, onLogin);
    });

    m_frame = buildFrame();
    m_block = new OperationalBlock([this] { m_state->refresh(); });
    m_modes = new QStackedLayout(this);
    m_modes->addWidget(m_frame);
    m_modes->addWidget(m_block);

    // The destinations follow the state themselves; the bar follows it here.
    connect(m_state, &ShellState::destinationChanged, m_navigation, &NavigationBar::setCurrentIndex);
    // A screen reader hears where the reader now is.
    connect(m_state, &ShellState::destinationChanged, this, [this] {
        nameAfterPage();
        announce(this, accessibleName());
    });
    connect(m_state, &ShellState::emailChanged, this, &PremiumShell::nameAfterPage);
    connect(m_state, &ShellState::configChanged, this, &PremiumShell::applyConfig);
    connect(m_state, &ShellState::message, this, &PremiumShell::showMessage);
    connect(&m_pages, &PageStack::topChanged, this, &PremiumShell::updateMessageInset);
    applyConfig();
    nameAfterPage();
}

PremiumShell::~PremiumShell() = default;

void PremiumShell::nameAfterPage()
{
    // The page's own title where it has one ("Minha biblioteca"), else its
    // destination's; the page stack says it when the shell comes on top.
    const QWidget *page = currentPage();
    const QString title = page ? page->accessibleName() : QString();
    setAccessibleName(title.isEmpty() ? destinations().value(m_state->destinationIndex()).label : title);
}

void PremiumShell::setEmail(const QString &email)
{
    m_state->setEmail(email);
}

QWidget *PremiumShell::buildFrame()
{
    auto *frame = new QWidget;
    m_topBar = new ShellTopBar(frame);
    connect(m_topBar, &ShellTopBar::assistantRequested, this, &PremiumShell::openAssistant);
    const auto refreshAll = [this] {
        m_state->refresh({.announceNewBooks = true, .showConfirmation = true});
        // The showcase or library on screen shows its pull spinner until
        // that refresh has ended.
        if (auto *books = qobject_cast<BooksPage *>(currentPage()))
            books->pull()->refresh();
    };
    connect(m_topBar, &ShellTopBar::refreshRequested, this, refreshAll);
    // The window's one F5, as "Atualizar": on the frame, so it sleeps while
    // a page is pushed above the shell or the maintenance block stands.
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), frame);
    refreshKey->setObjectName(QStringLiteral("refreshShortcut"));
    refreshKey->setContext(Qt::WindowShortcut);
    connect(refreshKey, &QShortcut::activated, this, refreshAll);

    m_notice = new ReaderNotice({}, frame);
    m_notice->hide();

    m_navigation = new NavigationBar(destinations(), frame);
    m_navigation->setObjectName(QStringLiteral("navigationBar"));
    connect(m_navigation, &NavigationBar::destinationChosen, this,
            [this](int index) { m_state->selectDestination(index); });

    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    column->addWidget(m_notice);
    m_destinations = new ShellDestinations(m_api, *m_state, m_onLogout);
    m_navigation->setCurrentIndex(m_state->destinationIndex());
    column->addWidget(m_destinations, 1);
    column->addWidget(m_navigation);
    return frame;
}

void PremiumShell::applyConfig()
{
    const ReaderAppConfig &config = m_state->config();
    const QString notice = ReaderNotice::textFor(config);
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
    m_destinations->setPurchasesEnabled(config.purchasesEnabled);
    m_modes->setCurrentWidget(m_state->inMaintenance() ? static_cast<QWidget *>(m_block) : m_frame);
    updateMessageInset();
}

bool PremiumShell::showsMaintenance() const
{
    return m_modes->currentWidget() == m_block;
}

QWidget *PremiumShell::page(int index) const
{
    return m_destinations->page(index);
}

QWidget *PremiumShell::currentPage() const
{
    return m_destinations->currentPage();
}

void PremiumShell::showMessage(const QString &text)
{
    updateMessageInset();
    velira::showMessage(this, text);
}

void PremiumShell::updateMessageInset()
{
    QWidget *window = m_pages.window();
    if (!window->isVisible())
        return;
    // Messages stand above the navigation bar while the shell's frame is on
    // top; on a pushed page or the maintenance block, at the window's bottom.
    MessageBar *bar = MessageBar::of(window);
    if (!bar)
        bar = new MessageBar(window);
    const bool frameOnTop = m_pages.depth() == 0 && !showsMaintenance();
    const int navigation = qMax(m_navigation->height(), m_navigation->sizeHint().height());
    bar->setBottomInset(frameOnTop ? navigation : 0);
}

void PremiumShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMessageInset();
}

bool PremiumShell::focusNextPrevChild(bool next)
{
    // Widgets built after the frame (a page's answer arriving) join the end
    // of the window's Tab chain, behind the navigation bar; Tab reads the
    // bar last, after the page above it.
    const QList<QWidget *> bar = tabStopsInReadingOrder(m_navigation);
    QWidget *last = window();
    do
        last = last->previousInFocusChain();
    while (last != window() && (last->focusPolicy() == Qt::NoFocus || m_navigation->isAncestorOf(last)));
    if (last != window()) {
        for (QWidget *stop : bar) {
            QWidget::setTabOrder(last, stop);
            last = stop;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void PremiumShell::openAssistant()
{
    const QString email = m_state->isLoggedIn() ? m_state->email() : visitorEmail();
    m_screens.openAssistant(m_pages, m_api, email, m_state->config().purchasesEnabled);
}

} // namespace velira
