#include "premium_shell.h"

#include "benefits_page.h"
#include "books_page.h"
#include "guest_profile_page.h"
#include "home_page.h"
#include "message_bar.h"
#include "navigation_bar.h"
#include "next_emission.h"
#include "operational_block.h"
#include "page_stack.h"
#include "premium_api.h"
#include "profile_page.h"
#include "pull_to_refresh.h"
#include "reader_notice.h"
#include "settings.h"
#include "shell_top_bar.h"
#include "subscriber_gate.h"


#include <QGuiApplication>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velira {

namespace {

enum Variant { ReaderVariant = 0, VisitorVariant = 1 };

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

// The pull of a list: the shell's refresh with both options off, or, when
// one is already running, that one, so the pull ends with the refresh that
// actually runs.
QCoro::Task<> refreshOrFollow(QPointer<ShellState> state)
{
    if (!state)
        co_return;
    if (!state->isRefreshing()) {
        co_await state->refresh();
        co_return;
    }
    while (state && state->isRefreshing())
        co_await nextEmission(state.data(), &ShellState::refreshingChanged);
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

    connect(m_state, &ShellState::destinationChanged, this, [this](int index) {
        m_destinations->setCurrentIndex(index);
        m_navigation->setCurrentIndex(index);
    });
    connect(m_state, &ShellState::emailChanged, this, &PremiumShell::showSessionPages);
    connect(m_state, &ShellState::libraryChanged, this, &PremiumShell::showHome);
    connect(m_state, &ShellState::catalogChanged, this, &PremiumShell::showHome);
    connect(m_state, &ShellState::ordersChanged, this,
            [this] { m_profile->setOrders(m_state->orders()); });
    connect(m_state, &ShellState::configChanged, this, &PremiumShell::applyConfig);
    connect(m_state, &ShellState::message, this, &PremiumShell::showMessage);
    connect(&m_pages, &PageStack::topChanged, this, &PremiumShell::updateMessageInset);
    showSessionPages();
    applyConfig();
}

PremiumShell::~PremiumShell() = default;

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
    column->addWidget(buildDestinations(), 1);
    column->addWidget(m_navigation);
    return frame;
}

QWidget *PremiumShell::buildDestinations()
{
    m_destinations = new QStackedWidget;
    m_destinations->setObjectName(QStringLiteral("destinationArea"));

    auto openLogin = [this] { m_state->openLogin(); };
    auto openShowcase = [this] { m_state->openShowcase(); };

    m_home = new HomePage(m_api, {.onOpenLogin = openLogin,
                                  .onOpenLibrary = [this] { m_state->openLibrary(); },
                                  .onOpenShowcase = openShowcase,
                                  .onRefreshLibrary =
                                      [this] {
                                          m_state->refresh({.announceNewBooks = true,
                                                            .showConfirmation = true});
                                      }});
    m_destinations->addWidget(m_home);

    m_readSlot = new QStackedWidget;
    m_library = buildBooksPage(false);
    m_readSlot->addWidget(m_library);
    m_readSlot->addWidget(new SubscriberGate(openLogin, openShowcase));
    m_destinations->addWidget(m_readSlot);

    m_showcase = buildBooksPage(true);
    m_destinations->addWidget(m_showcase);

    m_benefits = new BenefitsPage(m_state->config().purchasesEnabled);
    m_destinations->addWidget(m_benefits);

    m_profileSlot = new QStackedWidget;
    m_profile = new ProfilePage(m_state->email(), m_state->orders(), [onLogout = m_onLogout] {
        if (onLogout)
            onLogout();
    });
    m_profileSlot->addWidget(m_profile);
    m_profileSlot->addWidget(new GuestProfilePage(openLogin, openShowcase));
    m_destinations->addWidget(m_profileSlot);

    m_destinations->setCurrentIndex(m_state->destinationIndex());
    m_navigation->setCurrentIndex(m_state->destinationIndex());
    return m_destinations;
}

BooksPage *PremiumShell::buildBooksPage(bool showcaseMode)
{
    const auto books = [this, showcaseMode] {
        return showcaseMode ? m_state->catalog() : m_state->library();
    };
    auto *page = new BooksPage(
        m_api,
        showcaseMode ? QStringLiteral("Vitrine VELIRA") : QStringLiteral("Minha biblioteca"),
        showcaseMode ? QStringLiteral("Obras próprias, lançamentos e ofertas Amazon")
                     : QStringLiteral("Suas obras digitais prontas para leitura"),
        books(), showcaseMode, m_state->config().purchasesEnabled, m_state->favoriteIds(),
        [this](const QString &id) { m_state->toggleFavorite(id); },
        [state = QPointer<ShellState>(m_state)] { return refreshOrFollow(state); });
    // The shell's own F5 serves every page.
    page->pull()->setShortcutEnabled(false);
    connect(m_state, showcaseMode ? &ShellState::catalogChanged : &ShellState::libraryChanged, page,
            [page, books] { page->setBooks(books()); });
    connect(m_state, &ShellState::configChanged, page,
            [this, page] { page->setPurchasesEnabled(m_state->config().purchasesEnabled); });
    connect(m_state, &ShellState::favoritesChanged, page,
            [this, page] { page->setFavoriteIds(m_state->favoriteIds()); });
    return page;
}

void PremiumShell::showSessionPages()
{
    const int variant = m_state->isLoggedIn() ? ReaderVariant : VisitorVariant;
    m_readSlot->setCurrentIndex(variant);
    m_profileSlot->setCurrentIndex(variant);
    if (m_state->isLoggedIn())
        m_profile->setEmail(m_state->email());
    showHome();
}

void PremiumShell::showHome()
{
    m_home->setContent({.library = m_state->library(),
                        .catalog = m_state->catalog(),
                        .libraryBooks = m_state->libraryBooks(),
                        .loggedIn = m_state->isLoggedIn()});
}

void PremiumShell::applyConfig()
{
    const ReaderAppConfig &config = m_state->config();
    const QString notice = ReaderNotice::textFor(config);
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
    m_benefits->setPurchasesEnabled(config.purchasesEnabled);
    m_modes->setCurrentWidget(m_state->inMaintenance() ? static_cast<QWidget *>(m_block) : m_frame);
    updateMessageInset();
}

bool PremiumShell::showsMaintenance() const
{
    return m_modes->currentWidget() == m_block;
}

QWidget *PremiumShell::page(int index) const
{
    QWidget *slot = m_destinations->widget(index);
    if (auto *variants = qobject_cast<QStackedWidget *>(slot))
        return variants->currentWidget();
    return slot;
}

QWidget *PremiumShell::currentPage() const
{
    return page(m_destinations->currentIndex());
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

void PremiumShell::openAssistant()
{
    const QString email = m_state->isLoggedIn() ? m_state->email() : visitorEmail();
    m_screens.openAssistant(m_pages, m_api, email, m_state->config().purchasesEnabled);
}

} // namespace velira
