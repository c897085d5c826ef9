/*
 * Checks the state behind the shell without any window: what it requests, when it refreshes, what
 * it announces and what survives a change of session. A test scripts the ShellService, builds a
 * ShellState on its api and waits until the first load has settled; only then does it script the
 * next answer and act. The script must come before the state, because construction already sends
 * requests. Results are read from the state, from signal spies and from the number of requests the
 * server received, which is 3 for a reader's load and 1 for a visitor's. The library ids known so
 * far are the baseline against which a refresh finds new books.
 */
#include "gate.h"
#include "service/service_errors.h"
#include "shell_service.h"
#include "task_runner.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace velira {

namespace {

const QString reader = QStringLiteral("leitora@velira.test");

// What one load asks for as a reader; a visitor's load asks for the catalog alone.
QStringList allActions()
{
    return { QStringLiteral("catalog"), QStringLiteral("library"), QStringLiteral("orders") };
}

} // namespace

// Every test makes its own service and state, so no request, favorite or baseline passes from one
// to the next.
class TestShellState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationRequests_data();
    void creationRequests();
    void secondRefreshDuringFirstSendsNothing_data();
    void secondRefreshDuringFirstSendsNothing();
    void newBookMessages_data();
    void newBookMessages();
    void resumeThrottle_data();
    void resumeThrottle();
    void onlyARealReturnRefreshes_data();
    void onlyARealReturnRefreshes();
    void triggersAnnounceNewBooks_data();
    void triggersAnnounceNewBooks();
    void lateAnswerOfAnEarlierLoadLeavesTheBaseline();
    void sessionChangeKeepsFavoritesAndDestination();
    void sameEmailChangesNothing();
    void sessionChangeDuringRefreshLeavesNewBaselineAlone();
    void lateAnswerOfReplacedRequestIsNotReported();
    void libraryBooksFollowTheLastSuccess_data();
    void libraryBooksFollowTheLastSuccess();
    void libraryBooksLeaveWithTheSession();
    void configRedrawsOnlyWhenChanged();
    void destinations_data();
    void destinations();
    void favorites();
    void openLoginWaitsForTheScreen();
};

void TestShellState::creationRequests_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("visitor") << QString() << QStringList { QStringLiteral("catalog") };
    QTest::newRow("reader") << reader << allActions();
}

// Looks at the state twice: right after construction, before any answer can have arrived, and
// again once everything has settled.
void TestShellState::creationRequests()
{
    QFETCH(QString, email);
    QFETCH(QStringList, expected);
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });

    ShellState state(service.api, email);
    if (email.isEmpty()) {
        // Nothing to wait for: empty at once, no call to the service.
        QVERIFY(state.library().isFinished());
        QVERIFY(state.orders().isFinished());
        QVERIFY(state.library().value().isEmpty());
        QVERIFY(state.orders().value().isEmpty());
    }
    // Holds for visitor and reader alike, as the catalog needs no session.
    QVERIFY(state.catalog().isLoading());
    QVERIFY(settled(state));
    QCOMPARE(service.actions(), expected);
    QCOMPARE(state.catalog().value().size(), 1);
    // The service offers the same book in both rows; a visitor's library must stay empty all the
    // same.
    QCOMPARE(state.library().value().size(), email.isEmpty() ? 0 : 1);
    QVERIFY(state.configLoaded());
}

void TestShellState::secondRefreshDuringFirstSendsNothing_data()
{
    QTest::addColumn<QString>("email");
    QTest::newRow("visitor") << QString();
    QTest::newRow("reader") << reader;
}

// Starts a slow refresh and asks for another before it has ended. The second must be over at once,
// replace no request and add no message.
void TestShellState::secondRefreshDuringFirstSendsNothing()
{
    QFETCH(QString, email);
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, email);
    QVERIFY(settled(state));
    // 1 for a visitor and 3 for a reader; serves as the measure for one full load.
    const qsizetype atCreation = service.server.receivedCount();
    QSignalSpy messages(&state, &ShellState::message);

    // The delay keeps the first refresh open while the second is asked for.
    service.answer({ .books = { QStringLiteral("a") }, .delayMs = 200 });
    auto first = state.refresh({ .announceNewBooks = true, .showConfirmation = true });
    QVERIFY(state.isRefreshing());
    // Kept to compare with later: a new request would put another object in the state, and the
    // comparison would fail.
    const auto library = state.library();
    const auto catalog = state.catalog();

    auto second = state.refresh({ .announceNewBooks = true, .showConfirmation = true });
    // Ready without waiting, so a caller who awaits it is not held until the first refresh ends.
    QVERIFY(second.isReady());
    QVERIFY(state.library() == library);
    QVERIFY(state.catalog() == catalog);

    QVERIFY(runTask(std::move(first)).done);
    QVERIFY(!state.isRefreshing());
    // Creation plus one refresh: 2 for a visitor, 6 for a reader. A second refresh that got
    // through would make it 3 or 9.
    QCOMPARE(service.server.receivedCount(), 2 * atCreation);
    // Both calls asked for a confirmation, but only the refresh that really ran gives one.
    QCOMPARE(messages.size(), 1);
}

