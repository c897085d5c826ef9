/*
 * Drives the shell against a scripted service and checks what visitors and readers see after
 * answers, logins, clicks and application state changes. Opening a ShellWindow already sends the
 * first requests; a test then waits for them or deliberately looks while they are still under way.
 * Later answers are set with window.service.answer(), which has to come before the click or
 * refresh that should receive them. Many checks compare window.state() with the visible widgets,
 * so the state and the screen have to agree.
 */
#include "screens/profile/orders_area.h"
#include "service/settings.h"
#include "shell/operational_block.h"
#include "shell/reader_notice.h"
#include "shell/shell_top_bar.h"
#include "shell_window.h"
#include "task_runner.h"
#include "ui/message_bar.h"
#include "ui/navigation_bar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace velira {

namespace {

const QString reader = QStringLiteral("leitora@velira.test");

// A catalog of two books that the tests use as the normal case. The configuration is the part they
// vary; the remaining fields of ServiceAnswer keep their defaults.
ServiceAnswer books(QJsonObject config = {})
{
    return { .books = { QStringLiteral("a"), QStringLiteral("b") }, .config = std::move(config) };
}

QJsonObject maintenance(bool on)
{
    return { { QStringLiteral("maintenance"), on } };
}

} // namespace

// Each test, and each row of a test with a _data slot, opens its own ShellWindow, so no login,
// destination or scripted answer carries over. Only the theme set in initTestCase() is shared.
class TestPremiumShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void requestsAtCreation_data();
    void requestsAtCreation();
    void destinationPages_data();
    void destinationPages();
    void stayOnDestinationAcrossLogin_data();
    void stayOnDestinationAcrossLogin();
    void visitorButtonsLeadToLoginAndShowcase_data();
    void visitorButtonsLeadToLoginAndShowcase();
    void maintenanceBlockFollowsCatalogAnswers();
    void maintenanceNeverBeforeFirstAnswer();
    void noticeStrip_data();
    void noticeStrip();
    void noticeLeavesWithLaterConfiguration();
    void refreshButtonConfirms_data();
    void refreshButtonConfirms();
    void assistantGetsTheRightEmail_data();
    void assistantGetsTheRightEmail();
    void clubFollowsPurchases();
    void profileFollowsOrders();
    void hiddenPagesKeepTheirScroll();
    void resumeFollowsTheApplicationState();
    void messagesStandAtTheBottomOfPushedPages();
};

// Runs once before the other slots. Sizes and positions checked later, such as the message bar's
// gap, are therefore measured with the app's own theme.
void TestPremiumShell::initTestCase()
{
    Theme().apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestPremiumShell::requestsAtCreation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("visitor") << QString() << QStringList { QStringLiteral("catalog") };
    QTest::newRow("reader") << reader
                            << QStringList { QStringLiteral("catalog"), QStringLiteral("library"),
                                             QStringLiteral("orders") };
}

// The lists are compared in order and in full, so a repeated, missing or reordered request fails.
// A reader's three requests are also why later tests expect the received count to grow by 3 for
// one refresh.
void TestPremiumShell::requestsAtCreation()
{
    QFETCH(QString, email);
    QFETCH(QStringList, expected);
    ShellWindow window(email, books());
    QVERIFY(settled(window.state()));
    QCOMPARE(window.service.actions(), expected);
}

// The position in each list is the destination index. Only 1 and 4 differ between a visitor and a
// reader.
void TestPremiumShell::destinationPages_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("visitor") << QString()
                             << QStringList { "homePage", "subscriberGate", "showcasePage", "benefitsPage",
                                              "guestProfilePage" };
    QTest::newRow("reader") << reader
                            << QStringList { "homePage", "libraryPage", "showcasePage", "benefitsPage",
                                             "profilePage" };
}

void TestPremiumShell::destinationPages()
{
    QFETCH(QString, email);
    QFETCH(QStringList, pages);
    ShellWindow window(email, books());
    QVERIFY(settled(window.state()));
    QCOMPARE(window.shell->currentPage()->objectName(), pages[0]);

    // Home is already open, so the round starts at 1. It ends at 0 so that the way back is tried
    // too, and the button checks after the loop rely on 0 being selected.
    for (int index : { 1, 2, 3, 4, 0 }) {
        window.choose(index);
        QCOMPARE(window.state().destinationIndex(), index);
        QCOMPARE(window.shell->navigationBar()->currentIndex(), index);
        QWidget *shown = window.shell->currentPage();
        QCOMPARE(shown->objectName(), pages[index]);
        QVERIFY(shown->isVisible());
        // Only one page is on screen.
        for (int other = 0; other < ShellState::destinationCount; ++other) {
            if (other != index)
                QVERIFY(!window.shell->page(other)->isVisible());
        }
        // Lets a refresh that is still running finish, so the next destination is chosen from an
        // idle state.
        QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    }
    // Selected: gold bold label; the rest muted.
    QCOMPARE(window.shell->navigationBar()->button(0)->property("selected").toBool(), true);
    QCOMPARE(window.shell->navigationBar()->button(1)->property("selected").toBool(), false);
}

