// The showcase and library page: its states, the Amazon panel, the lazy
// grid, pull-to-refresh and the heart redrawn in place.
#include "page_window.h"
#include "screens/catalog/amazon_showcase.h"
#include "screens/catalog/book_card.h"
#include "screens/common/open_external.h"
#include "screens/common/page_introduction.h"
#include "ui/grid_geometry.h"
#include "ui/lazy_grid.h"
#include "ui/pull_to_refresh.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <stdexcept>

using namespace velira;

namespace {

// The four situations a page can be in. request() turns each into a matching request, and the data
// tables use them as a column.
enum class Books { Loading, Failed, Empty, Some };

// Loading stays pending until the gate opens and then delivers three books, while Some delivers
// five at once. The different counts let a test tell which request a page is showing. The other
// kinds ignore the gate, so it may stay null for them.
PendingRequest<BookList> request(Books kind, Gate *gate = nullptr)
{
    switch (kind) {
    case Books::Loading:
        // The gate is passed as a parameter, not captured. A coroutine copies its parameters into
        // its own frame, but captures live in the lambda object, which is gone as soon as this
        // statement ends.
        return PendingRequest<BookList>::run([](Gate *gate) -> QCoro::Task<BookList> {
            co_await qCoro(gate, &Gate::opened);
            co_return manyBooks(3);
        }(gate));
    case Books::Failed:
        // The error carries an "Exception: " prefix that the expected text in
        // statesUnderThePanels_data lacks, so the page has to strip it before display.
        return PendingRequest<BookList>::failed(
            std::make_exception_ptr(std::runtime_error("Exception: Sem conexão com a VELIRA.")));
    case Books::Empty:
        return PendingRequest<BookList>::completed({});
    case Books::Some:
        break;
    }
    return PendingRequest<BookList>::completed(manyBooks(5));
}

// A widget that does not exist counts as not shown, so a page may either hide a state or not build
// it. isVisible() is also false when a parent is hidden.
bool shown(QWidget *page, const char *name)
{
    auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
    return widget && widget->isVisible();
}

// The rows of the grid that meet the viewport.
int visibleRows(BooksPage *page)
{
    LazyGrid *grid = page->grid();
    // Gives the viewport's top left corner in the grid's own coordinates. If the grid starts 300
    // pixels down the content and the page is scrolled by 1000, the origin's y is 700.
    // Intersecting with the grid's rectangle then cuts off whatever lies above or below the grid.
    const QPoint origin = grid->mapFrom(page->viewport(), QPoint(0, 0));
    const QRect area = QRect(origin, page->viewport()->size()).intersected(grid->rect());
    // QRect::bottom() is the last pixel inside, while gridRowsIn() takes an exclusive end. An area
    // from 0 with height 700 has bottom() 699, so 700 is passed.
    return gridRowsIn(grid->metrics(), grid->rows(), area.top(), area.bottom() + 1).size();
}

// Objects given to deleteLater() stay in the widget tree until the event loop handles them. This
// handles them now, so that findChild and findChildren do not return widgets already on their way
// out.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The angle is in eighths of a degree, so 120 is one notch of an ordinary mouse wheel, and a
// positive y scrolls up. A touchpad also reports pixels; a plain wheel leaves them at zero.
void wheel(QWidget *viewport, QPoint angle, QPoint pixels = {})
{
    const QPointF at(viewport->width() / 2.0, 40);
    QWheelEvent event(at, viewport->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Plays press, moves and release as one straight vertical stroke from y 30. A distance of 200
// moves through 80, 130, 180 and 230.
void drag(QWidget *viewport, int distance)
{
    const QPointF start(viewport->width() / 2.0, 30);
    const QPointF end = start + QPointF(0, distance);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = start + QPointF(0, distance * step / 4.0);
        // A move names no button as its cause but lists the left one as held, as Qt does for a
        // real drag. Without the held button the page would see plain hovering.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

// Lets Books be a column type in the data tables. The macro belongs at global scope, so it stands
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Books)

class TestBooksPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls the function ending in _data first and then runs the test of the same name once
    // for each row it added.
    void statesUnderThePanels_data();
    void statesUnderThePanels();
    void newRequestShowsTheSpinnerAgain();
    void purchasesSwitchedOff();
    void amazonPanelOpensTheShowcasePage();
    void tenThousandBooksKeepFewWidgets_data();
    void tenThousandBooksKeepFewWidgets();
    void pullRunsTheRefreshUntilItEnds_data();
    void pullRunsTheRefreshUntilItEnds();
    void onlyThePageOnScreenAnswersF5();
    void heartRedrawsInPlaceAndKeepsTheScroll();
    void narrowLookAtTheWindowsEdge_data();
    void narrowLookAtTheWindowsEdge();
};

// Two flags and four situations make sixteen rows. The state column holds the object name of the
// one widget that may be visible, and text stays empty where there is no message to compare.
void TestBooksPage::statesUnderThePanels_data()
{
    QTest::addColumn<Books>("books");
    QTest::addColumn<bool>("showcase");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");

    for (const bool showcase : { true, false }) {
        for (const bool purchases : { true, false }) {
            const QString prefix = QStringLiteral("%1, purchases %2, ")
                                       .arg(showcase ? "showcase" : "library", purchases ? "on" : "off");
            QTest::newRow(qPrintable(prefix + "loading"))
                << Books::Loading << showcase << purchases << "booksLoading"
                << "";
            QTest::newRow(qPrintable(prefix + "failed"))
                << Books::Failed << showcase << purchases << "errorState"
                << "Sem conexão com a VELIRA.";
            // The wording depends on the list and not on the purchases switch: an empty showcase
            // is being prepared, while an empty library has nothing released for the account.
            QTest::newRow(qPrintable(prefix + "empty"))
                << Books::Empty << showcase << purchases << "emptyText"
                << (showcase ? "A vitrine está sendo preparada."
                             : "Nenhuma obra foi liberada para esta conta.");
            QTest::newRow(qPrintable(prefix + "books")) << Books::Some << showcase << purchases << "booksGrid"
                                                        << "";
        }
    }
}

void TestBooksPage::statesUnderThePanels()
{
    QFETCH(Books, books);
    QFETCH(bool, showcase);
    QFETCH(bool, purchases);
    QFETCH(QString, state);
    QFETCH(QString, text);

    // Declared before the window so that it is destroyed after it; in the Loading rows the page's
    // request waits on this gate.
    Gate gate;
    PageWindow w(request(books, &gate), showcase, purchases);
    QVERIFY(w.exposed);
    BooksPage *page = w.page;

    // Going through all four names proves that the expected state is visible and that the other
    // three are not.
    const QStringList states { "booksLoading", "errorState", "emptyText", "booksGrid" };
    for (const QString &name : states)
        QCOMPARE(shown(page, qPrintable(name)), name == state);
    if (books == Books::Loading)
        QVERIFY(
            page->findChild<QWidget *>(QStringLiteral("booksLoading"))->findChild<Spinner *>()->isVisible());
    if (books == Books::Failed) {
        // Collects every label under the error state, so the check depends neither on their names
        // nor on their order. On failure the joined list shows what was there.
        const auto labels
            = page->findChild<QWidget *>(QStringLiteral("errorState"))->findChildren<QLabel *>();
        QStringList texts;
        for (QLabel *label : labels)
            texts << label->text();
        QVERIFY2(texts.contains(text), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Puxe a tela para tentar novamente.")));
    }
    if (books == Books::Empty)
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("emptyText"))->text(), text);
    if (books == Books::Some)
        QCOMPARE(page->liveCards().size(), 5);

    auto *intro = page->findChild<PageIntroduction *>();
    QVERIFY(intro->isVisible());
    QCOMPARE(intro->titleLabel()->text(),
             showcase ? QStringLiteral("Vitrine VELIRA") : QStringLiteral("Minha biblioteca"));
    auto *amazon = page->findChild<AmazonShowcase *>();
    // Of the four combinations of the flags, only the showcase with purchases on has the panel.
    QCOMPARE(amazon->isVisible(), showcase && purchases);

    // Introduction, then the Amazon panel, then the state, top to bottom;
    // the state fills at least the rest of the window.
    QWidget *content = page->widget();
    QWidget *stateWidget = page->findChild<QWidget *>(state);
    // Each position is mapped to the content widget, because the pieces need not share a parent
    // and the scroll position must not matter.
    const int stateTop = stateWidget->mapTo(content, QPoint(0, 0)).y();
    const int introBottom = intro->mapTo(content, QPoint(0, intro->height())).y();
    QVERIFY(introBottom <= stateTop);
    if (amazon->isVisible()) {
        QVERIFY(amazon->mapTo(content, QPoint(0, 0)).y() >= introBottom);
        // Mapping the height gives the edge just past the last pixel, so a panel ending at 300 may
        // touch a state starting at 300.
        QVERIFY(amazon->mapTo(content, QPoint(0, amazon->height())).y() <= stateTop);
    }
    // Up to 24 pixels may stay free at the bottom: in a viewport 700 high the state must reach at
    // least 676. The grid is exempt.
    if (books != Books::Some)
        QVERIFY(stateWidget->mapTo(page->viewport(), QPoint(0, stateWidget->height())).y()
                >= page->viewport()->height() - 24);
    // Releases the waiting coroutine in the Loading rows before the gate goes out of scope.
    gate.open();
}

void TestBooksPage::newRequestShowsTheSpinnerAgain()
{
    PageWindow w(request(Books::Some), true, true);
    QVERIFY(w.exposed);
    QVERIFY(shown(w.page, "booksGrid"));

    Gate gate;
    // A copy is kept so that the test can still ask whether this request has finished after the
    // page has moved on to another one.
    const PendingRequest<BookList> next = request(Books::Loading, &gate);
    w.page->setBooks(next);
    // No wait here: setBooks() must switch from the grid to the spinner before it returns.
    QVERIFY(shown(w.page, "booksLoading"));
    QVERIFY(!shown(w.page, "booksGrid"));

    // A third request replaces the second; the second settling draws nothing.
    Gate third;
    w.page->setBooks(request(Books::Loading, &third));
    // The replaced request settles first, on purpose. If the page still listened to it, the grid
    // would appear now while the current request is still pending.
    gate.open();
    QVERIFY(QTest::qWaitFor([&] { return next.isFinished(); }));
    QVERIFY(shown(w.page, "booksLoading"));

    third.open();
    QVERIFY(QTest::qWaitFor([&] { return shown(w.page, "booksGrid"); }));
    // Three cards belong to the third request; five would mean the first books are still drawn.
    QVERIFY(QTest::qWaitFor([&] { return w.page->liveCards().size() == 3; }));
}

void TestBooksPage::purchasesSwitchedOff()
{
    PageWindow w(request(Books::Some), true, true);
    QVERIFY(w.exposed);
    QVERIFY(w.page->findChild<AmazonShowcase *>()->isVisible());
    const auto shownIn = [](BookCard *card, const char *name) {
        auto *widget = card->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    };
    // With purchases on no card may carry the note, so its presence later can only come from the
    // switch.
    for (BookCard *card : w.page->liveCards())
        QVERIFY(!shownIn(card, "purchasesPausedNote"));

    w.page->setPurchasesEnabled(false);
    // A card may replace its lower part through deleteLater(), and a lookup by name could then
    // still find the old row. Flushing first makes the checks below see the new content.
    flushDeletions();
    QVERIFY(!w.page->findChild<AmazonShowcase *>()->isVisible());
    for (BookCard *card : w.page->liveCards()) {
        // Released books keep their reading action whatever the switch says, so they get no note.
        // The rest swap the purchase row for the note, the same rule actionTable checks without
        // widgets.
        QCOMPARE(shownIn(card, "purchasesPausedNote"), !card->book().available);
        QVERIFY(!shownIn(card, "purchaseRow"));
    }
}

void TestBooksPage::amazonPanelOpensTheShowcasePage()
{
    PageWindow w(request(Books::Empty), true, true);
    QVERIFY(w.exposed);
    QList<QUrl> opened;
    // Takes the place of the opener for this window: the address is recorded in opened and
    // reported as a success, and no browser starts.
    setUrlOpener(&w.window, [&opened](QUrl url) -> QCoro::Task<bool> {
        opened << url;
        co_return true;
    });
    auto *panel = w.page->findChild<AmazonShowcase *>();
    QCOMPARE(panel->openButton()->toolTip(), QStringLiteral("Abrir vitrine Amazon"));
    QCOMPARE(panel->openButton()->accessibleName(), QStringLiteral("Abrir vitrine Amazon"));
    // A click near the panel's corner, off the button, must open nothing.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(panel->openButton(), Qt::LeftButton);
    // The opener is a coroutine and may run after the click has returned.
    QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    QCOMPARE(opened.first().toString(), AmazonShowcase::address());
    QVERIFY(AmazonShowcase::address().endsWith(QStringLiteral("/biblioteca-vitrine.html#amazon")));
}

// The wide window gives several columns and the small one a single column, so the limits below are
// tried with both layouts.
void TestBooksPage::tenThousandBooksKeepFewWidgets_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("400x700") << QSize(400, 700);
}

