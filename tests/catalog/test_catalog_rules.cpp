// The card's action table, the narrow rule and the grid's arithmetic.
#include "catalog_books.h"
#include "screens/catalog/card_action.h"
#include "ui/grid_geometry.h"

#include <QTest>

using namespace velira;

// Makes the enum usable as a column type for QFETCH; at global scope it needs its full name.
Q_DECLARE_METATYPE(velira::BookAction)

class TestCatalogRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actionTable_data();
    void actionTable();
    void amazonAddressPrefersAmazon_data();
    void amazonAddressPrefersAmazon();
    void narrowWindow_data();
    void narrowWindow();
    void narrowCard_data();
    void narrowCard();
    void columns_data();
    void columns();
    void cellsShareTheWidth_data();
    void cellsShareTheWidth();
    void rowsInView_data();
    void rowsInView();
};

// The rows show an order of decisions: a released book is read whatever the flags say, the library
// then offers nothing, the purchases switch comes next, and the addresses are looked at last.
void TestCatalogRules::actionTable_data()
{
    QTest::addColumn<BookShape>("metrics");
    QTest::addColumn<bool>("showcase");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<BookAction>("action");

    // It has both addresses as well, so the rows using it prove that being released wins over
    // buying.
    const BookShape released { .available = true, .checkoutUrl = checkout, .amazon = amazonUrl };
    const BookShape both { .checkoutUrl = checkout, .amazon = amazonUrl };
    // The alternative address alone must count as an Amazon address, with the same result as the
    // shape above.
    const BookShape bothByAlt { .checkoutUrl = checkout, .amazonAlt = amazonAltUrl };
    const BookShape here { .checkoutUrl = checkout };
    const BookShape amazonOnly { .amazon = amazonUrl };
    const BookShape amazonAltOnly { .amazonAlt = amazonAltUrl };
    // Neither released nor on sale anywhere, the case where no button makes sense.
    const BookShape bare {};

    QTest::newRow("released, showcase, purchases on") << released << true << true << BookAction::Read;
    QTest::newRow("released, showcase, purchases off") << released << true << false << BookAction::Read;
    QTest::newRow("released, library") << released << false << true << BookAction::Read;
    QTest::newRow("released, library, purchases off") << released << false << false << BookAction::Read;
    QTest::newRow("both addresses") << both << true << true << BookAction::BuyBoth;
    QTest::newRow("checkout and amazonAlt only") << bothByAlt << true << true << BookAction::BuyBoth;
    QTest::newRow("checkout only") << here << true << true << BookAction::BuyHere;
    QTest::newRow("amazon only") << amazonOnly << true << true << BookAction::BuyAmazon;
    QTest::newRow("amazonAlt only") << amazonAltOnly << true << true << BookAction::BuyAmazon;
    QTest::newRow("both, purchases off") << both << true << false << BookAction::PausedNote;
    // The note does not depend on there being something to buy: with the switch off even a book
    // without addresses gets it.
    QTest::newRow("no address, purchases off") << bare << true << false << BookAction::PausedNote;
    QTest::newRow("showcase without any address") << bare << true << true << BookAction::Nothing;
    // The same book that offers both purchases in the showcase offers none in the library.
    QTest::newRow("library, both addresses") << both << false << true << BookAction::Nothing;
    QTest::newRow("library, purchases off: no note") << both << false << false << BookAction::Nothing;
}

void TestCatalogRules::actionTable()
{
    QFETCH(BookShape, metrics);
    QFETCH(bool, showcase);
    QFETCH(bool, purchases);
    QFETCH(BookAction, action);
    QCOMPARE(cardAction(makeBook(metrics), showcase, purchases), action);
}

