// The showcase and the library as the shell shows them: shared favourites,
// scroll kept across destinations, the configuration's purchases switch,
// and the pull that follows the shell's refresh.
#include "screens/catalog/amazon_showcase.h"
#include "screens/catalog/book_card.h"
#include "screens/catalog/books_page.h"
#include "shell_window.h"
#include "ui/lazy_grid.h"
#include "ui/message_bar.h"
#include "ui/pull_to_refresh.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

using namespace velira;

namespace {

const QString reader = QStringLiteral("leitora@velira.test");

// The ids run from livro-0 to livro-(count - 1), so answer(4) contains livro-1 and livro-2, the
// two books the favourites test looks up. Purchases are on unless a test passes false.
ServiceAnswer answer(int count, bool purchases = true)
{
    ServiceAnswer a;
    for (int i = 0; i < count; ++i)
        a.books << QStringLiteral("livro-%1").arg(i);
    a.config = { { QStringLiteral("purchases_enabled"), purchases } };
    return a;
}

// The cast gives null if the page at that destination is not a BooksPage. pagesOfTheDestinations
// checks this for both helpers, and the other tests build on it.
BooksPage *showcaseOf(const ShellWindow &window)
{
    return qobject_cast<BooksPage *>(window.shell->page(ShellState::Shop));
}

BooksPage *libraryOf(const ShellWindow &window)
{
    return qobject_cast<BooksPage *>(window.shell->page(ShellState::Read));
}

// Looks through the live cards alone, so a book that is scrolled away or whose card is not built
// yet gives null. Callers wait for a non-null result or test for it before they touch the card.
BookCard *cardFor(BooksPage *page, const QString &id)
{
    for (BookCard *card : page->liveCards()) {
        if (card->book().id == id)
            return card;
    }
    return nullptr;
}

} // namespace

// Each test builds its own ShellWindow with its own prepared answer, so scroll positions and
// request counts start anew every time.
class TestBooksInShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesOfTheDestinations();
    void favoritesAreSharedByBothLists();
    void scrollIsKeptAcrossDestinations();
    void purchasesFollowTheConfiguration();
    void pullRunsTheShellRefresh();
    void pullFollowsARunningRefresh();
};

void TestBooksInShell::pagesOfTheDestinations()
{
    ShellWindow window(reader, answer(3));
    QVERIFY(settled(window.state()));
    BooksPage *showcase = showcaseOf(window);
    BooksPage *library = libraryOf(window);
    QVERIFY(showcase && library);
    QVERIFY(showcase->showcaseMode());
    QVERIFY(!library->showcaseMode());
    // Both pages must hold what the shell's state holds at this moment; a page still on an earlier
    // request would fail here even with the right texts.
    QCOMPARE(showcase->books(), window.state().catalog());
    QCOMPARE(library->books(), window.state().library());
    QCOMPARE(showcase->findChild<QLabel *>(QStringLiteral("introductionTitle"))->text(),
             QStringLiteral("Vitrine VELIRA"));
    QCOMPARE(library->findChild<QLabel *>(QStringLiteral("introductionText"))->text(),
             QStringLiteral("Suas obras digitais prontas para leitura"));

    window.choose(ShellState::Read);
    // Choosing the library can start a refresh that replaces the request, so the comparison waits
    // until it is over. The limit is ten seconds instead of qWaitFor's usual five.
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    // The library follows the shell's new request and never shows the panel.
    QCOMPARE(library->books(), window.state().library());
    QVERIFY(!library->findChild<AmazonShowcase *>()->isVisible());
    // Cards appear some time after the books do, hence the wait; three is the count given to
    // answer() above.
    QVERIFY(QTest::qWaitFor([&] { return library->liveCards().size() == 3; }));
}