void TestBooksPage::tenThousandBooksKeepFewWidgets()
{
    QFETCH(QSize, size);
    PageWindow w(PendingRequest<BookList>::completed(manyBooks(10000)), true, true, size);
    QVERIFY(w.exposed);
    BooksPage *page = w.page;
    QScrollBar *bar = page->verticalScrollBar();
    // A hundred rows of 246 pixels is a modest lower limit that still shows the list has its full
    // length. With three columns, 10000 books make 3334 rows, or 3334 * 246 + 3333 * 14 = 866826
    // pixels.
    QVERIFY(bar->maximum() > 100 * 246);

    for (const double at : { 0.0, 0.5, 1.0 }) {
        bar->setValue(int(bar->maximum() * at));
        flushDeletions();
        const int columns = page->grid()->columns();
        const int rows = visibleRows(page);
        // With no row in view the limits below would hardly test anything.
        QVERIFY(rows >= 1);
        const int live = page->grid()->liveCount();
        // Allows two rows beyond those in view. With four visible rows of three columns, at most
        // 18 cards may be live.
        QVERIFY2(live <= (rows + 2) * columns, qPrintable(QStringLiteral("%1 live at %2").arg(live).arg(at)));
        // Cards out of view wait hidden for reuse; no more than a screenful.
        const QList<BookCard *> cards = page->findChildren<BookCard *>();
        QCOMPARE(std::count_if(cards.begin(), cards.end(), [](BookCard *card) { return card->isVisible(); }),
                 live);
        // Counts hidden cards too, with room for one more row: 21 in the same example. The total
        // therefore follows the window's size and not the length of the list.
        QVERIFY(cards.size() <= (rows + 3) * columns);
        // Every card in view is built, and shows its own book.
        const QList<int> indexes = page->grid()->liveIndexes();
        // A reused card must have been given its new book, so the id has to match the index it
        // stands at now.
        for (int index : indexes)
            QCOMPARE(page->card(index)->book().id, QStringLiteral("livro-%1").arg(index));
        if (at == 1.0)
            QVERIFY(indexes.contains(9999));
        if (at == 0.0)
            QVERIFY(indexes.contains(0));
    }
}

