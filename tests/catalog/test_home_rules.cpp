/*
 * Tests the home screen rules as plain functions, without building a widget: the status line, the
 * action of the library section, the shelf preview, and the band chosen for the showcase and the
 * library. Each test pairs a data function, whose rows give inputs and the expected result, with a
 * body that runs once per row. The band test also needs a request in each of its states, so it
 * holds one open with a Gate and creates the others already settled.
 */
#include "gate.h"
#include "screens/catalog/home_rules.h"

#include <QTest>

namespace velira {

namespace {

// Ids and titles are the index as text, so books(3) gives "0", "1", "2". No two books in a list
// are alike, which lets a comparison notice a wrong order. A count of 0 gives an empty list.
BookList books(int count)
{
    BookList out;
    for (int i = 0; i < count; ++i) {
        PremiumBook book;
        book.id = book.title = QString::number(i);
        out.append(book);
    }
    return out;
}

// Stays suspended until the gate emits opened, which keeps a request loading for as long as a test
// wants. The coroutine holds the raw pointer across the suspension, so the gate must outlive it.
QCoro::Task<BookList> waitFor(Gate *gate)
{
    co_await qCoro(gate, &Gate::opened);
    co_return BookList {};
}

} // namespace

class TestHomeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusLine_data();
    void statusLine();
    void sectionAction_data();
    void sectionAction();
    void preview_data();
    void preview();
    void bands_data();
    void bands();
};

void TestHomeRules::statusLine_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    const QString visitor
        = QStringLiteral("Explore a vitrine livremente. Entre somente quando quiser acessar suas obras.");
    QTest::newRow("visitor") << false << 0 << visitor;
    // Being logged out decides first: a count of 3 must not leak into the text.
    QTest::newRow("visitor ignores a count") << false << 3 << visitor;
    QTest::newRow("reader, none")
        << true << 0 << QStringLiteral("Sua conta está ativa. As obras liberadas aparecerão na biblioteca.");
    // One book takes the singular wording; the rows for 2 and 12 take the plural.
    QTest::newRow("reader, one") << true << 1 << QStringLiteral("1 obra disponível para você ler agora.");
    QTest::newRow("reader, two") << true << 2 << QStringLiteral("2 obras disponíveis para você ler agora.");
    QTest::newRow("reader, twelve") << true << 12
                                    << QStringLiteral("12 obras disponíveis para você ler agora.");
}

void TestHomeRules::statusLine()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, count);
    QFETCH(QString, line);
    QCOMPARE(homeStatusLine(loggedIn, count), line);
}

void TestHomeRules::sectionAction_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("count");
    // The enum travels as int, here and in the bands, so that the column needs no type of its own.
    QTest::addColumn<int>("action");
    QTest::newRow("visitor") << false << 0 << int(LibrarySectionAction::Login);
    QTest::newRow("reader, empty") << true << 0 << int(LibrarySectionAction::None);
    QTest::newRow("reader, books") << true << 1 << int(LibrarySectionAction::Open);
}

void TestHomeRules::sectionAction()
{
    QFETCH(bool, loggedIn);
    QFETCH(int, count);
    QFETCH(int, action);
    QCOMPARE(int(librarySectionAction(loggedIn, count)), action);
}

void TestHomeRules::preview_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("fewer than a shelf") << 3 << 3;
    QTest::newRow("exactly a shelf") << 8 << 8;
    // Eight is the limit: 20 books are cut to 8, while 3 stay 3.
    QTest::newRow("twenty") << 20 << 8;
}

void TestHomeRules::preview()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    const BookList all = books(count);
    const BookList preview = shelfPreview(all);
    QCOMPARE(preview.size(), shown);
    QCOMPARE(preview, all.mid(0, shown)); // the first ones, in their order
}

void TestHomeRules::bands_data()
{
    QTest::addColumn<QString>("request"); // loading | finished | empty | failed
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<int>("libraryCount");
    QTest::addColumn<int>("showcase");
    QTest::addColumn<int>("library");
    QTest::newRow("loading") << "loading" << true << 2 << int(ShelfBand::Loading) << int(ShelfBand::Loading);
    QTest::newRow("finished, reader")
        << "finished" << true << 2 << int(ShelfBand::Books) << int(ShelfBand::Books);
    QTest::newRow("finished, visitor")
        << "finished" << false << 0 << int(ShelfBand::Books) << int(ShelfBand::Login);
    // With nothing to show, whether empty or failed, the two bands part: the showcase falls back
    // to its own band and the library reports that it is empty.
    QTest::newRow("empty, reader") << "empty" << true << 0 << int(ShelfBand::Showcase)
                                   << int(ShelfBand::Empty);
    QTest::newRow("failed, reader") << "failed" << true << 0 << int(ShelfBand::Showcase)
                                    << int(ShelfBand::Empty);
}

void TestHomeRules::bands()
{
    QFETCH(QString, request);
    QFETCH(bool, loggedIn);
    QFETCH(int, libraryCount);
    QFETCH(int, showcase);
    QFETCH(int, library);

    // Declared before the request, so it is destroyed after it.
    Gate gate;
    PendingRequest<BookList> pending;
    if (request == u"loading")
        pending = PendingRequest<BookList>::run(waitFor(&gate));
    else if (request == u"finished")
        pending = PendingRequest<BookList>::completed(books(2));
    else if (request == u"empty")
        pending = PendingRequest<BookList>::completed({});
    else
        pending = PendingRequest<BookList>::failed(std::make_exception_ptr(std::runtime_error("x")));

    // Both bands must be read before the gate opens, or the loading row would no longer be
    // loading.
    QCOMPARE(int(showcaseBand(pending)), showcase);
    QCOMPARE(int(libraryBand(pending, loggedIn, books(libraryCount))), library);
    gate.open();
    // Lets the suspended coroutine finish while the gate still exists. Only the loading row has
    // something to wait for.
    QVERIFY(QTest::qWaitFor([&] { return !pending.isLoading(); }, 5000));
}

} // namespace velira

QTEST_GUILESS_MAIN(velira::TestHomeRules)
#include "test_home_rules.moc"