// Each row loads `first`, refreshes with `later` and names the one message expected, empty for
// none. `baseline` is the sorted list of ids known afterwards, which shows whether the refresh was
// accepted.
void TestShellState::newBookMessages_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<ServiceAnswer>("first");
    QTest::addColumn<ServiceAnswer>("later");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("baseline");

    const QString one = QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA.");
    const QString upToDate = QStringLiteral("Sua Biblioteca VELIRA já está atualizada.");
    const QStringList a { QStringLiteral("a") };
    const QStringList ab { QStringLiteral("a"), QStringLiteral("b") };

    // With both options on, the news takes the place of the confirmation: one message, not two.
    QTest::newRow("one new") << reader << ServiceAnswer { .books = a } << ServiceAnswer { .books = ab }
                             << true << true << one << ab;
    QTest::newRow("three new") << reader << ServiceAnswer { .books = a }
                               << ServiceAnswer { .books = { QStringLiteral("a"), QStringLiteral("b"),
                                                             QStringLiteral("c"), QStringLiteral("d") } }
                               << true << false
                               << QStringLiteral("3 novas obras adicionadas à sua Biblioteca VELIRA.")
                               << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                QStringLiteral("d") };
    QTest::newRow("exactly two new")
        << reader << ServiceAnswer { .books = a }
        << ServiceAnswer { .books = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } }
        << true << false << QStringLiteral("2 novas obras adicionadas à sua Biblioteca VELIRA.")
        << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    // Ids are counted as a set: a, b, b against a leaves only b, so the singular sentence is used.
    QTest::newRow("same id twice counts once")
        << reader << ServiceAnswer { .books = a }
        << ServiceAnswer { .books = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b") } }
        << true << false << one << ab;
    // Both answers hold two books, so comparing sizes would find nothing; c is new because it was
    // not among a and b.
    QTest::newRow("removed and added")
        << reader << ServiceAnswer { .books = ab }
        << ServiceAnswer { .books = { QStringLiteral("a"), QStringLiteral("c") } } << true << true << one
        << QStringList { QStringLiteral("a"), QStringLiteral("c") };
    QTest::newRow("none, reader confirmation")
        << reader << ServiceAnswer { .books = a } << ServiceAnswer { .books = a } << true << true << upToDate
        << a;
    QTest::newRow("none, no confirmation") << reader << ServiceAnswer { .books = a }
                                           << ServiceAnswer { .books = a } << true << false << QString() << a;
    // The baseline moves on even in silence, so b is not announced by a later refresh.
    QTest::newRow("new but not announced")
        << reader << ServiceAnswer { .books = a } << ServiceAnswer { .books = ab } << false << false
        << QString() << ab;
    // A visitor has no library: the confirmation speaks of the showcase and the baseline stays
    // empty.
    QTest::newRow("visitor confirmation")
        << QString() << ServiceAnswer { .books = a } << ServiceAnswer { .books = ab } << true << true
        << QStringLiteral("Vitrine VELIRA atualizada.") << QStringList();
    // With no earlier list to compare with, nothing can be called new. The refresh only confirms,
    // and its answer becomes the first baseline.
    QTest::newRow("baseline never loaded") << reader << ServiceAnswer { .books = a, .booksBroken = true }
                                           << ServiceAnswer { .books = ab } << true << true << upToDate << ab;
    // The library answered with a and b, but the failed orders spoil the whole refresh: no
    // message, and the baseline stays at a. The book b can thus still be announced by the next
    // refresh that succeeds.
    QTest::newRow("orders fail") << reader << ServiceAnswer { .books = a }
                                 << ServiceAnswer { .books = ab, .orders = QStringLiteral("x") } << true
                                 << true << QString() << a;
    // No confirmation may be given for a refresh that failed.
    QTest::newRow("service refuses") << reader << ServiceAnswer { .books = a }
                                     << ServiceAnswer { .books = ab, .status = 500 } << true << true
                                     << QString() << a;
}

