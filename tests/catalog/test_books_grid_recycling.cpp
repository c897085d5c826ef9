// The showcase grid recycles its cards: scrolling a long list rebinds the
// same few BookCards to the books that come into view, and every card on
// screen shows its own book, cover, heart and action, never the previous
// one's; covers of books scrolled away stop downloading. A card that holds
// the keyboard focus never pulls the view back to itself while the reader
// scrolls away from it.
#include "page_window.h"
#include "screens/catalog/book_card.h"
#include "screens/catalog/book_cover.h"
#include "screens/catalog/card_action.h"
#include "screens/catalog/cover_addresses.h"
#include "screens/catalog/network_book_image.h"
#include "scripted_server.h"
#include "test_pictures.h"
#include "ui/grid_geometry.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"
#include "ui/lazy_grid.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace velira;

namespace {

constexpr int bookCount = 10000;
// Books before this one have covers that arrive; the others hang.
constexpr int quickCovers = 40;

// Counts widgets built inside `root`, and widgets there polished.
class BuildWatch : public QObject
{
public:
    explicit BuildWatch(QWidget *root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }
    ~BuildWatch() override { qApp->removeEventFilter(this); }

    int created = 0;
    int polished = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || (widget != m_root && !m_root->isAncestorOf(widget)))
            return false;
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++created;
        else if (event->type() == QEvent::Polish)
            ++polished;
        return false;
    }

private:
    QWidget *m_root;
};

BookList coveredBooks(const ScriptedServer &server)
{
    BookList books = manyBooks(bookCount);
    for (int i = 0; i < books.size(); ++i) {
        PremiumBook &book = books[i];
        // Every book a title of its own, so a stale text cannot pass.
        book.title = QStringLiteral("Obra %1 — ").arg(i) + book.title;
        // The query keeps the addresses apart; the server routes on the path.
        if (i % 7 == 3)
            book.cover.clear();
        else
            book.cover = server
                             .url((i < quickCovers ? "/capa.png?livro=" : "/lenta.png?livro=")
                                  + QByteArray::number(i))
                             .toString();
    }
    return books;
}

QString heartTip(bool favorite)
{
    return favorite ? QStringLiteral("Remover dos favoritos") : QStringLiteral("Adicionar aos favoritos");
}

// The visible button texts of a card's action area.
QStringList shownActions(BookCard *card)
{
    QStringList shown;
    for (QPushButton *button : card->findChildren<QPushButton *>()) {
        if (button->isVisible())
            shown << button->text();
    }
    auto *note = card->findChild<QLabel *>(QStringLiteral("purchasesPausedNote"));
    if (note && note->isVisible())
        shown << note->text();
    return shown;
}

QStringList expectedActions(BookAction action)
{
    switch (action) {
    case BookAction::Read:
        return { QStringLiteral("Ler agora") };
    case BookAction::BuyBoth:
        return { QStringLiteral("Comprar VELIRA"), QStringLiteral("Comprar na Amazon") };
    case BookAction::BuyHere:
        return { QStringLiteral("Comprar VELIRA") };
    case BookAction::BuyAmazon:
        return { QStringLiteral("Comprar na Amazon") };
    case BookAction::PausedNote:
        return { QStringLiteral("Compras temporariamente indisponíveis") };
    case BookAction::Nothing:
        break;
    }
    return {};
}

// How the reader moves down the list in the focus test.
enum class Move { WheelSteps, PageDown, BarToTheMiddle, CtrlEnd };

// Where the walk must end, if the view moved only as the reader asked.
int movedTo(Move move, QScrollBar *bar, int times)
{
    switch (move) {
    case Move::WheelSteps:
        return std::min(bar->maximum(), times * QApplication::wheelScrollLines() * bar->singleStep());
    case Move::PageDown:
        return std::min(bar->maximum(), times * bar->pageStep());
    case Move::BarToTheMiddle:
        return bar->maximum() / 2;
    case Move::CtrlEnd:
        break;
    }
    return bar->maximum();
}