// The ways a user may ask for a refresh, together with gestures that look similar but must not
// start one.
enum class Gesture { Wheel, Touchpad, WheelDown, OneNotch, Drag, Touch, ShortDrag, F5 };

// Runs is the number of refreshes expected after one gesture. Gestures count at the top of the
// page alone, while F5 works at any scroll position. The page must also accept a pull when it is
// too short to scroll or shows an error.
void TestBooksPage::pullRunsTheRefreshUntilItEnds_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Books>("books");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<int>("runs");

    QTest::newRow("wheel up at the top") << Gesture::Wheel << Books::Some << false << 1;
    QTest::newRow("touchpad at the top") << Gesture::Touchpad << Books::Some << false << 1;
    QTest::newRow("mouse drag at the top") << Gesture::Drag << Books::Some << false << 1;
    QTest::newRow("touch drag at the top") << Gesture::Touch << Books::Some << false << 1;
    QTest::newRow("F5") << Gesture::F5 << Books::Some << false << 1;
    QTest::newRow("F5 while scrolled") << Gesture::F5 << Books::Some << true << 1;
    QTest::newRow("wheel on a short empty page") << Gesture::Wheel << Books::Empty << false << 1;
    QTest::newRow("drag on a failed page") << Gesture::Drag << Books::Failed << false << 1;
    QTest::newRow("wheel up while scrolled") << Gesture::Wheel << Books::Some << true << 0;
    QTest::newRow("wheel down at the top") << Gesture::WheelDown << Books::Some << false << 0;
    QTest::newRow("one notch is not enough") << Gesture::OneNotch << Books::Some << false << 0;
    QTest::newRow("short drag") << Gesture::ShortDrag << Books::Some << false << 0;
}