void TestPremiumShell::stayOnDestinationAcrossLogin_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("visitorPage");
    QTest::addColumn<QString>("readerPage");
    QTest::newRow("Ler") << 1 << "subscriberGate"
                         << "libraryPage";
    QTest::newRow("Perfil") << 4 << "guestProfilePage"
                            << "profilePage";
}

// Logging in or out swaps the page in place and keeps the destination. The comparisons follow
// setEmail() with no event loop between them, so the swap has to happen inside the call and not
// when the reader's data arrives.
void TestPremiumShell::stayOnDestinationAcrossLogin()
{
    QFETCH(int, destination);
    QFETCH(QString, visitorPage);
    QFETCH(QString, readerPage);
    ShellWindow window(QString(), books());
    QVERIFY(settled(window.state()));
    window.choose(destination);
    QCOMPARE(window.shell->currentPage()->objectName(), visitorPage);

    window.shell->setEmail(reader);
    QCOMPARE(window.state().destinationIndex(), destination);
    QCOMPARE(window.shell->currentPage()->objectName(), readerPage);
    QVERIFY(window.shell->currentPage()->isVisible());
    // The reader's first requests are over before the logout, so no late answer can mix with the
    // visitor's page.
    QVERIFY(settled(window.state()));

    window.shell->setEmail(QString());
    QCOMPARE(window.state().destinationIndex(), destination);
    QCOMPARE(window.shell->currentPage()->objectName(), visitorPage);
}

void TestPremiumShell::visitorButtonsLeadToLoginAndShowcase_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("loginButton");
    QTest::addColumn<QString>("showcaseButton");
    QTest::newRow("Ler") << 1 << "gateLoginButton"
                         << "gateShowcaseButton";
    QTest::newRow("Perfil") << 4 << "guestLoginButton"
                            << "guestShowcaseButton";
}

// The page is looked up once and used for both clicks. That works because the login button only
// reports outwards, counted in loginsOpened, and leaves the destination alone; only the showcase
// button moves to index 2.
void TestPremiumShell::visitorButtonsLeadToLoginAndShowcase()
{
    QFETCH(int, destination);
    QFETCH(QString, loginButton);
    QFETCH(QString, showcaseButton);
    ShellWindow window(QString(), books());
    QVERIFY(settled(window.state()));
    window.choose(destination);
    QWidget *page = window.shell->currentPage();

    auto *login = page->findChild<QPushButton *>(loginButton);
    QVERIFY(login);
    QTest::mouseClick(login, Qt::LeftButton);
    QCOMPARE(window.loginsOpened, 1);
    QCOMPARE(window.state().destinationIndex(), destination);

    auto *showcase = page->findChild<QPushButton *>(showcaseButton);
    QVERIFY(showcase);
    QTest::mouseClick(showcase, Qt::LeftButton);
    QCOMPARE(window.state().destinationIndex(), 2);
    QCOMPARE(window.shell->currentPage()->objectName(), QStringLiteral("showcasePage"));
    QCOMPARE(window.shell->navigationBar()->currentIndex(), 2);
}