void TestShellState::newBookMessages()
{
    QFETCH(QString, email);
    QFETCH(ServiceAnswer, first);
    QFETCH(ServiceAnswer, later);
    QFETCH(bool, announce);
    QFETCH(bool, confirm);
    QFETCH(QString, expected);
    QFETCH(QStringList, baseline);

    ShellService service;
    service.answer(first);
    ShellState state(service.api, email);
    // Set up before the first load has ended, so that any message from that load would be caught.
    QSignalSpy messages(&state, &ShellState::message);
    QVERIFY(settled(state));
    QCOMPARE(messages.size(), 0); // the first load is silent

    service.answer(later);
    QVERIFY(runTask(state.refresh({ .announceNewBooks = announce, .showConfirmation = confirm })).done);
    QCOMPARE(messages.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(messages.first().first().toString(), expected);
    // A set has no fixed order, so the ids are sorted before they are compared.
    QCOMPARE(sorted(state.knownLibraryIds().values()), baseline);
    QVERIFY(!state.isRefreshing());
}

// `reportsAtMs` gives the moments, counted from the start, at which the application is reported
// active; `refreshes` is how many of these reports may start a load.
void TestShellState::resumeThrottle_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QList<int>>("reportsAtMs");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("1.5 s apart") << reader << QList<int> { 0, 1500 } << 1;
    // The limit itself is enough: at exactly 2000 ms the second report refreshes.
    QTest::newRow("2 s apart") << reader << QList<int> { 0, 2000 } << 2;
    // The report at 1500 is ignored and leaves the mark at 0, so 2000 is a full 2 s away. Had it
    // moved the mark, only 500 ms would have passed and the count would be 1.
    QTest::newRow("burst does not move the mark") << reader << QList<int> { 0, 1500, 2000 } << 2;
    // Time plays no part here: a visitor's return never refreshes.
    QTest::newRow("visitor") << QString() << QList<int> { 0, 5000 } << 0;
}

void TestShellState::resumeThrottle()
{
    QFETCH(QString, email);
    QFETCH(QList<int>, reportsAtMs);
    QFETCH(int, refreshes);

    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    const auto start = std::chrono::steady_clock::time_point(100h);
    auto now = start;
    // The state reads its clock through this function. It refers to `now`, so the loop moves time
    // by assigning to it, and no test has to sleep.
    ShellState state(service.api, email, [&] { return now; });
    QVERIFY(settled(state));
    QSignalSpy refreshing(&state, &ShellState::refreshingChanged);
    QSignalSpy messages(&state, &ShellState::message);
    const qsizetype atCreation = service.server.receivedCount();

    for (int at : reportsAtMs) {
        now = start + std::chrono::milliseconds(at);
        state.applicationBecameActive();
        // Lets each refresh end before the next report; otherwise a report could be ignored
        // because a refresh is running and not because of the time.
        QVERIFY(QTest::qWaitFor([&] { return !state.isRefreshing(); }, 10000));
    }
    // The signal comes twice for each refresh, at its start and at its end, so 2 refreshes give 4.
    QCOMPARE(refreshes * 2, int(refreshing.size()));
    // For a reader with 2 refreshes, 3 * (1 + 2) = 9 requests; for the visitor only the 1 from
    // creation.
    QCOMPARE(service.server.receivedCount(), atCreation * (1 + refreshes));
    // Announces new books but never confirms.
    QCOMPARE(messages.size(), 0);
}

void TestShellState::onlyARealReturnRefreshes_data()
{
    using S = Qt::ApplicationState;
    // The states the platform reports, in order. Only an Active that follows a time away may
    // refresh.
    QTest::addColumn<QList<S>>("changes");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("first activation at start") << QList<S> { Qt::ApplicationActive } << 0;
    QTest::newRow("active twice") << QList<S> { Qt::ApplicationActive, Qt::ApplicationActive } << 0;
    QTest::newRow("inactive, then active")
        << QList<S> { Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive } << 1;
    // Counts as a return although no Active came before: having been away is what matters.
    QTest::newRow("hidden, then active") << QList<S> { Qt::ApplicationHidden, Qt::ApplicationActive } << 1;
    QTest::newRow("left without coming back")
        << QList<S> { Qt::ApplicationActive, Qt::ApplicationInactive } << 0;
}

// Connects the state to the application object and lets that object's signal report the changes,
// so the connection is tested along with the rule.
void TestShellState::onlyARealReturnRefreshes()
{
    QFETCH(QList<Qt::ApplicationState>, changes);
    QFETCH(int, refreshes);

    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, reader);
    state.watchApplicationState(qGuiApp);
    // The first load must be over before the spy is set and the requests are counted, or they
    // would include it.
    QVERIFY(settled(state));
    QSignalSpy refreshing(&state, &ShellState::refreshingChanged);
    const qsizetype atCreation = service.server.receivedCount();

    // What the platform reports, through the application's own signal.
    for (Qt::ApplicationState change : changes) {
        // Qt's signals are public functions, so the test can emit this one itself without leaving
        // any real window.
        Q_EMIT qGuiApp->applicationStateChanged(change);
        QVERIFY(QTest::qWaitFor([&] { return !state.isRefreshing(); }, 10000));
    }
    QCOMPARE(int(refreshing.size()), 2 * refreshes);
    // 3 requests without a return, 6 with one.
    QCOMPARE(service.server.receivedCount(), atCreation * (1 + refreshes));
}

