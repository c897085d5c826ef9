#pragma once

#include "refresh_message.h"
#include "resume_watch.h"
#include "service/catalog_payload.h"
#include "service/pending_request.h"
#include "service/reader_app_config.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QGuiApplication;

namespace velira {

class PremiumApi;

// The data the shell's pages share and the operations on it: the three
// pending requests, the remote configuration, the favourites, the selected
// destination, refreshing and the announcement of new library books. No
// widget lives here; the frame draws from the signals below.
class ShellState : public QObject
{
    Q_OBJECT

public:
    enum Destination { Home = 0, Read = 1, Shop = 2, Club = 3, Profile = 4 };
    static constexpr int destinationCount = 5;

    using Clock = ResumeWatch::Clock;
    // Opens the login screen and completes when it has closed.
    using LoginOpener = std::function<QCoro::Task<>()>;

    // Starts the first load at once. `clock` serves the throttle of the
    // refresh that follows the application becoming active again.
    ShellState(PremiumApi &api, QString email, Clock clock = std::chrono::steady_clock::now,
               QObject *parent = nullptr);
    ~ShellState() override;

    PremiumApi &api() const { return m_api; }
    const QString &email() const { return m_email; }
    bool isLoggedIn() const { return !m_email.isEmpty(); }

    const PendingRequest<BookList> &library() const { return m_library; }
    const PendingRequest<BookList> &catalog() const { return m_catalog; }
    const PendingRequest<OrderList> &orders() const { return m_orders; }
    // The books of the last library request that succeeded: empty before
    // any answer and after a failure, kept while a new request is on its
    // way, emptied by a change of session.
    const BookList &libraryBooks() const { return m_libraryBooks; }

    const ReaderAppConfig &config() const { return m_config; }
    bool configLoaded() const { return m_configLoaded; }
    // The frame gives way to the maintenance block only once a catalog
    // answer has said so.
    bool inMaintenance() const { return m_configLoaded && m_config.maintenance; }

    const QSet<QString> &favoriteIds() const { return m_favoriteIds; }
    bool isFavorite(const QString &id) const { return m_favoriteIds.contains(id); }
    int destinationIndex() const { return m_destinationIndex; }
    bool isRefreshing() const { return m_refreshing; }
    const QSet<QString> &knownLibraryIds() const { return m_knownLibraryIds; }
    bool libraryIdsKnown() const { return m_libraryIdsKnown; }

    // A new session e-mail from the root; the same text changes nothing.
    void setEmail(const QString &email);

    void reload();
    QCoro::Task<BookList> loadCatalog();
    QCoro::Task<BookList> loadLibrary();
    // Dropped at once while another refresh runs.
    QCoro::Task<> refresh(RefreshOptions options = {});

    void toggleFavorite(const QString &id);
    void selectDestination(int index);
    void openLibrary();
    void openShowcase();
    QCoro::Task<> openLogin();
    void setLoginOpener(LoginOpener opener);

    // The platform's report that the application is active again.
    void applicationBecameActive();
    // One change of the application's state. Only a return counts as
    // becoming active again: active after having been inactive, hidden or
    // suspended since the shell exists, not the first activation at start.
    void applicationStateChanged(Qt::ApplicationState state);
    // Follows `app`'s state changes from now on.
    void watchApplicationState(QGuiApplication *app);

Q_SIGNALS:
    // Each is emitted when its request is replaced and when the current
    // request settles; a replaced request settling emits nothing.
    void libraryChanged();
    void catalogChanged();
    void ordersChanged();
    void configChanged();
    void favoritesChanged();
    void destinationChanged(int index);
    void emailChanged(const QString &email);
    void refreshingChanged(bool refreshing);
    // A transient message for the window's message bar.
    void message(const QString &text);

private:
    template<typename T>
    void watch(const PendingRequest<T> &request, const PendingRequest<T> &(ShellState::*current)() const,
               void (ShellState::*changed)());
    void applyConfig(const ReaderAppConfig &config);
    // Follows the current library request into libraryBooks(), then
    // emits libraryChanged().
    void libraryMoved();

    PremiumApi &m_api;
    QString m_email;
    ResumeWatch m_resume;
    LoginOpener m_loginOpener;

    int m_destinationIndex = Home;
    PendingRequest<BookList> m_library;
    PendingRequest<BookList> m_catalog;
    PendingRequest<OrderList> m_orders;
    BookList m_libraryBooks;
    ReaderAppConfig m_config;
    bool m_configLoaded = false;
    QSet<QString> m_favoriteIds;
    QSet<QString> m_knownLibraryIds;
    bool m_libraryIdsKnown = false;
    bool m_refreshing = false;
    bool m_loginOpen = false;
    // Bumped at every library load: only the current one may set the baseline.
    quint64 m_libraryLoad = 0;
    // Bumped at every change of session: answers that belong to an earlier
    // session never move the new session's baseline.
    quint64 m_session = 0;
    quint64 m_refreshSession = 0;
};

} // namespace velira