// Follows the block through its whole life: it comes with the first answer, outlasts checks that
// bring no good news, and goes once the service reports that maintenance is over.
void TestPremiumShell::maintenanceBlockFollowsCatalogAnswers()
{
    ShellWindow window(reader, books(maintenance(true)));
    // Chosen before the block appears, so the end of the test can show that the reader comes back
    // to 3 and not to the home page.
    window.choose(3);
    QVERIFY(QTest::qWaitFor([&] { return window.shell->showsMaintenance(); }, 10000));
    QVERIFY(window.shell->operationalBlock()->isVisible());
    QVERIFY(!window.shell->topBar()->isVisible());
    QVERIFY(!window.shell->navigationBar()->isVisible());
    QVERIFY(!window.shell->currentPage()->isVisible());

    // Still in maintenance, or the check fails: the block stays, silently.
    QPushButton *retry = window.shell->operationalBlock()->retryButton();
    QCOMPARE(retry->text(), QStringLiteral("Verificar novamente"));
    // Counts messages over both rounds, since a failed check behind the block must not announce
    // itself.
    QSignalSpy messages(&window.state(), &ShellState::message);
    for (const ServiceAnswer &answer : { books(maintenance(true)), ServiceAnswer { .status = 500 } }) {
        window.service.answer(answer);
        const qsizetype before = window.service.server.receivedCount();
        QTest::mouseClick(retry, Qt::LeftButton);
        // The click has to start the refresh at once; otherwise the wait that follows would find
        // the state idle and end before anything was asked.
        QVERIFY(window.state().isRefreshing());
        // The end of the refresh is awaited here, because the block stays up in both rounds and
        // can't tell when the answer is in.
        QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
        QCOMPARE(window.service.server.receivedCount(), before + 3);
        QVERIFY(window.shell->showsMaintenance());
    }
    QCOMPARE(messages.size(), 0);

    // Over: the frame is back on the same destination.
    window.service.answer(books(maintenance(false)));
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !window.shell->showsMaintenance(); }, 10000));
    QVERIFY(window.shell->topBar()->isVisible());
    QVERIFY(window.shell->navigationBar()->isVisible());
    QCOMPARE(window.state().destinationIndex(), 3);
    QCOMPARE(window.shell->currentPage()->objectName(), QStringLiteral("benefitsPage"));
    QVERIFY(window.shell->currentPage()->isVisible());
}

// The 300 ms delay leaves a moment in which the catalog is still loading. During it the shell has
// to show its normal frame, and only the answer itself may bring the block.
void TestPremiumShell::maintenanceNeverBeforeFirstAnswer()
{
    ServiceAnswer slow = books(maintenance(true));
    slow.delayMs = 300;
    ShellWindow window(QString(), slow);
    QVERIFY(window.state().catalog().isLoading());
    QVERIFY(!window.shell->showsMaintenance());
    QVERIFY(window.shell->topBar()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return window.shell->showsMaintenance(); }, 10000));
}

// The rows fix the rule for a notice: it is trimmed, and nothing is shown if it is empty or
// contains "aviso teste" anywhere, in capitals or not. Exactly one space counts, so "aviso  teste"
// and "avisoteste" are shown like other notices.
void TestPremiumShell::noticeStrip_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("shown"); // empty: no strip

    QTest::newRow("plain") << true << "Promoção de lançamento"
                           << "Promoção de lançamento";
    QTest::newRow("trimmed") << true << "  Frete grátis hoje \n"
                             << "Frete grátis hoje";
    QTest::newRow("spaces only") << true << "   \n "
                                 << "";
    QTest::newRow("empty") << true << ""
                           << "";
    QTest::newRow("test in capitals first") << true << "AVISO TESTE de sistema"
                                            << "";
    QTest::newRow("test inside a text") << true << "Este é um Aviso Teste interno"
                                        << "";
    QTest::newRow("two spaces is not the test") << true << "aviso  teste"
                                                << "aviso  teste";
    QTest::newRow("joined is not the test") << true << "avisoteste"
                                            << "avisoteste";
    QTest::newRow("switched off") << false << "Promoção de lançamento"
                                  << "";
}

void TestPremiumShell::noticeStrip()
{
    QFETCH(bool, enabled);
    QFETCH(QString, notice);
    QFETCH(QString, shown);
    ShellWindow window(
        QString(),
        books({ { QStringLiteral("notice_enabled"), enabled }, { QStringLiteral("notice"), notice } }));
    QVERIFY(settled(window.state()));
    ReaderNotice *strip = window.shell->notice();
    // The text is compared only when a strip is expected; for a hidden one its visibility is all
    // that matters.
    QCOMPARE(strip->isVisible(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(strip->text(), shown);
}

void TestPremiumShell::noticeLeavesWithLaterConfiguration()
{
    ShellWindow window(reader,
                       books({ { QStringLiteral("notice_enabled"), true },
                               { QStringLiteral("notice"), QStringLiteral("Nova coleção") } }));
    QVERIFY(QTest::qWaitFor([&] { return window.shell->notice()->isVisible(); }, 10000));
    QVERIFY(settled(window.state()));
    // The new configuration only switches the notice off and sends no text, so the flag alone has
    // to hide the strip that is already up.
    window.service.answer(books({ { QStringLiteral("notice_enabled"), false } }));
    QVERIFY(runTask(window.state().refresh()).done);
    QVERIFY(!window.shell->notice()->isVisible());
}

void TestPremiumShell::refreshButtonConfirms_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::newRow("visitor") << QString() << "Vitrine VELIRA atualizada.";
    QTest::newRow("reader") << reader << "Sua Biblioteca VELIRA já está atualizada.";
}

// Covers the whole path of the button: the click starts a refresh, and its end brings a message
// worded for a visitor or for a reader.
void TestPremiumShell::refreshButtonConfirms()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    ShellWindow window(email, books());
    QVERIFY(settled(window.state()));
    QToolButton *refresh = window.shell->topBar()->refreshButton();
    QCOMPARE(refresh->toolTip(), QStringLiteral("Atualizar (F5)"));
    QCOMPARE(window.shell->topBar()->assistantButton()->toolTip(), QStringLiteral("Assistente VELIRA"));

    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(window.state().isRefreshing());
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    MessageBar *bar = MessageBar::of(window.shell);
    QVERIFY(bar);
    QVERIFY(bar->isShowing());
    QCOMPARE(bar->text(), message);
    QCOMPARE(bar->duration(), 4000ms);
    // Above the navigation bar, not over it.
    NavigationBar *navigation = window.shell->navigationBar();
    // The bar's geometry is relative to its parent, so the navigation bar is mapped into the same
    // coordinates. bottom() is the last row inside the bar: one at y 500 with height 40 ends at
    // 539, and a navigation bar from 540 on passes.
    QVERIFY(bar->geometry().bottom() < navigation->mapTo(bar->parentWidget(), QPoint(0, 0)).y());
}

