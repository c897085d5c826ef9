/*
 * Owns the shell's requests and decides which answers still count. reload() replaces the library,
 * catalog and order requests together; watch() lets only the current one signal its settling.
 * Coroutines can outlive both the session and this object, so they hold a QPointer and compare
 * session and load counters before they touch shared state. refresh() wraps a reload, waits for
 * its three requests and compares the library's identifiers with the known baseline to choose a
 * message.
 */
#include "shell_state.h"

#include "service/premium_api.h"

#include <QGuiApplication>
#include <QPointer>

#include <utility>

namespace velira {

namespace {

template<typename T>
PendingRequest<T> emptyList()
{
    return PendingRequest<T>::completed(T{});
}

} // namespace

ShellState::ShellState(PremiumApi &api, QString email, Clock clock, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_email(std::move(email))
    , m_resume(std::move(clock))
{
    // Signals emitted here precede any connection, so whoever connects later must read the current
    // state once.
    reload();
}

ShellState::~ShellState() = default;

void ShellState::watchApplicationState(QGuiApplication *app)
{
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, &ShellState::applicationStateChanged);
}

void ShellState::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_resume.isReturn(state))
        applicationBecameActive();
}

void ShellState::setLoginOpener(LoginOpener opener)
{
    m_loginOpener = std::move(opener);
}

void ShellState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    // The counter moves and the baseline is dropped before reload(), so a late answer for the old
    // account fails the session check. emailChanged comes last, when listeners already find the
    // new requests.
    ++m_session;
    m_knownLibraryIds.clear();
    m_libraryIdsKnown = false;
    // The previous account's books are never shown for the new one.
    m_libraryBooks.clear();
    reload();
    Q_EMIT emailChanged(m_email);
}

template<typename T>
void ShellState::watch(const PendingRequest<T> &request,
                       const PendingRequest<T> &(ShellState::*current)() const,
                       void (ShellState::*changed)())
{
    // Only the request that is still current may redraw anything.
    const PendingNotifier *notifier = request.notifier();
    // The notifier serves as the request's identity; the captured pointer is compared, not
    // dereferenced.
    request.onSettled(this, [this, notifier, current, changed] {
        if ((this->*current)().notifier() == notifier)
            Q_EMIT(this->*changed)();
    });
}

void ShellState::reload()
{
    m_library = isLoggedIn() ? PendingRequest<BookList>::run(loadLibrary()) : emptyList<BookList>();
    m_catalog = PendingRequest<BookList>::run(loadCatalog());
    m_orders = isLoggedIn() ? PendingRequest<OrderList>::run(m_api.orders()) : emptyList<OrderList>();

    // The library goes through libraryMoved() so that libraryBooks() is up to date before
    // libraryChanged is emitted.
    watch(m_library, &ShellState::library, &ShellState::libraryMoved);
    watch(m_catalog, &ShellState::catalog, &ShellState::catalogChanged);
    watch(m_orders, &ShellState::orders, &ShellState::ordersChanged);

    libraryMoved();
    Q_EMIT catalogChanged();
    Q_EMIT ordersChanged();
}

void ShellState::libraryMoved()
{
    // A request still pending matches neither branch, which keeps the earlier books during a
    // reload.
    if (m_library.isFinished())
        m_libraryBooks = m_library.value();
    else if (m_library.isFailed())
        m_libraryBooks.clear();
    Q_EMIT libraryChanged();
}

QCoro::Task<BookList> ShellState::loadCatalog()
{
    QPointer<ShellState> self(this);
    PremiumCatalogPayload payload = co_await m_api.catalogPayload();
    // Applied before the task returns, so the configuration is in place when the catalog request
    // settles.
    if (self)
        self->applyConfig(payload.config);
    co_return std::move(payload.books);
}

void ShellState::applyConfig(const ReaderAppConfig &config)
{
    // The first answer passes even when it equals the defaults, because m_configLoaded has to
    // become true.
    if (m_configLoaded && config == m_config)
        return;
    m_config = config;
    m_configLoaded = true;
    Q_EMIT configChanged();
}

