/*
 * Checks the round brand widget from the outside: the sizes it derives from its diameter, the
 * picture it decodes and the pixels it draws, then the start-up screen that holds one. A brand
 * given a busy worker gets its picture later, so that test blocks the worker, looks at the bare
 * disc, then lets the event loop run until the picture is in. Brands made without a worker must
 * have theirs with no further wait.
 */
#include "app/splash.h"
#include "service/worker_thread.h"
#include "ui/brand.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

using namespace velira;

class TestBrand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
    void rebuildKeepsAPicture();
    void discFirstThenTheMark();
    void splashHasNoControls();
};

void TestBrand::geometry_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("decodeWidth");
    QTest::addColumn<qreal>("margin");

    // The rows expect three decoded pixels per unit of size, rounded to the nearest whole, and a
    // margin of 8 % of the size: 44 gives 132 and 3.52. The last two pin the rounding: 10.1 × 3 =
    // 30.3 becomes 30, while 10.2 × 3 = 30.6 becomes 31.
    QTest::newRow("top bar") << 44.0 << 132 << 3.52;
    QTest::newRow("profile") << 86.0 << 258 << 6.88;
    QTest::newRow("maintenance") << 92.0 << 276 << 7.36;
    QTest::newRow("login") << 116.0 << 348 << 9.28;
    QTest::newRow("start-up") << 132.0 << 396 << 10.56;
    QTest::newRow("rounds down") << 10.1 << 30 << 0.808;
    QTest::newRow("rounds up") << 10.2 << 31 << 0.816;
}

void TestBrand::geometry()
{
    QFETCH(qreal, size);
    QFETCH(int, decodeWidth);
    QFETCH(qreal, margin);

    QCOMPARE(Brand::decodeWidthFor(size), decodeWidth);
    QVERIFY(qFuzzyCompare(Brand::innerMarginFor(size), margin));

    Brand brand(size);
    QCOMPARE(brand.decodeWidth(), decodeWidth);
    QCOMPARE(brand.picture().width(), decodeWidth);
    // The disc and its shadow fit inside the widget.
    QVERIFY(brand.width() >= size + 2 * Brand::shadowPadFor(size));
}

void TestBrand::rebuildKeepsAPicture()
{
    Brand brand(44);
    brand.show();
    QVERIFY(QTest::qWaitForWindowExposed(&brand));
    const QImage before = brand.picture();
    QVERIFY(!before.isNull());

    brand.setDiameter(132);

    // No event loop runs after setDiameter, so the wider picture (3 × 132 = 396) must be in place
    // when it returns.
    QCOMPARE(brand.picture().width(), 396);
    QCOMPARE(brand.diameter(), 132.0);
    // The drawn disc shows the mark: its centre is not the bare black disc.
    const QImage drawn = brand.grab().toImage();
    QVERIFY(drawn.pixelColor(drawn.rect().center()) != QColor(Qt::black));
}

void TestBrand::discFirstThenTheMark()
{
    // The worker is busy elsewhere: the brand does not wait for its mark.
    WorkerThread worker(QStringLiteral("testBrandMark"));
    QSemaphore busy;
    // A failed check returns from the function at once; the guard still lets the blocked task go.
    const auto release = qScopeGuard([&busy] { busy.release(); });
    worker.start([&busy] { busy.acquire(); });
    constexpr qreal size = 77; // decoded nowhere else in this run
    Brand brand(size, worker);
    QVERIFY(brand.picture().isNull());
    const QImage bare = brand.grab().toImage();
    QCOMPARE(bare.pixelColor(bare.rect().center()), QColor(Qt::black));

    busy.release();
    // Retries with the event loop running, since the picture now comes from another thread; 77 × 3
    // makes it 231 pixels wide.
    QTRY_COMPARE(brand.picture().width(), Brand::decodeWidthFor(size));
    // Once in, the same as a brand that waited for its mark.
    Brand whole(size);
    const QImage drawn = brand.grab().toImage();
    QVERIFY(drawn.pixelColor(drawn.rect().center()) != QColor(Qt::black));
    QVERIFY(drawn == whole.grab().toImage());
}

void TestBrand::splashHasNoControls()
{
    Splash splash;
    QVERIFY(splash.findChildren<QAbstractButton *>().isEmpty());
    QVERIFY(splash.findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(splash.findChild<Brand *>()->diameter(), 132.0);
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("splashName"))->text(), QStringLiteral("VELIRA"));
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("splashMotto"))->text(),
             QStringLiteral("O livro na palma da sua mão"));
}

QTEST_MAIN(TestBrand)
#include "test_brand.moc"