// A visitor has no email of their own, so the assistant has to get visitorEmail() and not an empty
// string. The two rows also try both values of the purchases flag.
void TestPremiumShell::assistantGetsTheRightEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<QString>("expected");
    QTest::newRow("visitor") << QString() << true << visitorEmail();
    QTest::newRow("reader, purchases off") << reader << false << reader;
}

void TestPremiumShell::assistantGetsTheRightEmail()
{
    QFETCH(QString, email);
    QFETCH(bool, purchases);
    QFETCH(QString, expected);
    ShellWindow window(email, books({ { QStringLiteral("purchases_enabled"), purchases } }));
    // The purchases flag comes with the service's configuration, so the click has to wait for that
    // answer.
    QVERIFY(settled(window.state()));
    QTest::mouseClick(window.shell->topBar()->assistantButton(), Qt::LeftButton);
    QCOMPARE(window.assistantCalls.size(), 1);
    QCOMPARE(window.assistantCalls[0].email, expected);
    QCOMPARE(window.assistantCalls[0].purchasesEnabled, purchases);
}

void TestPremiumShell::clubFollowsPurchases()
{
    ShellWindow window(QString(), books({ { QStringLiteral("purchases_enabled"), false } }));
    window.choose(3);
    QVERIFY(settled(window.state()));
    // Kept across the refresh on purpose: the page has to show the button it already has. If the
    // page were rebuilt, this pointer would dangle.
    QPushButton *plans = window.shell->currentPage()->findChild<QPushButton *>("plansButton");
    QVERIFY(plans);
    QVERIFY(!plans->isVisible());

    window.service.answer(books({ { QStringLiteral("purchases_enabled"), true } }));
    QVERIFY(runTask(window.state().refresh()).done);
    QCOMPARE(window.shell->currentPage()->objectName(), QStringLiteral("benefitsPage"));
    QVERIFY(plans->isVisible());
}

// Walks the orders area through loading, list, loading again, failure and, after logout, empty.
// The delays of 200 ms keep each loading state long enough to be seen.
void TestPremiumShell::profileFollowsOrders()
{
    ServiceAnswer answer = books();
    answer.orders = QJsonArray {
        QJsonObject { { QStringLiteral("title"), QStringLiteral("Obra 1") },
                      { QStringLiteral("status"), "paid" } },
        QJsonObject { { QStringLiteral("title"), QStringLiteral("Obra 2") } },
        QJsonObject { { QStringLiteral("title"), QStringLiteral("Obra 3") } },
    };
    answer.delayMs = 200;
    ShellWindow window(reader, answer);
    // Opened without waiting for the first answers, because the loading state is the first thing
    // to check.
    window.choose(4);
    auto *area = window.shell->currentPage()->findChild<OrdersArea *>();
    QVERIFY(area);
    QCOMPARE(area->shown(), OrdersArea::Shown::Loading);
    QVERIFY(QTest::qWaitFor([&] { return area->shown() == OrdersArea::Shown::List; }, 10000));
    // Two of the three orders have no status and still have to get a tile.
    QCOMPARE(area->findChildren<QWidget *>(QStringLiteral("orderTile")).size(), 3);

    // A refresh shows the spinner again, then the failure.
    window.service.answer({ .books = { QStringLiteral("a") }, .status = 500, .delayMs = 200 });
    // The refresh has to begin inside this call, as the next line expects the spinner before
    // runTask() waits for the rest. The task counts as done even though the service answers 500;
    // the failure shows only in the area.
    auto refresh = window.state().refresh();
    QCOMPARE(area->shown(), OrdersArea::Shown::Loading);
    QVERIFY(runTask(std::move(refresh)).done);
    QCOMPARE(area->shown(), OrdersArea::Shown::Failed);

    // After logout the profile is the visitor's; the reader's page holds no
    // orders any more.
    window.shell->setEmail(QString());
    QCOMPARE(window.shell->currentPage()->objectName(), QStringLiteral("guestProfilePage"));
    // Reads the area of a page that is no longer current, so the reader's page has to stay alive
    // after logout.
    QCOMPARE(area->shown(), OrdersArea::Shown::Empty);
}