void moveOnce(Move move, BooksPage *page)
{
    QScrollBar *bar = page->verticalScrollBar();
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : page;
    switch (move) {
    case Move::WheelSteps: {
        QWidget *viewport = page->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        break;
    }
    case Move::PageDown:
        QTest::keyClick(focus, Qt::Key_PageDown);
        break;
    case Move::BarToTheMiddle:
        // What dragging the handle does.
        bar->setSliderPosition(bar->maximum() / 2);
        break;
    case Move::CtrlEnd:
        QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
        break;
    }
}

// Every cell of the rows in view is built, shown, in its place and bound
// to its own book.
QString uncovered(BooksPage *page, const BookList &books)
{
    LazyGrid *grid = page->grid();
    const QPoint origin = grid->mapFrom(page->viewport(), QPoint(0, 0));
    const QRect area = QRect(origin, page->viewport()->size()).intersected(grid->rect());
    const RowSpan rows = gridRowsIn(grid->metrics(), grid->rows(), area.top(), area.bottom() + 1);
    if (rows.size() == 0)
        return QStringLiteral("no row in view at %1").arg(page->verticalScrollBar()->value());
    const int columns = grid->columns();
    for (int index = rows.first * columns; index < std::min(int(books.size()), (rows.last + 1) * columns);
         ++index) {
        auto *card = qobject_cast<BookCard *>(grid->cell(index));
        if (!card || !card->isVisible())
            return QStringLiteral("card %1 missing at %2").arg(index).arg(page->verticalScrollBar()->value());
        if (card->geometry() != gridCell(grid->metrics(), grid->width(), columns, index))
            return QStringLiteral("card %1 out of place").arg(index);
        if (card->book().id != books.at(index).id)
            return QStringLiteral("card %1 shows %2").arg(index).arg(card->book().id);
    }
    return {};
}

// The cards as a screen reader's browse mode meets them: the grid's
// accessible children in tree order, those on show.
QStringList treeOrder(LazyGrid *grid)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(grid);
    if (!face)
        return { QStringLiteral("<no interface>") };
    QStringList names;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        if (!child)
            return names << QStringLiteral("<no child %1>").arg(i);
        // The tree must hold together both ways.
        if (face->indexOfChild(child) != i || !child->parent() || child->parent()->object() != grid)
            return names << QStringLiteral("<child %1 lost>").arg(i);
        if (!child->state().invisible)
            names << child->text(QAccessible::Name);
    }
    return names;
}

// The titles of the built cards in reading order.
QStringList readingOrder(LazyGrid *grid, const BookList &books)
{
    QStringList titles;
    for (int index : grid->liveIndexes())
        titles << books.at(index).title;
    return titles;
}

enum class Rebind { None, PurchasesOff, NewAnswer };

} // namespace

Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(Rebind)

class TestBooksGridRecycling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCardShowsItsOwnBook_data();
    void everyCardShowsItsOwnBook();
    void heartOfARecycledCardRedrawsInPlace();
    void focusedCardKeepsThePlace_data();
    void focusedCardKeepsThePlace();
    void screenReaderMeetsCardsInReadingOrder_data();
    void screenReaderMeetsCardsInReadingOrder();
};

void TestBooksGridRecycling::everyCardShowsItsOwnBook_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("400x700") << QSize(400, 700);
}