// The ways a reader may come to the library or back to the application, together with one choice
// that leads elsewhere.
enum class Trigger { SelectRead, SelectReadAgain, SelectShop, OpenLibrary, Return };

void TestShellState::triggersAnnounceNewBooks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("expected");
    const QString one = QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA.");
    // Each row in which a refresh is due expects the same sentence, since the service gains
    // exactly one book. The shop and the visitor expect none.
    QTest::newRow("reader selects Ler") << reader << Trigger::SelectRead << one;
    QTest::newRow("reader selects Ler while on it") << reader << Trigger::SelectReadAgain << one;
    QTest::newRow("reader opens the library") << reader << Trigger::OpenLibrary << one;
    QTest::newRow("reader returns to the application") << reader << Trigger::Return << one;
    QTest::newRow("reader selects Loja") << reader << Trigger::SelectShop << QString();
    QTest::newRow("visitor selects Ler") << QString() << Trigger::SelectRead << QString();
    QTest::newRow("visitor returns to the application") << QString() << Trigger::Return << QString();
}

// Loads one book, adds a second on the service and pulls a trigger. The message shows both that a
// refresh ran and that it was asked to announce.
void TestShellState::triggersAnnounceNewBooks()
{
    QFETCH(QString, email);
    QFETCH(Trigger, trigger);
    QFETCH(QString, expected);

    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, email);
    QVERIFY(settled(state));
    // Moves to Read beforehand, while the service still has one book, so that the later selection
    // changes no destination and must refresh all the same.
    if (trigger == Trigger::SelectReadAgain)
        state.selectDestination(ShellState::Read);
    // Ends the refresh that the step above may have started; otherwise the trigger would fall into
    // it and do nothing.
    QVERIFY(QTest::qWaitFor([&] { return !state.isRefreshing(); }, 10000));
    QSignalSpy messages(&state, &ShellState::message);

    // The service now has one book more.
    service.answer({ .books = { QStringLiteral("a"), QStringLiteral("b") } });
    switch (trigger) {
    case Trigger::OpenLibrary:
        state.openLibrary();
        break;
    case Trigger::Return:
        // Both reports are needed: Active alone is no return and would not refresh.
        state.applicationStateChanged(Qt::ApplicationInactive);
        state.applicationStateChanged(Qt::ApplicationActive);
        break;
    case Trigger::SelectRead:
    case Trigger::SelectReadAgain:
        state.selectDestination(ShellState::Read);
        break;
    case Trigger::SelectShop:
        state.selectDestination(ShellState::Shop);
        break;
    }
    // The triggers return before the answers arrive, and the message comes only with the end of
    // the refresh.
    QVERIFY(QTest::qWaitFor([&] { return !state.isRefreshing(); }, 10000));

    QCOMPARE(messages.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(messages.first().first().toString(), expected);
}

