// Where the pages stand, one a row or two as a printed book opens, as plain
// arithmetic without a window.
#include "screens/reading/pages/page_layout.h"

#include <QTest>

using namespace velira;

Q_DECLARE_METATYPE(QList<QSizeF>)
Q_DECLARE_METATYPE(QList<QRectF>)

namespace {

// Points of an A5 page, and the same in pixels at zoom 1 (560 x 793.3).
const QSizeF a5(420, 595);
const QSizeF a5Landscape(595, 420);

QList<QSizeF> pages(int count, QSizeF size = a5)
{
    return QList<QSizeF>(count, size);
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // (pages, two a row, zoom or fitted to a width) -> every page's rectangle.
    void rectangles_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<bool>("twoPages");
        QTest::addColumn<qreal>("zoom"); // 0: fitted to the width
        QTest::addColumn<int>("viewportWidth");
        QTest::addColumn<QList<QRectF>>("rects");

        // Zoom 1 in a view 1200 wide: a pair is 560 + 12 + 560 = 1132 wide,
        // from x 34; a row is 793 high, 12 apart, from y 16.
        QTest::newRow("one a row") << pages(3) << false << 1.0 << 1200
                                   << QList<QRectF> { { 320, 16, 560, 793 }, { 320, 821, 560, 793 },
                                                      { 320, 1626, 560, 793 } };
        QTest::newRow("cover alone on the right, then pairs")
            << pages(5) << true << 1.0 << 1200
            << QList<QRectF> { { 606, 16, 560, 793 }, { 34, 821, 560, 793 }, { 606, 821, 560, 793 },
                               { 34, 1626, 560, 793 }, { 606, 1626, 560, 793 } };
        QTest::newRow("a last page alone on the left")
            << pages(4) << true << 1.0 << 1200
            << QList<QRectF> { { 606, 16, 560, 793 }, { 34, 821, 560, 793 }, { 606, 821, 560, 793 },
                               { 34, 1626, 560, 793 } };
        QTest::newRow("one page alone, as a cover") << pages(1) << true << 1.0 << 1200
                                                    << QList<QRectF> { { 606, 16, 560, 793 } };
        // A short page beside a full one stands on the same baseline.
        QTest::newRow("pages of two heights on one baseline")
            << QList<QSizeF> { a5, a5, QSizeF(420, 500) } << true << 1.0 << 1200
            << QList<QRectF> { { 606, 16, 560, 793 }, { 34, 821, 560, 793 }, { 606, 947, 560, 667 } };
        // Fitted to a width of 1000: each row fills 1000 - 2 x 16 - 12 = 956
        // pixels; the cover is as large as a page of a pair.
        QTest::newRow("pairs fitted to the width")
            << pages(3) << true << 0.0 << 1000
            << QList<QRectF> { { 506, 16, 478, 677 }, { 16, 705, 478, 677 }, { 506, 705, 478, 677 } };
        // A landscape page makes its own pair smaller, and no other row.
        QTest::newRow("a landscape page fitted with its pair")
            << QList<QSizeF> { a5, a5, a5Landscape, a5, a5 } << true << 0.0 << 1000
            << QList<QRectF> { { 506, 16, 478, 677 }, { 16, 705, 396, 560 }, { 424, 869, 560, 396 },
                               { 16, 1277, 478, 677 }, { 506, 1277, 478, 677 } };
        // Wider than the view: the content widens, pairs stay centred on it.
        QTest::newRow("zoomed past the view")
            << pages(3) << true << 2.0 << 1000
            << QList<QRectF> { { 1148, 16, 1120, 1587 }, { 16, 1615, 1120, 1587 },
                               { 1148, 1615, 1120, 1587 } };
    }

    void rectangles()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(bool, twoPages);
        QFETCH(qreal, zoom);
        QFETCH(int, viewportWidth);
        QFETCH(QList<QRectF>, rects);