void TestPremiumShell::hiddenPagesKeepTheirScroll()
{
    // A small window, so that the club page is taller than its view and has something to scroll.
    ShellWindow window(QString(), books(), { 400, 700 });
    QVERIFY(settled(window.state()));
    window.choose(3);
    auto *club = qobject_cast<QScrollArea *>(window.shell->currentPage());
    QVERIFY(club);
    QScrollBar *bar = club->verticalScrollBar();
    // The range is known only after the layout has run. With a maximum of 0 the bar could not
    // leave the top, and the comparison at the end would prove nothing.
    QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 2000));
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);

    window.choose(0);
    window.choose(3);
    QCOMPARE(bar->value(), scrolled);
}

void TestPremiumShell::resumeFollowsTheApplicationState()
{
    // The shell listens to the real application's state from its creation.
    auto now = std::chrono::steady_clock::time_point(100h);
    // The clock stands still for the whole test, so the refresh on return can't depend on time
    // having passed. The lambda refers to `now`, which therefore has to be declared before the
    // window that uses it.
    ShellWindow window(reader, books(), { 800, 600 }, [&] { return now; });
    QVERIFY(settled(window.state()));
    QSignalSpy refreshing(&window.state(), &ShellState::refreshingChanged);

    const qsizetype before = window.service.server.receivedCount();
    // The signal is emitted by hand, as a test can't send the real application to the background.
    // Going inactive must not refresh; only the return does, once and with the reader's three
    // requests.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(refreshing.size(), 0);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(refreshing.size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    QCOMPARE(window.service.server.receivedCount(), before + 3);
}

void TestPremiumShell::messagesStandAtTheBottomOfPushedPages()
{
    ShellWindow window(reader, books(), { 800, 600 });
    QVERIFY(settled(window.state()));
    NavigationBar *navigation = window.shell->navigationBar();
    // Free rows below the bar. bottom() is y + height - 1, hence the extra 1: in a stack 600 high,
    // a bar at y 540 with height 40 has its bottom at 579 and a gap of 20. Without a bar the
    // result is -1, which fails the first check below.
    const auto bottomGap = [&] {
        MessageBar *bar = MessageBar::of(&window.stack);
        return bar ? window.stack.height() - bar->geometry().bottom() - 1 : -1;
    };

    // The shell on top: above the navigation bar.
    showMessage(window.shell, QStringLiteral("na concha"));
    const int aboveNavigation = bottomGap();
    QVERIFY(aboveNavigation >= navigation->height());

    // A pushed page: at the bottom of the page, whoever shows the message.
    auto *page = new QWidget;
    window.stack.push(page, QStringLiteral("Página"));
    showMessage(page, QStringLiteral("na página"));
    const int onPage = bottomGap();
    // A gap smaller than the navigation bar's height means that the space kept for it on the shell
    // is no longer reserved.
    QVERIFY2(onPage < navigation->height(), qPrintable(QString::number(onPage)));
    // Leaves and returns while the page is on top, then waits for any refresh this starts.
    // Activity in the shell beneath must not lift the next message back to the shell's height.
    window.state().applicationStateChanged(Qt::ApplicationInactive);
    window.state().applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    showMessage(page, QStringLiteral("outra"));
    QCOMPARE(bottomGap(), onPage);

    // Back on the shell: above the navigation bar again.
    QVERIFY(window.stack.pop());
    showMessage(window.shell, QStringLiteral("de volta"));
    // Compared with the first gap exactly, so the pushed page leaves no trace in where the bar
    // stands.
    QCOMPARE(bottomGap(), aboveNavigation);
}

} // namespace velira

// Supplies main() with a QApplication and runs the slots in the order they are declared, each
// _data slot just before its test.
QTEST_MAIN(velira::TestPremiumShell)
#include "test_premium_shell.moc"