// The alternative is used when the first address is empty, and an empty result means there is no
// Amazon address at all.
void TestCatalogRules::amazonAddressPrefersAmazon_data()
{
    QTest::addColumn<QString>("amazon");
    QTest::addColumn<QString>("amazonAlt");
    QTest::addColumn<QString>("address");
    QTest::newRow("both") << amazonUrl << amazonAltUrl << amazonUrl;
    QTest::newRow("alternative only") << QString() << amazonAltUrl << amazonAltUrl;
    QTest::newRow("amazon only") << amazonUrl << QString() << amazonUrl;
    QTest::newRow("neither") << QString() << QString() << QString();
}

void TestCatalogRules::amazonAddressPrefersAmazon()
{
    QFETCH(QString, amazon);
    QFETCH(QString, amazonAlt);
    QFETCH(QString, address);
    QCOMPARE(amazonAddress(makeBook({ .amazon = amazon, .amazonAlt = amazonAlt })), address);
}

// The limit is inclusive: 430 is still narrow and 431 is not.
void TestCatalogRules::narrowWindow_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<int>("coverWidth");
    QTest::newRow("400") << 400 << true << 104;
    QTest::newRow("430") << 430 << true << 104;
    QTest::newRow("431") << 431 << false << 118;
    QTest::newRow("1280") << 1280 << false << 118;
}

void TestCatalogRules::narrowWindow()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, narrow);
    QFETCH(int, coverWidth);
    QCOMPARE(isNarrowWindow(windowWidth), narrow);
    // The width is derived from the narrow rule's own answer, so the row checks the two functions
    // as the card would combine them.
    QCOMPARE(coverColumnWidth(isNarrowWindow(windowWidth)), coverWidth);
}

// A card alone in its row follows the window's width, while cards in several columns follow their
// own. So 385 is wide in a window of 431 but narrow in one of 830.
void TestCatalogRules::narrowCard_data()
{
    QTest::addColumn<int>("cardWidth");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("364 alone in a 400 window") << 364 << 400 << true;
    QTest::newRow("384 alone in a 430 window with a scroll bar") << 384 << 430 << true;
    QTest::newRow("385 alone in a 431 window with a scroll bar") << 385 << 431 << false;
    QTest::newRow("394 alone in a 440 window with a scroll bar") << 394 << 440 << false;
    QTest::newRow("395 alone in a 431 window") << 395 << 431 << false;
    QTest::newRow("280, two columns of a 621 window") << 280 << 621 << true;
    QTest::newRow("385, two columns of a 830 window") << 385 << 830 << true;
    // With several columns the border lies between 394 and 395. The same 394 is wide in the 440
    // window above, where the card is alone.
    QTest::newRow("394, two columns of a 848 window") << 394 << 848 << true;
    QTest::newRow("395, two columns of a 850 window") << 395 << 850 << false;
    QTest::newRow("405, three columns of a 1280 window") << 405 << 1280 << false;
}

void TestCatalogRules::narrowCard()
{
    QFETCH(int, cardWidth);
    QFETCH(int, windowWidth);
    QFETCH(bool, narrow);
    QCOMPARE(isNarrowCard(cardWidth, windowWidth), narrow);
}

// The expected counts equal the width divided by 574, rounded up: 1148 gives 2, 1149 gives 3, and
// 2296 gives 4. A width of zero still gives one column, so code dividing by the count is never
// handed zero.
void TestCatalogRules::columns_data()
{
    QTest::addColumn<int>("innerWidth");
    QTest::addColumn<int>("columns");
    QTest::newRow("nothing") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("364, a narrow window") << 364 << 1;
    QTest::newRow("574") << 574 << 1;
    QTest::newRow("575") << 575 << 2;
    QTest::newRow("1148") << 1148 << 2;
    QTest::newRow("1149") << 1149 << 3;
    QTest::newRow("1244, a 1280 window") << 1244 << 3;
    QTest::newRow("2296") << 2296 << 4;
}

void TestCatalogRules::columns()
{
    QFETCH(int, innerWidth);
    QFETCH(int, columns);
    QCOMPARE(gridColumns(GridMetrics {}, innerWidth), columns);
}