QCoro::Task<BookList> ShellState::loadLibrary()
{
    QPointer<ShellState> self(this);
    const quint64 session = m_session;
    // With loads 1 and 2 under way m_libraryLoad is 2, so load 1 fails the comparison below even
    // if it answers last.
    const quint64 load = ++m_libraryLoad;
    BookList books = co_await m_api.library();
    // A refresh of this session sets the baseline itself; an answer for an
    // earlier session, or one overtaken by a later load, must not set it.
    if (self && session == self->m_session && load == self->m_libraryLoad
        && !(self->m_refreshing && self->m_refreshSession == session)) {
        self->m_knownLibraryIds = bookIds(books);
        self->m_libraryIdsKnown = true;
    }
    co_return books;
}

QCoro::Task<> ShellState::refresh(RefreshOptions options)
{
    if (m_refreshing)
        co_return;
    QPointer<ShellState> self(this);
    m_refreshing = true;
    m_refreshSession = m_session;
    const quint64 session = m_session;
    // Copied before reload(), as the comparison at the end needs the baseline from before this
    // refresh.
    const QSet<QString> previous = m_knownLibraryIds;
    const bool previousKnown = m_libraryIdsKnown;
    Q_EMIT refreshingChanged(true);

    reload();
    // Keep the requests this refresh started: a change of session may
    // replace them meanwhile, and this refresh ends on its own ones.
    const PendingRequest<BookList> library = m_library;
    const PendingRequest<BookList> catalog = m_catalog;
    const PendingRequest<OrderList> orders = m_orders;

    bool failed = false;
    BookList books;
    // Each request has its own try block: one failure must not end the wait for the others, or
    // refreshing would be reported over too early.
    try {
        books = co_await library.result();
    } catch (...) {
        failed = true;
    }
    try {
        co_await catalog.result();
    } catch (...) {
        failed = true;
    }
    try {
        co_await orders.result();
    } catch (...) {
        failed = true;
    }

    if (!self)
        co_return;
    // After a partial failure or a change of session the baseline stays untouched and no message
    // is sent, but the refreshing flag is still cleared below.
    if (!failed && session == m_session) {
        const QSet<QString> current = bookIds(books);
        m_knownLibraryIds = current;
        m_libraryIdsKnown = true;
        if (const std::optional<QString> text
            = refreshMessage(previous, previousKnown, current, options, isLoggedIn()))
            Q_EMIT message(*text);
    }
    m_refreshing = false;
    Q_EMIT refreshingChanged(false);
}

void ShellState::toggleFavorite(const QString &id)
{
    // Favourites are kept by identifier: "" would mark every book without one.
    if (id.isEmpty())
        return;
    // remove() returns false when the identifier was not in the set, which is the case for adding
    // it.
    if (!m_favoriteIds.remove(id))
        m_favoriteIds.insert(id);
    Q_EMIT favoritesChanged();
}

void ShellState::selectDestination(int index)
{
    if (index < 0 || index >= destinationCount)
        return;
    if (index != m_destinationIndex) {
        m_destinationIndex = index;
        Q_EMIT destinationChanged(index);
    }
    // Outside the comparison above on purpose: choosing Read again while it is shown still
    // refreshes. The dropped task keeps running, since QCoro starts tasks at once.
    if (index == Read && isLoggedIn())
        refresh({.announceNewBooks = true});
}

void ShellState::openLibrary()
{
    selectDestination(Read);
}

void ShellState::openShowcase()
{
    selectDestination(Shop);
}

QCoro::Task<> ShellState::openLogin()
{
    // One login screen at a time, however often "Entrar" is pressed.
    if (!m_loginOpener || m_loginOpen)
        co_return;
    QPointer<ShellState> self(this);
    m_loginOpen = true;
    // A copy, so the opener in use survives being replaced while it runs.
    const LoginOpener opener = m_loginOpener;
    // The exception is held back so that m_loginOpen is cleared first; otherwise a failed opener
    // would block later logins.
    std::exception_ptr failure;
    try {
        co_await opener();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->m_loginOpen = false;
    if (failure)
        std::rethrow_exception(failure);
}

void ShellState::applicationBecameActive()
{
    // The login check comes first so that a visitor's return doesn't use up the throttle.
    if (!isLoggedIn() || !m_resume.allowRefresh())
        return;
    refresh({.announceNewBooks = true});
}

} // namespace velira