void TestBooksPage::pullRunsTheRefreshUntilItEnds()
{
    QFETCH(Gesture, gesture);
    QFETCH(Books, books);
    QFETCH(bool, scrolled);
    QFETCH(int, runs);

    // Forty books make the page tall enough to scroll to 600 in this window; the five from
    // request() would not.
    PageWindow w(books == Books::Some ? PendingRequest<BookList>::completed(manyBooks(40)) : request(books),
                 true, true, { 900, 700 });
    QVERIFY(w.exposed);
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    if (scrolled)
        w.page->verticalScrollBar()->setValue(600);
    QWidget *viewport = w.page->viewport();
    PullToRefresh *pull = w.page->pull();

    // Kept as a lambda because the same gesture is made up to three times: to start a refresh, to
    // try again while it runs, and to start the next one.
    const auto perform = [&] {
        switch (gesture) {
        // Three notches add up to 360 and must be enough, while OneNotch stops at 120 and must not
        // be.
        case Gesture::Wheel:
            for (int i = 0; i < 3; ++i)
                wheel(viewport, { 0, 120 });
            break;
        case Gesture::Touchpad:
            // Ten small steps of 30 reach 300 together, so the page has to add them up; no single
            // step comes near one notch.
            for (int i = 0; i < 10; ++i)
                wheel(viewport, { 0, 30 }, { 0, 30 });
            break;
        case Gesture::WheelDown:
            for (int i = 0; i < 3; ++i)
                wheel(viewport, { 0, -120 });
            break;
        case Gesture::OneNotch:
            wheel(viewport, { 0, 120 });
            break;
        case Gesture::Drag:
            drag(viewport, 200);
            break;
        case Gesture::Touch: {
            // Static, so the rows and repeated gestures share one registered touch device.
            static QPointingDevice *screen = QTest::createTouchDevice();
            // Touch points are given in window coordinates here, because the events go to the
            // window and Qt finds the widget under the finger.
            const QPoint start = viewport->mapTo(&w.window, QPoint(viewport->width() / 2, 30));
            QTest::touchEvent(&w.window, screen).press(0, start);
            // Each touchEvent() sends its points when the temporary is destroyed at the end of the
            // statement, so these are four separate moves and not one jump.
            for (int step = 1; step <= 4; ++step)
                QTest::touchEvent(&w.window, screen).move(0, start + QPoint(0, 50 * step));
            QTest::touchEvent(&w.window, screen).release(0, start + QPoint(0, 200));
            break;
        }
        // Forty pixels must stay below the pull distance that the 200 of Drag passes.
        case Gesture::ShortDrag:
            drag(viewport, 40);
            break;
        case Gesture::F5:
            QTest::keyClick(&w.window, Qt::Key_F5);
            break;
        }
    };
    perform();
    QCOMPARE(w.refresh.runs, runs);
    // Refreshing is expected right after the gesture, as the probe's run cannot end before its
    // gate opens.
    QCOMPARE(pull->isRefreshing(), runs > 0);
    if (runs == 0)
        return;

    // The spinner stays while the refresh runs; another pull starts nothing.
    auto *spinner = pull->indicator()->findChild<Spinner *>();
    QVERIFY(pull->indicator()->isVisible());
    QVERIFY(spinner->isVisible());
    // The gate is still closed, so this gesture meets a running refresh and the count must stay at
    // one.
    perform();
    QCOMPARE(w.refresh.runs, 1);

    // Ends the run, after which the page may take the spinner down and accept a new pull.
    w.refresh.gate.open();
    QVERIFY(QTest::qWaitFor([&] { return !pull->isRefreshing(); }));
    QVERIFY(!pull->indicator()->isVisible());
    // And the next pull runs again.
    perform();
    QCOMPARE(w.refresh.runs, 2);
    w.refresh.gate.open();
}