        PageLayout layout;
        layout.setPageSizes(sizes);
        layout.setTwoPages(twoPages);
        if (zoom > 0)
            layout.update(zoom, viewportWidth);
        else
            layout.fitWidth(viewportWidth);
        QCOMPARE(layout.pageCount(), rects.size());
        for (int page = 0; page < rects.size(); ++page)
            QCOMPARE(layout.pageRect(page), rects.at(page));
        const QRectF last = layout.rowRect(layout.pageCount() - 1);
        QCOMPARE(layout.contentSize().height(), last.bottom() + PageLayout::margin);
        QVERIFY(layout.contentSize().width() >= viewportWidth);
    }

    // Rows, their neighbours, the pages in a band of the view and the page
    // being read, with two pages a row in a book of `count` pages.
    void rows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");

        QTest::newRow("the cover") << 6 << 0 << 0 << 0 << -1 << 1;
        QTest::newRow("left of a pair") << 6 << 3 << 3 << 4 << 1 << 5;
        QTest::newRow("right of a pair") << 6 << 4 << 3 << 4 << 1 << 5;
        QTest::newRow("the first pair") << 6 << 2 << 1 << 2 << 0 << 3;
        QTest::newRow("a last page alone") << 6 << 5 << 5 << 5 << 3 << 6;
        QTest::newRow("a last pair") << 7 << 6 << 5 << 6 << 3 << 7;
        QTest::newRow("a book of two pages") << 2 << 1 << 1 << 1 << 0 << 2;
    }

    void rows()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, previous);
        QFETCH(int, next);

        PageLayout layout;
        layout.setPageSizes(pages(count));
        layout.setTwoPages(true);
        layout.update(0.5, 800);
        QCOMPARE(layout.rowOf(page), std::pair(first, last));
        QCOMPARE(layout.previousRow(page), previous);
        QCOMPARE(layout.nextRow(page), next);
        QCOMPARE(layout.rowRect(page), layout.pageRect(first).united(layout.pageRect(last)));

        // The band of the row holds both its pages; the row is the one read,
        // by its first page, whichever of its pages was gone to.
        const QRectF row = layout.rowRect(page);
        QCOMPARE(layout.pagesBetween(row.top() + 1, row.bottom() - 1), std::pair(first, last));
        const QRectF view(0, row.top() - 4, 800, row.height() + 8);
        QCOMPARE(layout.pageBeingRead(view, -1, false), first);
        QCOMPARE(layout.pageBeingRead(view, -1, true), layout.rowOf(count - 1).first);
        if (previous >= 0) {
            // Mostly the row before, and a strip of this one.
            const QRectF before = layout.rowRect(previous);
            const QRectF mostlyBefore(0, before.top(), 800, row.top() + 20 - before.top());
            QCOMPARE(layout.pageBeingRead(mostlyBefore, -1, false), previous);
            QCOMPARE(layout.pageBeingRead(mostlyBefore, page, false), first);
        }
    }

    // Two pages a row only where each is drawn at least at twoPagesZoom:
    // the book's most common page decides.
    void twoPagesFit_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<int>("viewportWidth");
        QTest::addColumn<bool>("fit");

        // 2 x 560 x 0.8 + 2 x 16 + 12 = 940
        QTest::newRow("A5, just wide enough") << pages(10) << 940 << true;
        QTest::newRow("A5, a pixel short") << pages(10) << 939 << false;
        QList<QSizeF> foldOut = pages(10);
        foldOut[4] = QSizeF(1190, 595);
        QTest::newRow("a fold-out changes nothing") << foldOut << 940 << true;
        QList<QSizeF> wideCover = pages(10);
        wideCover[0] = QSizeF(840, 595);
        QTest::newRow("nor a wide cover") << wideCover << 939 << false;
        // 595 points: 2 x 793.3 x 0.8 + 44 = 1313.3
        QTest::newRow("A4 in a laptop's window") << pages(10, QSizeF(595, 842)) << 1280 << false;
        QTest::newRow("A4 on a wide screen") << pages(10, QSizeF(595, 842)) << 1900 << true;
        QTest::newRow("no pages") << QList<QSizeF>() << 1900 << false;
    }

    void twoPagesFit()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(int, viewportWidth);
        QFETCH(bool, fit);

        PageLayout layout;
        layout.setPageSizes(sizes);
        QCOMPARE(layout.twoPagesFit(viewportWidth), fit);
    }

    // Fitting a pair whole sizes both pages and the gap between them.
    void fitPageOfAPair()
    {
        PageLayout layout;
        layout.setPageSizes(pages(5));
        const QSize viewport(1000, 700);
        const qreal one = layout.fitPageZoom(3, viewport);
        QCOMPARE(one, (700 - 32) / (595 * 96.0 / 72.0));
        layout.setTwoPages(true);
        const qreal byHeight = layout.fitPageZoom(3, viewport);
        QCOMPARE(byHeight, one);
        const qreal byWidth = layout.fitPageZoom(3, QSize(800, 700));
        QCOMPARE(byWidth, (800 - 32 - 12) / (840 * 96.0 / 72.0));
        layout.update(byWidth, 800);
        QCOMPARE(layout.rowRect(3).width(), 800 - 2 * PageLayout::margin);
    }
};

QTEST_GUILESS_MAIN(TestPageLayout)
#include "test_page_layout.moc"