void TestShellState::lateAnswerOfAnEarlierLoadLeavesTheBaseline()
{
    // The first load is slow; a refresh started meanwhile finishes first
    // with newer books. The first load's older answer must not become the
    // baseline, or the next refresh would announce a book already known.
    ShellService service;
    const auto older = ServiceAnswer { .books = { QStringLiteral("a") }, .delayMs = 700 };
    const auto newer = ServiceAnswer { .books = { QStringLiteral("a"), QStringLiteral("b") } };
    // The three slow replies are for the requests made at creation; the fourth has to serve all
    // later ones.
    service.server.scriptSequence("GET", "/api/premium-mobile.php",
                                  { ScriptedReply::json(200, older.body()).withDelay(older.delayMs),
                                    ScriptedReply::json(200, older.body()).withDelay(older.delayMs),
                                    ScriptedReply::json(200, older.body()).withDelay(older.delayMs),
                                    ScriptedReply::json(200, newer.body()) });
    ShellState state(service.api, reader);
    // Keeps hold of the first request after the refresh has replaced it in the state, so that its
    // late answer can be waited for.
    const auto firstLibrary = state.library();
    // All three must have reached the server before the refresh starts, or one of the refresh's
    // requests would take a slow reply.
    QVERIFY(service.server.waitForRequests(3));
    QSignalSpy messages(&state, &ShellState::message);

    QVERIFY(runTask(state.refresh({ .announceNewBooks = true })).done);
    // Proves the order the test depends on: the refresh is over while the first load still waits.
    QVERIFY(firstLibrary.isLoading());
    QCOMPARE(sorted(state.knownLibraryIds().values()),
             (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    QVERIFY(QTest::qWaitFor([&] { return !firstLibrary.isLoading(); }, 10000));
    // The old request did receive its own answer, one book, so the unchanged baseline below is not
    // due to a lost reply.
    QCOMPARE(firstLibrary.value().size(), 1);
    QCOMPARE(sorted(state.knownLibraryIds().values()),
             (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    QVERIFY(runTask(state.refresh({ .announceNewBooks = true, .showConfirmation = true })).done);
    // The spy has listened since before the first refresh, so a count of 1 also shows that the
    // first one was silent: it had no baseline yet.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(),
             QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));
}

// Takes one state through logout and the login of another reader. Library, orders and baseline
// belong to the session and go; favorites, destination and the loaded configuration stay.
void TestShellState::sessionChangeKeepsFavoritesAndDestination()
{
    ShellService service;
    service.answer(
        { .books = { QStringLiteral("a") }, .config = { { QStringLiteral("purchases_enabled"), false } } });
    ShellState state(service.api, reader);
    QVERIFY(settled(state));
    QVERIFY(state.libraryIdsKnown());
    state.toggleFavorite(QStringLiteral("a"));
    state.selectDestination(ShellState::Profile);
    QSignalSpy emails(&state, &ShellState::emailChanged);
    QSignalSpy libraryChanges(&state, &ShellState::libraryChanged);

    // Logout: the visitor's view loads the showcase alone.
    service.server.reset();
    // The server was reset just before, so the actions listed below are those of the logout alone.
    service.answer({ .books = { QStringLiteral("a") } });
    state.setEmail(QString());
    QCOMPARE(emails.size(), 1);
    QVERIFY(libraryChanges.size() >= 1);
    // Checked before any answer arrives: the baseline must go in the same call that changes the
    // e-mail.
    QVERIFY(!state.libraryIdsKnown());
    QVERIFY(state.knownLibraryIds().isEmpty());
    QVERIFY(settled(state));
    QCOMPARE(service.actions(), QStringList { QStringLiteral("catalog") });
    QCOMPARE(state.destinationIndex(), int(ShellState::Profile));
    QVERIFY(state.isFavorite(QStringLiteral("a")));
    QVERIFY(state.configLoaded());

    // Login again: the first load sets the baseline without a word.
    QSignalSpy messages(&state, &ShellState::message);
    service.server.reset();
    service.answer({ .books = { QStringLiteral("a"), QStringLiteral("b") } });
    // Another reader, whose books must not be compared with those of the first.
    state.setEmail(QStringLiteral("outra@velira.test"));
    QVERIFY(!state.libraryIdsKnown());
    QVERIFY(settled(state));
    QCOMPARE(service.actions(), allActions());
    QVERIFY(state.libraryIdsKnown());
    QCOMPARE(sorted(state.knownLibraryIds().values()),
             (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // The first reader had only a, so b would be called new here if the old baseline had survived.
    QCOMPARE(messages.size(), 0);
    QCOMPARE(state.destinationIndex(), int(ShellState::Profile));
    QVERIFY(state.isFavorite(QStringLiteral("a")));

    // Then a refresh that finds two more names the number.
    service.answer(
        { .books = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") } });
    // a, b, c, d against a, b leaves two, hence the plural sentence with its number.
    QVERIFY(runTask(state.refresh({ .announceNewBooks = true, .showConfirmation = true })).done);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(),
             QStringLiteral("2 novas obras adicionadas à sua Biblioteca VELIRA."));
}

// Setting the current e-mail again must be no change at all: no signal, no request, and the
// baseline is kept.
void TestShellState::sameEmailChangesNothing()
{
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, reader);
    QVERIFY(settled(state));
    const qsizetype before = service.server.receivedCount();
    const auto library = state.library();
    QSignalSpy emails(&state, &ShellState::emailChanged);
    QSignalSpy libraryChanges(&state, &ShellState::libraryChanged);

    state.setEmail(reader);
    // Equal to the object saved before the call, so the library was not asked for again.
    QVERIFY(state.library() == library);
    QVERIFY(state.libraryIdsKnown());
    QCOMPARE(emails.size(), 0);
    QCOMPARE(libraryChanges.size(), 0);
    QCOMPARE(service.server.receivedCount(), before);
}

void TestShellState::sessionChangeDuringRefreshLeavesNewBaselineAlone()
{
    // A visitor's refresh is still waiting when a reader logs in: its empty
    // library must not become the reader's baseline, or the reader's next
    // refresh would announce every book as new.
    ShellService service;
    service.answer({ .books = { QStringLiteral("a"), QStringLiteral("b") } });
    ShellState state(service.api, QString());
    QVERIFY(settled(state));
    QSignalSpy messages(&state, &ShellState::message);

    service.answer({ .books = { QStringLiteral("a"), QStringLiteral("b") }, .delayMs = 300 });
    // Started but not awaited, so the session can change while it is still under way.
    auto visitorRefresh = state.refresh({ .announceNewBooks = true, .showConfirmation = true });
    service.answer({ .books = { QStringLiteral("a"), QStringLiteral("b") } });
    state.setEmail(reader);
    QVERIFY(settled(state));
    // The old refresh must still finish, though its outcome no longer concerns the state.
    QVERIFY(runTask(std::move(visitorRefresh)).done);
    // Neither the visitor's confirmation nor an announcement may appear once the reader is logged
    // in.
    QCOMPARE(messages.size(), 0);
    QCOMPARE(sorted(state.knownLibraryIds().values()),
             (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    // Run only after the old refresh has ended, so any harm it did to the baseline would show
    // here: against an empty one, a and b would be announced as 2 new books.
    QVERIFY(runTask(state.refresh({ .announceNewBooks = true, .showConfirmation = true })).done);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(),
             QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));
}

// Changes the session while requests are open. The requests run on and receive their answers, but
// the state must no longer listen to them.
void TestShellState::lateAnswerOfReplacedRequestIsNotReported()
{
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") }, .delayMs = 300 });
    ShellState state(service.api, reader);
    // Copies of the reader's requests, the only way to follow them once the logout has put others
    // in their place.
    const auto oldLibrary = state.library();
    const auto oldOrders = state.orders();
    QVERIFY(oldLibrary.isLoading());

    // Logout while the reader's requests are under way.
    QSignalSpy libraryChanges(&state, &ShellState::libraryChanged);
    QSignalSpy ordersChanges(&state, &ShellState::ordersChanged);
    service.answer({ .books = { QStringLiteral("a") } });
    state.setEmail(QString());
    // One signal for the change of session itself; the count is taken again after the late
    // answers.
    QCOMPARE(libraryChanges.size(), 1);
    QCOMPARE(ordersChanges.size(), 1);
    // A visitor's library needs no request, so it is finished and empty at once.
    QVERIFY(state.library().isFinished());
    QVERIFY(state.library().value().isEmpty());

    // Only when both old answers are in can their silence be judged.
    QVERIFY(QTest::qWaitFor([&] { return !oldLibrary.isLoading() && !oldOrders.isLoading(); }, 10000));
    QVERIFY(oldLibrary.isFinished());
    // Still 1: the late answer gave no signal, so no page is redrawn for a reader who has left.
    QCOMPARE(libraryChanges.size(), 1);
    QCOMPARE(ordersChanges.size(), 1);
    QVERIFY(state.library().value().isEmpty());
    QVERIFY(!state.libraryIdsKnown());
}

// `afterFirst` and `afterLater` are the ids, in the service's order, that libraryBooks() gives
// once the first load and the refresh have ended.
void TestShellState::libraryBooksFollowTheLastSuccess_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<ServiceAnswer>("first");
    QTest::addColumn<ServiceAnswer>("later");
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<QStringList>("afterLater");

    const QStringList a { QStringLiteral("a") };
    const QStringList ab { QStringLiteral("a"), QStringLiteral("b") };
    const QStringList abc { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    QTest::newRow("visitor") << QString() << ServiceAnswer { .books = ab } << ServiceAnswer { .books = abc }
                             << QStringList() << QStringList();
    QTest::newRow("answer replaced by a larger one")
        << reader << ServiceAnswer { .books = ab } << ServiceAnswer { .books = abc } << ab << abc;
    // A load that failed leaves nothing to show, and the next success fills the list.
    QTest::newRow("first answer fails") << reader << ServiceAnswer { .books = ab, .booksBroken = true }
                                        << ServiceAnswer { .books = a } << QStringList() << a;
    // A failed refresh ends with an empty list. The previous books stay only while the new request
    // is loading, not after it has been refused.
    QTest::newRow("later answer refused")
        << reader << ServiceAnswer { .books = ab } << ServiceAnswer { .books = abc, .status = 500 } << ab
        << QStringList();
    QTest::newRow("later answer empty")
        << reader << ServiceAnswer { .books = ab } << ServiceAnswer {} << ab << QStringList();
}

void TestShellState::libraryBooksFollowTheLastSuccess()
{
    QFETCH(QString, email);
    QFETCH(ServiceAnswer, first);
    QFETCH(ServiceAnswer, later);
    QFETCH(QStringList, afterFirst);
    QFETCH(QStringList, afterLater);
    // Keeps order and duplicates, unlike the sorted sets of the other tests, so a reordered list
    // would be noticed.
    const auto ids = [](const BookList &books) {
        QStringList out;
        for (const PremiumBook &book : books)
            out << book.id;
        return out;
    };

    ShellService service;
    service.answer(first);
    ShellState state(service.api, email);
    QVERIFY(state.libraryBooks().isEmpty()); // nothing has answered yet
    QVERIFY(settled(state));
    QCOMPARE(ids(state.libraryBooks()), afterFirst);

    service.answer(later);
    QSignalSpy libraryChanges(&state, &ShellState::libraryChanged);
    auto refresh = state.refresh();
    // The new request is on its way: the previous list stays.
    QCOMPARE(state.library().isLoading(), !email.isEmpty());
    QCOMPARE(ids(state.libraryBooks()), afterFirst);
    // The first signal comes when the request is replaced, for visitors too.
    QCOMPARE(libraryChanges.size(), 1);

    QVERIFY(runTask(std::move(refresh)).done);
    QCOMPARE(ids(state.libraryBooks()), afterLater);
    // A reader's second signal comes with the answer, whether it succeeds or fails; a visitor has
    // no answer to wait for.
    QCOMPARE(libraryChanges.size(), email.isEmpty() ? 1 : 2);
}

// The counterpart of the test before: a refresh keeps the old list while it loads, a change of
// reader must not.
void TestShellState::libraryBooksLeaveWithTheSession()
{
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, reader);
    QVERIFY(settled(state));
    QCOMPARE(state.libraryBooks().size(), 1);

    service.answer({ .books = { QStringLiteral("b"), QStringLiteral("c") } });
    state.setEmail(QStringLiteral("outra@velira.test"));
    QVERIFY(state.library().isLoading());
    // Empty while the new request is still loading, so one reader's books are never shown to the
    // next.
    QVERIFY(state.libraryBooks().isEmpty());
    QVERIFY(settled(state));
    QCOMPARE(state.libraryBooks().size(), 2);

    state.setEmail(QString());
    QVERIFY(state.libraryBooks().isEmpty());
}

// Sends four catalog answers in turn: a new configuration, the same again, a failure and a
// different one. Only the first and the last may signal a change.
void TestShellState::configRedrawsOnlyWhenChanged()
{
    ShellService service;
    const QJsonObject notice { { QStringLiteral("notice_enabled"), true },
                               { QStringLiteral("notice"), QStringLiteral("  Promoção  ") } };
    service.answer({ .books = { QStringLiteral("a") }, .config = notice });
    ShellState state(service.api, reader);
    QSignalSpy configChanges(&state, &ShellState::configChanged);
    QVERIFY(!state.configLoaded());
    QVERIFY(settled(state));
    // The first configuration to arrive counts as a change.
    QCOMPARE(configChanges.size(), 1);
    // The spaces around the text sent by the service are removed.
    QCOMPARE(state.config().notice, QStringLiteral("Promoção"));

    // The same configuration again: no redraw.
    QVERIFY(runTask(state.refresh()).done);
    QCOMPARE(configChanges.size(), 1);

    // A failed catalog keeps what was applied.
    service.answer({ .status = 503 });
    QVERIFY(runTask(state.refresh()).done);
    // Makes sure that the catalog really failed; otherwise the unchanged count would prove
    // nothing.
    QVERIFY(state.catalog().isFailed());
    QCOMPARE(configChanges.size(), 1);
    // A failure does not take back what was loaded: the flag stays set and the notice stays
    // readable.
    QVERIFY(state.configLoaded());
    QCOMPARE(state.config().notice, QStringLiteral("Promoção"));

    service.answer({ .books = { QStringLiteral("a") }, .config = { { QStringLiteral("maintenance"), 1 } } });
    QVERIFY(runTask(state.refresh()).done);
    QCOMPARE(configChanges.size(), 2);
    // The service sent the number 1, not true, and it must be taken as maintenance being on.
    QVERIFY(state.inMaintenance());
}

enum class DestinationAction { Select, OpenLibrary, OpenShowcase };

// `index` is the destination expected afterwards and `refreshes` tells whether the action starts a
// load. Only a reader going to Read, index 1, does so.
void TestShellState::destinations_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<DestinationAction>("action");
    // Rows with another action put -1 here; the test never reads it for them.
    QTest::addColumn<int>("selected"); // for Select
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("refreshes");
    const auto select = DestinationAction::Select;
    QTest::newRow("visitor Ler") << QString() << select << 1 << 1 << false;
    QTest::newRow("reader Ler") << reader << select << 1 << 1 << true;
    QTest::newRow("reader Loja") << reader << select << 2 << 2 << false;
    QTest::newRow("reader Perfil") << reader << select << 4 << 4 << false;
    QTest::newRow("reader openLibrary") << reader << DestinationAction::OpenLibrary << -1 << 1 << true;
    QTest::newRow("visitor openLibrary") << QString() << DestinationAction::OpenLibrary << -1 << 1 << false;
    QTest::newRow("reader openShowcase") << reader << DestinationAction::OpenShowcase << -1 << 2 << false;
    // The indices in use run from 0 to 4, so 5 is refused: the destination stays at 0 and nothing
    // is sent.
    QTest::newRow("out of range") << reader << select << 5 << 0 << false;
}

void TestShellState::destinations()
{
    QFETCH(QString, email);
    QFETCH(DestinationAction, action);
    QFETCH(int, selected);
    QFETCH(int, index);
    QFETCH(bool, refreshes);
    ShellService service;
    service.answer({ .books = { QStringLiteral("a") } });
    ShellState state(service.api, email);
    QVERIFY(settled(state));
    const qsizetype before = service.server.receivedCount();
    QSignalSpy messages(&state, &ShellState::message);
    QSignalSpy refreshing(&state, &ShellState::refreshingChanged);

    switch (action) {
    case DestinationAction::OpenLibrary:
        state.openLibrary();
        break;
    case DestinationAction::OpenShowcase:
        state.openShowcase();
        break;
    case DestinationAction::Select:
        state.selectDestination(selected);
        break;
    }
    QCOMPARE(state.destinationIndex(), index);
    // Read straight after the call, as a refresh must have begun by the time the action returns.
    QCOMPARE(state.isRefreshing(), refreshes);
    QVERIFY(QTest::qWaitFor([&] { return !state.isRefreshing(); }, 10000));
    // A reader's count goes from 3 to 6 with a refresh and otherwise stays as it was.
    QCOMPARE(service.server.receivedCount(), refreshes ? 2 * before : before);
    QCOMPARE(refreshing.size(), refreshes ? 2 : 0);
    QCOMPARE(messages.size(), 0); // no confirmation from these
}

// Toggles two ids on and one off again, counting the signals. No load has to settle, since
// favorites do not depend on the service.
void TestShellState::favorites()
{
    ShellService service;
    service.answer({});
    ShellState state(service.api, QString());
    QSignalSpy changes(&state, &ShellState::favoritesChanged);
    state.toggleFavorite(QStringLiteral("7"));
    state.toggleFavorite(QStringLiteral("9"));
    QCOMPARE(sorted(state.favoriteIds().values()),
             (QStringList { QStringLiteral("7"), QStringLiteral("9") }));
    state.toggleFavorite(QStringLiteral("7"));
    // The second toggle of 7 removes it; with one id left no sorting is needed.
    QCOMPARE(state.favoriteIds().values(), QStringList { QStringLiteral("9") });
    // One signal for each toggle: 7 on, 9 on, 7 off.
    QCOMPARE(changes.size(), 3);
    // A book without an identifier cannot be kept: "" would stand for all of them.
    state.toggleFavorite(QString());
    QCOMPARE(state.favoriteIds().values(), QStringList { QStringLiteral("9") });
    // Still 3: a refused toggle gives no signal either.
    QCOMPARE(changes.size(), 3);
}

// Replaces the login screen by a coroutine that waits on a gate, so the test decides when the
// screen closes and can press again in between.
void TestShellState::openLoginWaitsForTheScreen()
{
    ShellService service;
    service.answer({});
    ShellState state(service.api, QString());
    // Without a login screen wired, nothing happens.
    QVERIFY(state.openLogin().isReady());

    Gate closed;
    int opened = 0;
    // Counts each opening, then stays suspended until the gate's signal, as a screen does that is
    // still open.
    state.setLoginOpener([&]() -> QCoro::Task<> {
        ++opened;
        co_await qCoro(&closed, &Gate::opened);
    });
    auto login = state.openLogin();
    // Already 1 without running the event loop: openLogin() calls the opener at once and goes as
    // far as its first wait.
    QCOMPARE(opened, 1);
    // The task lasts as long as the screen, so whoever awaits it goes on only after the login has
    // ended.
    QVERIFY(!login.isReady());
    // A second press while the screen is open opens no second one.
    QVERIFY(state.openLogin().isReady());
    QCOMPARE(opened, 1);
    // Resumes the waiting opener; only when it has finished may openLogin() open a screen again.
    closed.open();
    QVERIFY(runTask(std::move(login)).done);

    // Once it has closed, the next press opens it again.
    auto again = state.openLogin();
    QCOMPARE(opened, 2);
    // The second opener waits for a new emission of the signal, so the gate has to be opened once
    // more.
    closed.open();
    QVERIFY(runTask(std::move(again)).done);
}

} // namespace velira

// Supplies the application object that qGuiApp refers to and the event loop on which the waits and
// the service's answers depend.
QTEST_MAIN(velira::TestShellState)
#include "test_shell_state.moc"