void TestBooksPage::onlyThePageOnScreenAnswersF5()
{
    QNetworkAccessManager http;
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"));
    // One probe per page tells which of them answered. Both are declared before the window, so
    // they outlive the pages that hold their actions.
    RefreshProbe showcase;
    RefreshProbe library;
    QStackedWidget window;
    window.resize(900, 700);
    auto makePage = [&](bool showcaseMode, RefreshProbe &probe) {
        return new BooksPage(
            api, QStringLiteral("t"), QStringLiteral("x"), request(Books::Some), showcaseMode, true, {},
            [](const QString &) {}, probe.action());
    };
    // The stack takes ownership of the pages, and the first one added becomes the current one.
    window.addWidget(makePage(true, showcase));
    window.addWidget(makePage(false, library));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(showcase.runs, 1);
    QCOMPARE(library.runs, 0);
    showcase.gate.open();

    window.setCurrentIndex(1);
    // The first page must be idle before the second F5. If it were still refreshing, its count
    // would stay at one for that reason and prove nothing about being hidden.
    QVERIFY(QTest::qWaitFor(
        [&] { return !qobject_cast<BooksPage *>(window.widget(0))->pull()->isRefreshing(); }));
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(showcase.runs, 1);
    QCOMPARE(library.runs, 1);
    library.gate.open();
}