// Widths on both sides of a change in column count, and 1244, which does not divide evenly.
void TestCatalogRules::cellsShareTheWidth_data()
{
    QTest::addColumn<int>("innerWidth");
    QTest::newRow("574") << 574;
    QTest::newRow("575") << 575;
    QTest::newRow("1148") << 1148;
    QTest::newRow("1149") << 1149;
    QTest::newRow("1244") << 1244;
}

void TestCatalogRules::cellsShareTheWidth()
{
    QFETCH(int, innerWidth);
    const GridMetrics metrics;
    // gridColumns() takes the width between the margins, but gridCell() takes the full width, so
    // both margins are added back.
    const int outer = innerWidth + 2 * metrics.sideMargin;
    const int columns = gridColumns(metrics, innerWidth);
    int minWidth = INT_MAX;
    int maxWidth = 0;
    for (int column = 0; column < columns; ++column) {
        const QRect cell = gridCell(metrics, outer, columns, column);
        minWidth = qMin(minWidth, cell.width());
        maxWidth = qMax(maxWidth, cell.width());
        QCOMPARE(cell.height(), 246);
        QCOMPARE(cell.y(), 0);
        // Each cell is checked against its left neighbour, and the first one against the margin.
        // Together with the check on the last cell this leaves no pixel unused and no overlap.
        if (column == 0)
            QCOMPARE(cell.x(), metrics.sideMargin);
        else
            QCOMPARE(cell.x(), gridCell(metrics, outer, columns, column - 1).right() + 1 + metrics.gap);
        if (column == columns - 1)
            QCOMPARE(cell.right() + 1, outer - metrics.sideMargin);
    }
    // Pixels left by the division are spread out one by one. For 575, two columns share 575 - 14 =
    // 561, giving widths of 280 and 281.
    QVERIFY(maxWidth - minWidth <= 1);
    QVERIFY(maxWidth <= 574);
    // The second row starts one row and one gap lower, in the first column.
    const QRect below = gridCell(metrics, outer, columns, columns);
    QCOMPARE(below.topLeft(), QPoint(metrics.sideMargin, 246 + 14));
}

// The bottom is exclusive, and a last row smaller than the first means that no row is in view.
void TestCatalogRules::rowsInView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Rows are 246 high, 260 apart.
    QTest::newRow("top of the grid") << 100 << 0 << 700 << 0 << 2;
    // Row 0 ends at 246 and row 1 starts at 260, so a top of 250 touches neither and the span
    // begins with row 1. Row 2 starts at 520, before the bottom at 700.
    QTest::newRow("in the gap under row 0") << 100 << 250 << 700 << 1 << 2;
    QTest::newRow("last pixel of row 0") << 100 << 245 << 300 << 0 << 1;
    // 255 falls short of row 1, which starts at 260, so row 0 is the last.
    QTest::newRow("ends in a gap") << 100 << 0 << 255 << 0 << 0;
    // Ten rows end at 10 * 260 - 14 = 2586. A view from 2500 therefore meets row 9, and the end is
    // held there although the bottom lies far below.
    QTest::newRow("past the end") << 10 << 2500 << 3200 << 9 << 9;
    QTest::newRow("no rows") << 0 << 0 << 700 << 0 << -1;
    QTest::newRow("empty span") << 10 << 300 << 300 << 0 << -1;
}

void TestCatalogRules::rowsInView()
{
    QFETCH(int, rows);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, first);
    QFETCH(int, last);
    const RowSpan span = gridRowsIn(GridMetrics {}, rows, top, bottom);
    // For an empty result the size alone counts; the exact first and last values are left open.
    if (last < first) {
        QCOMPARE(span.size(), 0);
        return;
    }
    QCOMPARE(span.first, first);
    QCOMPARE(span.last, last);
    // Gaps lie between rows and not after the last one, so three rows take 738 + 28 = 766 pixels.
    QCOMPARE(gridHeight(GridMetrics {}, 3), 3 * 246 + 2 * 14);
}

// These rules are plain arithmetic without widgets, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCatalogRules)
#include "test_catalog_rules.moc"