void TestBooksInShell::favoritesAreSharedByBothLists()
{
    ShellWindow window(reader, answer(4));
    QVERIFY(settled(window.state()));
    window.choose(ShellState::Shop);
    BooksPage *showcase = showcaseOf(window);
    // The card has to exist before its heart can be looked up, since findChild on a null card
    // would crash the test.
    QVERIFY(QTest::qWaitFor([&] { return cardFor(showcase, QStringLiteral("livro-2")) != nullptr; }));
    BookCard *card = cardFor(showcase, QStringLiteral("livro-2"));
    auto *heart = card->findChild<QToolButton *>(QStringLiteral("favoriteButton"));
    QTest::mouseClick(heart, Qt::LeftButton);

    // Checked straight after the click without a wait: the shell's state must change within the
    // click itself.
    QVERIFY(window.state().isFavorite(QStringLiteral("livro-2")));
    // Redrawn in place: the same card, now marked.
    QCOMPARE(cardFor(showcase, QStringLiteral("livro-2")), card);
    QVERIFY(card->isFavorite());
    // The button was fetched before the click. Reading its new tooltip shows that the heart itself
    // was updated and not replaced by another one.
    QCOMPARE(heart->toolTip(), QStringLiteral("Remover dos favoritos"));

    window.choose(ShellState::Read);
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    BooksPage *library = libraryOf(window);
    QVERIFY(QTest::qWaitFor([&] { return cardFor(library, QStringLiteral("livro-2")) != nullptr; }));
    QVERIFY(cardFor(library, QStringLiteral("livro-2"))->isFavorite());
    // A neighbour that was not clicked guards against a library that marks every card.
    QVERIFY(!cardFor(library, QStringLiteral("livro-1"))->isFavorite());

    // Unmarked in the library, unmarked in the showcase.
    QTest::mouseClick(cardFor(library, QStringLiteral("livro-2"))
                          ->findChild<QToolButton *>(QStringLiteral("favoriteButton")),
                      Qt::LeftButton);
    // The way back is tested too: a click in the library has to reach the state the showcase reads
    // from.
    QVERIFY(!window.state().isFavorite(QStringLiteral("livro-2")));
    // The showcase's live card for the book, if it has one, follows at once
    // (a card waiting in the grid's pool is rebound before it shows again).
    if (BookCard *shop = cardFor(showcase, QStringLiteral("livro-2")))
        QVERIFY(!shop->isFavorite());
    window.choose(ShellState::Shop);
    QVERIFY(QTest::qWaitFor([&] { return cardFor(showcase, QStringLiteral("livro-2")) != nullptr; }));
    QVERIFY(!cardFor(showcase, QStringLiteral("livro-2"))->isFavorite());
}

void TestBooksInShell::scrollIsKeptAcrossDestinations()
{
    ShellWindow window(QString(), answer(200));
    QVERIFY(settled(window.state()));
    window.choose(ShellState::Shop);
    BooksPage *showcase = showcaseOf(window);
    QScrollBar *bar = showcase->verticalScrollBar();
    // setValue() clamps to the maximum, so the list must have its full height first. Otherwise the
    // bar would stop short of 5000 and the later comparisons would fail.
    QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 5000; }));
    bar->setValue(5000);
    const QList<int> live = showcase->grid()->liveIndexes();
    // With book 0 out of the live set the grid is really away from its top, so a page that was
    // reset to the top could not pass the comparison in the loop.
    QVERIFY(!live.contains(0));

    // Position and live cards are compared right after each return, with no wait, so the page must
    // come back as it was left and not rebuild itself first.
    for (int elsewhere : { int(ShellState::Home), int(ShellState::Club), int(ShellState::Read) }) {
        window.choose(elsewhere);
        QVERIFY(!showcase->isVisible());
        window.choose(ShellState::Shop);
        QVERIFY(showcase->isVisible());
        QCOMPARE(bar->value(), 5000);
        QCOMPARE(showcase->grid()->liveIndexes(), live);
    }
}