void TestBooksGridRecycling::everyCardShowsItsOwnBook()
{
    QFETCH(QSize, size);
    ScriptedServer server { testCertificates().server };
    server.script("GET", "/capa.png", ScriptedReply { 200, {}, solidPng({ 120, 180 }, Qt::darkCyan) });
    server.script("GET", "/lenta.png",
                  ScriptedReply { 200, {}, solidPng({ 120, 180 }, Qt::red) }.stalledAfter(16));
    ImageLoaderOptions options;
    options.trustedCertificates = testCertificates().caCertificates();
    ImageLoader loader(options);

    const BookList books = coveredBooks(server);
    const QSet<QString> favorites { QStringLiteral("livro-1"), QStringLiteral("livro-6"),
                                    QStringLiteral("livro-5001"), QStringLiteral("livro-5003") };
    PageWindow w(PendingRequest<BookList>::completed({}), true, true, size);
    attachImageLoader(&w.window, &loader);
    QVERIFY(w.exposed);
    BooksPage *page = w.page;
    page->setFavoriteIds(favorites);
    page->setBooks(PendingRequest<BookList>::completed(books));
    QScrollBar *bar = page->verticalScrollBar();
    LazyGrid *grid = page->grid();

    // Each card in view shows the book of its index, whole.
    const auto checkCards = [&](const char *where) {
        QVERIFY2(grid->liveCount() > 0, where);
        for (int index : grid->liveIndexes()) {
            BookCard *card = page->card(index);
            const PremiumBook &book = books.at(index);
            const QByteArray at = QByteArray(where) + " card " + QByteArray::number(index);
            QVERIFY2(card && card->isVisible(), at);
            QCOMPARE(card->book().id, book.id);
            QCOMPARE(card->accessibleName(), book.title);
            QCOMPARE(card->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), book.title);
            QCOMPARE(card->findChild<QLabel *>(QStringLiteral("statusPill"))->text(),
                     book.available ? QStringLiteral("LIBERADO") : QStringLiteral("VITRINE"));
            QCOMPARE(card->isFavorite(), favorites.contains(book.id));
            QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("favoriteButton"))->toolTip(),
                     heartTip(favorites.contains(book.id)));
            QCOMPARE(shownActions(card), expectedActions(cardAction(book, true, true)));

            auto *cover = card->findChild<BookCover *>();
            QCOMPARE(cover->hasPicture(), !book.cover.isEmpty());
            QCOMPARE(cover->accessibleName(),
                     QStringLiteral("Capa de ") + book.title + QStringLiteral(". Toque para ampliar."));
            if (book.cover.isEmpty()) {
                QVERIFY2(!cover->image(), at);
                QVERIFY2(!cover->findChild<NetworkBookImage *>()->isVisible(), at);
                continue;
            }
            NetworkBookImage *image = cover->image();
            QVERIFY2(image && image->isVisible(), at);
            QCOMPARE(image->url(), coverAddresses(book.cover).display);
            QCOMPARE(image->fallbackUrl(), coverAddresses(book.cover).full);
            // A cover that never arrives shows no picture at all: not the
            // one of the book this card showed before.
            if (index >= quickCovers)
                QVERIFY2(image->image().isNull() && image->state() == NetworkBookImage::State::Loading, at);
        }
    };
    // Every picture download under way is one of a card still bound.
    const auto checkDownloads = [&](const char *where) {
        int hanging = 0;
        for (int index : grid->liveIndexes())
            hanging += index >= quickCovers && !books.at(index).cover.isEmpty();
        QVERIFY2(loader.activeCount() <= hanging, where);
    };

    QTRY_VERIFY(grid->liveCount() > 0);
    // The covers at the top arrive.
    QTRY_VERIFY([&] {
        for (int index : grid->liveIndexes()) {
            NetworkBookImage *image = page->card(index)->findChild<BookCover *>()->image();
            if (image && image->state() != NetworkBookImage::State::Shown)
                return false;
        }
        return true;
    }());
    checkCards("top");

    // Fill the pool: through one row's height in small steps, so every
    // way the rows can meet the viewport has been seen.
    const int middle = bar->maximum() / 2;
    for (int value = middle; value <= middle + 246 + 14; value += 13)
        bar->setValue(value);
    bar->setValue(0);
    const int pool = int(page->findChildren<BookCard *>().size());
    QVERIFY(pool <= (size.height() / (246 + 14) + 4) * grid->columns());

    BuildWatch watch(grid);
    bar->setValue(middle);
    checkCards("middle");
    checkDownloads("middle");
    QVERIFY(loader.activeCount() > 0);

    // One step at a time away from the middle, then back to the top.
    for (int step = 1; step <= 6; ++step) {
        bar->setValue(middle + step * 97);
        checkCards("past the middle");
    }
    // The downloads of the covers scrolled away were dropped.
    checkDownloads("past the middle");

    bar->setValue(middle / 2);
    checkCards("quarter");
    bar->setValue(0);
    checkCards("back at the top");
    // The top's covers come from memory, at once, each the card's own.
    for (int index : grid->liveIndexes()) {
        NetworkBookImage *image = page->card(index)->findChild<BookCover *>()->image();
        if (image)
            QCOMPARE(image->state(), NetworkBookImage::State::Shown);
    }
    checkDownloads("back at the top");

    QCOMPARE(watch.created, 0);
    QCOMPARE(watch.polished, 0);
    QCOMPARE(int(page->findChildren<BookCard *>().size()), pool);
}

