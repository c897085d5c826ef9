/*
 * Builds the pages of the destination stack and keeps them in step with the shell's state. State
 * signals choose the visible destination, swap the reader's and visitor's variants and hand the
 * pages new requests, while the pages' callbacks go back to the state as method calls. The API and
 * the state are held by reference, so both must outlive this widget. The constructor fills the
 * pages itself, since the signals report only later changes.
 */
#include "shell_destinations.h"

#include "screens/catalog/books_page.h"
#include "screens/catalog/home_page.h"
#include "screens/catalog/subscriber_gate.h"
#include "screens/profile/benefits_page.h"
#include "screens/profile/guest_profile_page.h"
#include "screens/profile/profile_page.h"
#include "service/next_emission.h"
#include "shell_state.h"
#include "ui/pull_to_refresh.h"

#include <QPointer>

namespace velira {

namespace {

// These are indices into m_readSlot and m_profileSlot, so the constructor must add the reader's
// page to each slot before the visitor's.
enum Variant { ReaderVariant = 0, VisitorVariant = 1 };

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
    // refreshingChanged also fires when a refresh starts, so the flag is read again after each
    // emission, and the pointer too, because the state may be destroyed during the wait.
    while (state && state->isRefreshing())
        co_await nextEmission(state.data(), &ShellState::refreshingChanged);
}

} // namespace

ShellDestinations::ShellDestinations(PremiumApi &api, ShellState &state, LogoutHandler onLogout,
                                     QWidget *parent)
    : QStackedWidget(parent)
    , m_api(api)
    , m_state(state)
{
    setObjectName(QStringLiteral("destinationArea"));

    auto openLogin = [this] { m_state.openLogin(); };
    auto openShowcase = [this] { m_state.openShowcase(); };

    m_home = new HomePage(
        m_api,
        { .onOpenLogin = openLogin,
          .onOpenLibrary = [this] { m_state.openLibrary(); },
          .onOpenShowcase = openShowcase,
          .onRefreshLibrary
          = [this] { m_state.refresh({ .announceNewBooks = true, .showConfirmation = true }); } });
    // The order of the addWidget() calls on this stack must match ShellState::Destination: home 0,
    // read slot 1, showcase 2, benefits 3, profile slot 4.
    addWidget(m_home);

    m_readSlot = new QStackedWidget;
    m_library = buildBooksPage(false);
    m_readSlot->addWidget(m_library);
    m_readSlot->addWidget(new SubscriberGate(openLogin, openShowcase));
    addWidget(m_readSlot);

    m_showcase = buildBooksPage(true);
    addWidget(m_showcase);

    m_benefits = new BenefitsPage(m_state.config().purchasesEnabled);
    addWidget(m_benefits);

    m_profileSlot = new QStackedWidget;
    m_profile = new ProfilePage(m_state.email(), m_state.orders(), [onLogout = std::move(onLogout)] {
        if (onLogout)
            onLogout();
    });
    m_profileSlot->addWidget(m_profile);
    m_profileSlot->addWidget(new GuestProfilePage(openLogin, openShowcase));
    addWidget(m_profileSlot);

    // Copied by hand because destinationChanged is emitted only when the index changes.
    setCurrentIndex(m_state.destinationIndex());
    connect(&m_state, &ShellState::destinationChanged, this, &QStackedWidget::setCurrentIndex);
    connect(&m_state, &ShellState::emailChanged, this, &ShellDestinations::showSession);
    connect(&m_state, &ShellState::libraryChanged, this, &ShellDestinations::showHome);
    connect(&m_state, &ShellState::catalogChanged, this, &ShellDestinations::showHome);
    connect(&m_state, &ShellState::ordersChanged, this, [this] { m_profile->setOrders(m_state.orders()); });
    showSession();
}

BooksPage *ShellDestinations::buildBooksPage(bool showcaseMode)
{
    // Asks the state at each call instead of keeping one request: a reload replaces the request,
    // and the page must then be given the new one.
    const auto books = [this, showcaseMode] { return showcaseMode ? m_state.catalog() : m_state.library(); };
    auto *page = new BooksPage(
        m_api, showcaseMode ? QStringLiteral("Vitrine VELIRA") : QStringLiteral("Minha biblioteca"),
        showcaseMode ? QStringLiteral("Obras próprias, lançamentos e ofertas Amazon")
                     : QStringLiteral("Suas obras digitais prontas para leitura"),
        books(), showcaseMode, m_state.config().purchasesEnabled, m_state.favoriteIds(),
        [this](const QString &id) { m_state.toggleFavorite(id); },
        [state = QPointer<ShellState>(&m_state)] { return refreshOrFollow(state); });
    // The shell's own F5 serves every page.
    page->pull()->setShortcutEnabled(false);
    connect(&m_state, showcaseMode ? &ShellState::catalogChanged : &ShellState::libraryChanged, page,
            [page, books] { page->setBooks(books()); });
    connect(&m_state, &ShellState::configChanged, page,
            [this, page] { page->setPurchasesEnabled(m_state.config().purchasesEnabled); });
    connect(&m_state, &ShellState::favoritesChanged, page,
            [this, page] { page->setFavoriteIds(m_state.favoriteIds()); });
    return page;
}

QWidget *ShellDestinations::page(int index) const
{
    // An index out of range gives null, which passes through the cast and is returned. A
    // destination page that itself derived from QStackedWidget would be mistaken for a slot.
    QWidget *slot = widget(index);
    if (auto *variants = qobject_cast<QStackedWidget *>(slot))
        return variants->currentWidget();
    return slot;
}

QWidget *ShellDestinations::currentPage() const
{
    return page(currentIndex());
}

void ShellDestinations::setPurchasesEnabled(bool enabled)
{
    // Reaches the benefits page only; the two book pages follow configChanged on their own.
    m_benefits->setPurchasesEnabled(enabled);
}

void ShellDestinations::showSession()
{
    const int variant = m_state.isLoggedIn() ? ReaderVariant : VisitorVariant;
    m_readSlot->setCurrentIndex(variant);
    m_profileSlot->setCurrentIndex(variant);
    if (m_state.isLoggedIn())
        m_profile->setEmail(m_state.email());
    showHome();
}

void ShellDestinations::showHome()
{
    // The request tells how the load stands, while libraryBooks still holds the last answer during
    // a reload.
    m_home->setContent({ .library = m_state.library(),
                         .catalog = m_state.catalog(),
                         .libraryBooks = m_state.libraryBooks(),
                         .loggedIn = m_state.isLoggedIn() });
}

} // namespace velira