void TestBooksPage::heartRedrawsInPlaceAndKeepsTheScroll()
{
    PageWindow w(PendingRequest<BookList>::completed(manyBooks(300)), true, true);
    QVERIFY(w.exposed);
    QScrollBar *bar = w.page->verticalScrollBar();
    // The middle of the list is a place where a jump to the top or a rebuilt grid would be
    // noticed.
    bar->setValue(bar->maximum() / 2);
    flushDeletions();
    const int scroll = bar->value();
    const QList<BookCard *> before = w.page->liveCards();
    QVERIFY(!before.isEmpty());

    // The card in the middle of the view.
    BookCard *target = nullptr;
    // Live cards include some outside the viewport, so the test picks one whose centre is really
    // in view.
    for (BookCard *card : before) {
        const QPoint centre = card->mapTo(w.page->viewport(), card->rect().center());
        if (w.page->viewport()->rect().contains(centre)) {
            target = card;
            break;
        }
    }
    QVERIFY(target);
    QTest::mouseClick(target->findChild<QToolButton *>(QStringLiteral("favoriteButton")), Qt::LeftButton);
    // The click makes the page report the id and nothing more. The mark comes when the favourites
    // are handed back through setFavoriteIds() below, as the owner of the page would do.
    QCOMPARE(w.toggled, QStringList { target->book().id });

    w.page->setFavoriteIds({ target->book().id });
    flushDeletions();
    // The same pointers in the same order mean that no card was rebuilt for the new mark.
    QCOMPARE(w.page->liveCards(), before);
    QVERIFY(target->isFavorite());
    for (BookCard *card : before) {
        if (card != target)
            QVERIFY(!card->isFavorite());
    }
    QCOMPARE(bar->value(), scroll);

    // A card built later takes the mark from the page's set. (The target
    // itself is gone once scrolled away: keep its identifier.)
    const QString targetId = target->book().id;
    // Leaving for the top and coming back makes the grid give its cards to other books and back
    // again, so marks have to be set afresh each time.
    bar->setValue(0);
    bar->setValue(scroll);
    flushDeletions();
    BookCard *again = nullptr;
    // The card that was marked may now show another book, so every other live card is checked for
    // a mark left behind.
    for (BookCard *card : w.page->liveCards()) {
        if (card->book().id == targetId)
            again = card;
        else
            QVERIFY(!card->isFavorite());
    }
    QVERIFY(again);
    QVERIFY(again->isFavorite());
}

void TestBooksPage::narrowLookAtTheWindowsEdge_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("coverWidth");
    // 430 is the last narrow width and 431 the first wide one. 440 and 441 lie where a scroll bar
    // takes the card just under 395 pixels, which must not turn it narrow while it stands alone in
    // its row.
    for (const int windowWidth : { 430, 431, 440, 441 }) {
        const int coverWidth = windowWidth <= 430 ? 104 : 118;
        // A long list brings the scroll bar, which takes from the card's width.
        QTest::addRow("%d, long list", windowWidth) << windowWidth << 10000 << coverWidth;
        QTest::addRow("%d, one book", windowWidth) << windowWidth << 1 << coverWidth;
    }
}

void TestBooksPage::narrowLookAtTheWindowsEdge()
{
    QFETCH(int, windowWidth);
    QFETCH(int, books);
    QFETCH(int, coverWidth);
    PageWindow w(PendingRequest<BookList>::completed(manyBooks(books)), true, true, { windowWidth, 700 });
    QVERIFY(w.exposed);
    // A minimum size or the window system could change the requested width, and then the expected
    // values would no longer fit the row.
    QCOMPARE(w.window.width(), windowWidth);
    // Confirms that the two kinds of rows differ as intended: the long list has a scroll bar and
    // the single book has none.
    QCOMPARE(w.page->verticalScrollBar()->isVisible(), books > 1);
    QTRY_VERIFY(!w.page->liveCards().isEmpty());
    for (BookCard *card : w.page->liveCards()) {
        QCOMPARE(card->isNarrow(), windowWidth <= 430);
        // The cover must follow the same decision as isNarrow(), so a card cannot mix the two
        // looks.
        QCOMPARE(card->findChild<QWidget *>(QStringLiteral("coverColumn"))->maximumWidth(), coverWidth);
    }
}

// The theme goes on before any page is built, so the sizes measured by these tests include it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    TestBooksPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_books_page.moc"