void TestBooksGridRecycling::heartOfARecycledCardRedrawsInPlace()
{
    PageWindow w(PendingRequest<BookList>::completed(manyBooks(bookCount)), true, true);
    QVERIFY(w.exposed);
    QScrollBar *bar = w.page->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Every card in view now shows a book other than the one it was built for.
    BookCard *target = nullptr;
    for (BookCard *card : w.page->liveCards()) {
        const QPoint centre = card->mapTo(w.page->viewport(), card->rect().center());
        if (w.page->viewport()->rect().contains(centre)) {
            target = card;
            break;
        }
    }
    QVERIFY(target);
    const QString id = target->book().id;
    QVERIFY(id.mid(6).toInt() > 1000);
    auto *heart = target->findChild<QToolButton *>(QStringLiteral("favoriteButton"));
    QTest::mouseClick(heart, Qt::LeftButton);
    QCOMPARE(w.toggled, QStringList { id });

    const QList<BookCard *> before = w.page->liveCards();
    const QList<QWidget *> children = target->findChildren<QWidget *>();
    w.page->setFavoriteIds({ id });
    QCOMPARE(w.page->liveCards(), before);
    QCOMPARE(target->findChildren<QWidget *>(), children);
    QCOMPARE(target->book().id, id);
    QVERIFY(target->isFavorite());
    QCOMPARE(heart->toolTip(), heartTip(true));
    for (BookCard *card : before) {
        if (card != target)
            QVERIFY(!card->isFavorite());
    }

    // Rebound to another book, the same card drops the mark at once.
    bar->setValue(0);
    for (BookCard *card : w.page->liveCards()) {
        QVERIFY(!card->isFavorite());
        QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("favoriteButton"))->toolTip(),
                 heartTip(false));
    }
}

void TestBooksGridRecycling::focusedCardKeepsThePlace_data()
{
    QTest::addColumn<int>("cardIndex"); // in the top row
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("times");

    const QList<std::tuple<const char *, int, QString>> focusable {
        { "heart", 1, QStringLiteral("favoriteButton") },
        { "cover", 2, QStringLiteral("bookCover") },
        { "Ler agora", 0, QStringLiteral("readButton") },
        { "Comprar VELIRA", 1, QStringLiteral("buyHereButton") },
    };
    const QList<std::tuple<const char *, Move, int>> moves {
        { "wheel steps", Move::WheelSteps, 24 },
        { "Page Down", Move::PageDown, 6 },
        { "scroll bar to the middle", Move::BarToTheMiddle, 1 },
        { "Ctrl+End", Move::CtrlEnd, 1 },
    };
    for (const auto &[what, index, name] : focusable) {
        for (const auto &[how, move, times] : moves)
            QTest::addRow("%s focused, %s", what, how) << index << name << move << times;
    }
}