void TestBooksInShell::purchasesFollowTheConfiguration()
{
    ShellWindow window(QString(), answer(4, false));
    QVERIFY(settled(window.state()));
    window.choose(ShellState::Shop);
    BooksPage *showcase = showcaseOf(window);
    QVERIFY(!showcase->purchasesEnabled());
    QVERIFY(!showcase->findChild<AmazonShowcase *>()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return showcase->liveCards().size() == 4; }));
    // None of these four books is released, so with purchases off the showcase puts the note on
    // every card.
    for (BookCard *card : showcase->liveCards()) {
        auto *note = card->findChild<QLabel *>(QStringLiteral("purchasesPausedNote"));
        QVERIFY(note && note->isVisible());
    }

    // The new answer has to be in place before refresh() sends its requests, or the refresh would
    // fetch the old switch again.
    window.service.answer(answer(4, true));
    window.state().refresh();
    QVERIFY(QTest::qWaitFor([&] { return showcase->purchasesEnabled(); }, 10000));
    QVERIFY(showcase->findChild<AmazonShowcase *>()->isVisible());
}

void TestBooksInShell::pullRunsTheShellRefresh()
{
    ShellWindow window(reader, answer(3));
    QVERIFY(settled(window.state()));
    window.choose(ShellState::Shop);
    // Taken after start-up has settled, so the differences below count later requests alone. One
    // refresh makes three: the pull brings the count to before + 3 and F5 to before + 6.
    const qsizetype before = window.service.server.received().size();
    // The F5 pressed further down is a shortcut, which Qt delivers only to an active window.
    window.stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.stack));
    PullToRefresh *pull = showcaseOf(window)->pull();

    // A pull runs the refresh with both options off: no message.
    pull->refresh();
    QVERIFY(window.state().isRefreshing());
    QVERIFY(pull->isRefreshing());
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    // The spinner gets its own wait because it may end a little after the state does.
    QVERIFY(QTest::qWaitFor([&] { return !pull->isRefreshing(); }));
    QCOMPARE(window.service.server.received().size(), before + 3);
    QVERIFY(!window.stack.findChild<QWidget *>(QStringLiteral("messageBar"))
            || !window.stack.findChild<QWidget *>(QStringLiteral("messageBar"))->isVisible());

    // F5 is the window's "Atualizar": the page's pull spinner follows it,
    // and its confirmation is shown.
    QTest::keyClick(&window.stack, Qt::Key_F5);
    QVERIFY(window.state().isRefreshing());
    QVERIFY(pull->isRefreshing());
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return !pull->isRefreshing(); }));
    QCOMPARE(window.service.server.received().size(), before + 6);
    // The bar may not exist yet when this is first evaluated, so the null check runs again on
    // every retry.
    QTRY_COMPARE(MessageBar::of(&window.stack) ? MessageBar::of(&window.stack)->text() : QString(),
                 QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));
}

void TestBooksInShell::pullFollowsARunningRefresh()
{
    ShellWindow window(reader, answer(3));
    QVERIFY(settled(window.state()));
    window.choose(ShellState::Shop);
    window.stack.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.stack));
    PullToRefresh *pull = showcaseOf(window)->pull();

    // "Atualizar" first; the pull then joins that refresh.
    window.service.answer([] {
        ServiceAnswer slow = answer(3);
        // The delay holds the first refresh open for 300 ms, long enough for the F5 below to
        // arrive while it is still running.
        slow.delayMs = 300;
        return slow;
    }());
    const qsizetype before = window.service.server.received().size();
    window.state().refresh({ .announceNewBooks = true, .showConfirmation = true });
    QTest::keyClick(&window.stack, Qt::Key_F5);
    // The pull spins although the refresh was started by the state and not by it.
    QVERIFY(pull->isRefreshing());
    QVERIFY(window.state().isRefreshing());
    QVERIFY(QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return !pull->isRefreshing(); }));
    // The pull started no refresh of its own: three requests in all.
    QCOMPARE(window.service.server.received().size(), before + 3);
}

// Written out instead of using QTEST_MAIN because the theme must be applied after the application
// exists and before the first widget is built. The number of failed tests becomes the exit code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    TestBooksInShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_books_in_shell.moc"
