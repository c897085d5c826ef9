/*
 * Tests the widgets of the home screen with real events: the wrapping layout, the horizontal shelf
 * and the book tile. ShelfWindow builds a visible shelf whose tiles record their index when
 * tapped, and the wheel and keyboard tests drive it and then read the scroll position, the focus
 * and those taps. The layout is checked by its geometry alone, and single tiles are built directly
 * for the click and title tests. Sizes and focus matter here, so the theme is applied once before
 * the first test.
 */
#include "screens/catalog/book_cover.h"
#include "screens/catalog/shelf_book.h"
#include "ui/flow_layout.h"
#include "ui/horizontal_shelf.h"
#include "ui/theme.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace velira {

namespace {

PremiumBook book(int number, const QString &cover = {})
{
    PremiumBook out;
    out.id = QString::number(number);
    out.title = QStringLiteral("Obra ") + QString::number(number);
    out.cover = cover;
    return out;
}

// A shelf of `count` tiles in a window of `width`, shown.
struct ShelfWindow
{
    // The default width of 400 is too narrow for 8 tiles but holds 2, and the tests rely on both.
    // Each tile's callback captures this, so the struct has to stay where it was built.
    explicit ShelfWindow(int count, int width = 400)
    {
        shelf.resize(width, ShelfBook::tileHeight + 20);
        for (int i = 0; i < count; ++i)
            shelf.addItem(new ShelfBook(book(i), [this, i] { taps << i; }));
        shelf.show();
        (void)QTest::qWaitForWindowExposed(&shelf);
    }

    // Sends a wheel event straight to the centre of the viewport and keeps whether it was
    // accepted, which tells if the shelf used the turn or left it to its surroundings.
    void wheel(QPoint angle, QPoint pixels = {})
    {
        QWidget *target = shelf.viewport();
        const QPointF at = QPointF(target->rect().center());
        QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        accepted = event.isAccepted();
    }

    int position() const { return shelf.horizontalScrollBar()->value(); }
    // Maps the tile into viewport coordinates, where scrolling shifts it, and asks for the whole
    // rectangle: a tile cut at either edge does not count.
    bool fullyShown(QWidget *item) const
    {
        const QRect area(item->mapTo(shelf.viewport(), QPoint()), item->size());
        return shelf.viewport()->rect().contains(area);
    }

    HorizontalShelf shelf;
    QList<int> taps;
    bool accepted = false;
};

} // namespace

class TestHomeWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void flowWrapsWhenTheWidthRunsOut_data();
    void flowWrapsWhenTheWidthRunsOut();
    void wheelScrollsSideways_data();
    void wheelScrollsSideways();
    void keyboardMovesBetweenTiles();
    void tileTaps_data();
    void tileTaps();
    void longTitleIsCutToTwoLines();
};

void TestHomeWidgets::initTestCase()
{
    Theme().apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestHomeWidgets::flowWrapsWhenTheWidthRunsOut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    // Three items 100 wide with 10 between them.
    QTest::newRow("all on one line") << 320 << 1;
    QTest::newRow("exactly one line") << 320 << 1;
    // One line needs 3 * 100 + 2 * 10 = 320, so 319 pushes the last item down. In the same way two
    // items need 210, and 209 leaves one per line.
    QTest::newRow("one short") << 319 << 2;
    QTest::newRow("two lines") << 210 << 2;
    QTest::newRow("one per line") << 209 << 3;
    // An item wider than the line still gets a line to itself; no empty line comes before it.
    QTest::newRow("narrower than an item") << 60 << 3;
}

void TestHomeWidgets::flowWrapsWhenTheWidthRunsOut()
{
    QFETCH(int, width);
    QFETCH(int, lines);
    QWidget holder;
    // The 10 separates items in a line and the 8 separates lines.
    auto *flow = new FlowLayout(&holder, 10, 8);
    QList<QWidget *> items;
    for (int i = 0; i < 3; ++i) {
        auto *item = new QWidget;
        item->setFixedSize(100, 30);
        flow->addWidget(item);
        items << item;
    }
    QCOMPARE(flow->lineCount(width), lines);
    // Gaps count only between lines: two lines give 2 * 30 + 8 = 68, three give 3 * 30 + 2 * 8 =
    // 106.
    QCOMPARE(flow->heightForWidth(width), lines * 30 + (lines - 1) * 8);

    // Places the items directly, so the holder never has to be shown.
    flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
    QSet<int> rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect area = items[i]->geometry();
        // Items of one line share their top edge, so the number of distinct tops is the number of
        // lines really laid out, checked apart from what lineCount claims.
        rows.insert(area.top());
        // QRect::right() is left + width - 1, hence the strict comparison. The qMax covers the 60
        // wide row, where a 100 wide item has to stick out.
        QVERIFY(area.right() < qMax(width, 100));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY(!area.intersects(items[j]->geometry()));
    }
    QCOMPARE(rows.size(), lines);
}