void TestBooksGridRecycling::focusedCardKeepsThePlace()
{
    QFETCH(int, cardIndex);
    QFETCH(QString, focused);
    QFETCH(Move, move);
    QFETCH(int, times);

    BookList books = manyBooks(bookCount);
    // Covers that are never fetched (no picture loader) still make the
    // cover a button that takes the focus.
    for (PremiumBook &book : books)
        book.cover = QStringLiteral("https://velira.invalid/capas/%1.png").arg(book.id);
    PageWindow w(PendingRequest<BookList>::completed(books), true, true);
    QVERIFY(w.exposed);
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    BooksPage *page = w.page;
    QScrollBar *bar = page->verticalScrollBar();
    QTRY_VERIFY(page->card(cardIndex));
    BookCard *card = page->card(cardIndex);
    auto *target = card->findChild<QWidget *>(focused);
    QVERIFY(target && target->isVisible());
    // What a click on it does.
    target->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);

    QList<int> positions { bar->value() };
    connect(bar, &QScrollBar::valueChanged, page, [&positions](int value) { positions << value; });
    for (int time = 0; time < times; ++time) {
        moveOnce(move, page);
        QCoreApplication::processEvents();
        const QString gap = uncovered(page, books);
        QVERIFY2(gap.isEmpty(), qPrintable(gap));
    }
    QStringList walk;
    for (int value : std::as_const(positions))
        walk << QString::number(value);
    for (int i = 1; i < positions.size(); ++i)
        QVERIFY2(positions.at(i) >= positions.at(i - 1),
                 qPrintable(QStringLiteral("went back: ") + walk.join(u' ')));
    QCOMPARE(bar->value(), movedTo(move, bar, times));
    // The focus stayed where the reader put it; back at the top, that card
    // shows the same book in the same place.
    QCOMPARE(QApplication::focusWidget(), target);
    bar->setValue(0);
    QCOMPARE(page->card(cardIndex), card);
    QCOMPARE(card->book().id, books.at(cardIndex).id);
    QVERIFY(uncovered(page, books).isEmpty());
}

void TestBooksGridRecycling::screenReaderMeetsCardsInReadingOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("rows"); // the rows the view goes to, one after the other
    QTest::addColumn<Rebind>("rebind"); // then every card is bound again
    QTest::newRow("three books, purchases switched off") << 3 << QList<int> {} << Rebind::PurchasesOff;
    QTest::newRow("three books, a new answer") << 3 << QList<int> {} << Rebind::NewAnswer;
    QTest::newRow("down a row at a time") << bookCount << QList<int> { 1, 2, 3, 4 } << Rebind::None;
    QTest::newRow("up a row at a time") << bookCount << QList<int> { 40, 39, 38, 37 } << Rebind::None;
    QTest::newRow("to the middle and back") << bookCount << QList<int> { 1600, 0 } << Rebind::None;
    QTest::newRow("scrolled, then purchases switched off")
        << bookCount << QList<int> { 20, 19 } << Rebind::PurchasesOff;
    QTest::newRow("scrolled, then a new answer") << bookCount << QList<int> { 20, 21 } << Rebind::NewAnswer;
}

void TestBooksGridRecycling::screenReaderMeetsCardsInReadingOrder()
{
    QFETCH(int, count);
    QFETCH(QList<int>, rows);
    QFETCH(Rebind, rebind);
    BookList books = manyBooks(count);
    static const QStringList three { QStringLiteral("Obra Liberada"), QStringLiteral("Obra Dois"),
                                     QStringLiteral("Obra Três") };
    for (int i = 0; i < books.size(); ++i)
        books[i].title = count == 3 ? three.at(i) : QStringLiteral("Obra %1").arg(i);
    // The library shows three; the showcase the long list.
    PageWindow w(PendingRequest<BookList>::completed(books), count != 3, true);
    QVERIFY(w.exposed);
    LazyGrid *grid = w.page->grid();
    QTRY_VERIFY(grid->liveCount() > 0);
    QCOMPARE(treeOrder(grid), readingOrder(grid, books));
    if (count == 3)
        QCOMPARE(treeOrder(grid), three);

    QScrollBar *bar = w.page->verticalScrollBar();
    for (int row : std::as_const(rows)) {
        bar->setValue(row * (246 + 14));
        QCOMPARE(treeOrder(grid), readingOrder(grid, books));
    }
    switch (rebind) {
    case Rebind::None:
        break;
    case Rebind::PurchasesOff:
        w.page->setPurchasesEnabled(false);
        break;
    case Rebind::NewAnswer:
        w.page->setBooks(PendingRequest<BookList>::completed(books));
        break;
    }
    QCOMPARE(treeOrder(grid), readingOrder(grid, books));
    if (count == 3)
        QCOMPARE(treeOrder(grid), three);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    TestBooksGridRecycling test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_books_grid_recycling.moc"