void TestHomeWidgets::wheelScrollsSideways_data()
{
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<bool>("moves");
    // A vertical turn must move the row sideways: a negative y goes towards the end.
    QTest::newRow("mouse wheel down") << 8 << QPoint(0, -120) << QPoint() << true;
    // A touchpad reports pixels as well as an angle; the small vertical drift of 4 must not stop
    // the sideways move.
    QTest::newRow("touchpad sideways") << 8 << QPoint(-90, 0) << QPoint(-60, 4) << true;
    QTest::newRow("wheel up at the start") << 8 << QPoint(0, 120) << QPoint() << false;
    QTest::newRow("nothing to scroll") << 2 << QPoint(0, -120) << QPoint() << false;
}

void TestHomeWidgets::wheelScrollsSideways()
{
    QFETCH(int, tiles);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(bool, moves);
    ShelfWindow window(tiles);
    QCOMPARE(window.position(), 0);
    window.wheel(angle, pixels);
    QCOMPARE(window.position() > 0, moves);
    // A turn the row cannot follow goes on to the page around it.
    QCOMPARE(window.accepted, moves);
}

void TestHomeWidgets::keyboardMovesBetweenTiles()
{
    ShelfWindow window(8);
    const QList<QWidget *> items = window.shelf.items();
    // The last tile has to start out of view, or the loop below would pass without any scrolling.
    QVERIFY(!window.fullyShown(items.last()));
    items.first()->setFocus(Qt::TabFocusReason);
    QVERIFY(items.first()->hasFocus());

    for (int i = 1; i < items.size(); ++i) {
        // The key goes to whichever tile has the focus, so each step depends on the one before
        // having moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), items[i]);
        QVERIFY(window.fullyShown(items[i]));
    }
    QVERIFY(window.position() > 0);
    QTest::keyClick(items.last(), Qt::Key_Right); // stays on the last
    QCOMPARE(QApplication::focusWidget(), items.last());

    // Home has to bring back both the focus and the scroll position.
    QTest::keyClick(items.last(), Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), items.first());
    QCOMPARE(window.position(), 0);
    QTest::keyClick(items.first(), Qt::Key_Return);
    QTest::keyClick(items.first(), Qt::Key_Space);
    // Return and Space each count as one tap on tile 0, which gives two zeros.
    QTRY_COMPARE(window.taps, (QList<int> { 0, 0 }));
}

void TestHomeWidgets::tileTaps_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("onCover");
    QTest::addColumn<bool>("taps");
    // A picture on a closed local port: no test ever reaches the real site.
    const QString picture = QStringLiteral("http://127.0.0.1:1/capa.png");
    QTest::newRow("title, with picture") << picture << false << true;
    QTest::newRow("title, without picture") << QString() << false << true;
    QTest::newRow("cover without picture") << QString() << true << true;
    // The only row without a tap: once the cover has a picture, a click on it no longer counts as
    // a tap on the tile. The title still does.
    QTest::newRow("cover with picture") << picture << true << false;
}

void TestHomeWidgets::tileTaps()
{
    QFETCH(QString, cover);
    QFETCH(bool, onCover);
    QFETCH(bool, taps);
    int tapped = 0;
    ShelfBook tile(book(1, cover), [&] { ++tapped; });
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QVERIFY(tile.cover()->geometry().bottom() < tile.titleRect().top());
    QCOMPARE(tile.titleLines(), QStringList { QStringLiteral("Obra 1") });

    if (onCover)
        QTest::mouseClick(tile.cover(), Qt::LeftButton);
    else
        QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.titleRect().center());
    // Comparing the exact count also catches a click that is reported twice.
    QCOMPARE(tapped, taps ? 1 : 0);
}

void TestHomeWidgets::longTitleIsCutToTwoLines()
{
    PremiumBook long_ = book(1);
    long_.title = QStringLiteral("Memórias de uma cidade submersa e outras histórias de outono");
    // The tile is never shown, so its title lines must be available without a paint, and it gets
    // no tap callback.
    ShelfBook tile(long_, {});
    const QStringList lines = tile.titleLines();
    QCOMPARE(lines.size(), 2);
    // U+2026 is the ellipsis that marks the cut. The first line must be an untouched start of the
    // title, and the accessible name keeps the full text.
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    QVERIFY(long_.title.startsWith(lines.first()));
    QCOMPARE(tile.accessibleName(), long_.title);
}

} // namespace velira

QTEST_MAIN(velira::TestHomeWidgets)
#include "test_home_widgets.moc"
