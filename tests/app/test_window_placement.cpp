// Where the main window opens: on any screen, within its free area.
#include "app/window_placement.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace velira;

namespace {

// Asks for the same 1180 x 800 that placement() passes by hand, so both tests speak of one window
// size.
class Comfortable : public QWidget
{
public:
    QSize sizeHint() const override { return { 1180, 800 }; }
};

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QSize>("minimum");
        // This is the expected minimum size, not the preferred 1180 x 800; rows with a small free
        // area expect less.
        const QSize comfortable = minimumWindowSize;
        // Centred in the free area: (1920 - 1180) / 2 = 370 and (1040 - 800) / 2 = 120.
        QTest::newRow("1920 x 1080, taskbar of 40")
            << QRect(0, 0, 1920, 1040) << QRect(370, 120, 1180, 800) << false << comfortable;
        // An exact fit still counts as fitting, so the window is not maximised.
        QTest::newRow("just the size")
            << QRect(0, 0, 1180, 800) << QRect(0, 0, 1180, 800) << false << comfortable;
        // The screen's origin is added to the centring: (2560 - 1180) / 2 = 690 to the right of
        // 1920, and (1400 - 800) / 2 = 300 down.
        QTest::newRow("second screen on the right")
            << QRect(1920, 0, 2560, 1400) << QRect(1920 + 690, 300, 1180, 800) << false << comfortable;
        // Wide enough, but 800 exceeds the free height of 728. One side that does not fit is
        // enough to maximise, and the geometry is then the whole free area.
        QTest::newRow("1366 x 768 laptop")
            << QRect(0, 0, 1366, 728) << QRect(0, 0, 1366, 728) << true << comfortable;
        QTest::newRow("1920 x 1080 at 150 %")
            << QRect(0, 0, 1280, 680) << QRect(0, 0, 1280, 680) << true << comfortable;
        QTest::newRow("taskbar on the left, too narrow")
            << QRect(60, 0, 1100, 900) << QRect(60, 0, 1100, 900) << true << comfortable;
        // Lower than the comfortable minimum: the window takes the free area.
        QTest::newRow("1180 x 800 at 150 %")
            << QRect(0, 0, 787, 533) << QRect(0, 0, 787, 533) << true << QSize(400, 533);
        // 1920 / 2 = 960 wide and 1080 / 2 - 24 = 516 high; the minimum height shrinks to 516
        // while the width of 400 still fits.
        QTest::newRow("1920 x 1080 at 200 %, taskbar of 24")
            << QRect(0, 0, 960, 516) << QRect(0, 0, 960, 516) << true << QSize(400, 516);
        QTest::newRow("1280 x 720 at 150 %, taskbar on the left")
            << QRect(32, 0, 821, 480) << QRect(32, 0, 821, 480) << true << QSize(400, 480);
        // Each side of the minimum is capped on its own: the width drops to 360, the height stays
        // 600 because 640 are free.
        QTest::newRow("narrower than the minimum")
            << QRect(0, 0, 360, 640) << QRect(0, 0, 360, 640) << true << QSize(360, 600);
    }

    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximised);
        QFETCH(QSize, minimum);
        const WindowPlacement place = placeWindow({ 1180, 800 }, available);
        QCOMPARE(place.geometry, geometry);
        QCOMPARE(place.maximised, maximised);
        QVERIFY(available.contains(place.geometry));
        QCOMPARE(minimumWindowSizeOn(available), minimum);
        QVERIFY(minimumWindowSizeOn(available).width() <= available.width());
        QVERIFY(minimumWindowSizeOn(available).height() <= available.height());
    }

    // A real window on the test's screen (offscreen: 800 x 600) opens
    // within it.
    void opensWithinTheScreen()
    {
        Comfortable window;
        openMainWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        // On a larger screen the window would fit and the maximised check below would not apply,
        // so the test stops here with a clear message.
        QVERIFY2(available.size().width() < 1180, "the test needs a screen smaller than the window");
        QVERIFY(window.isMaximized());
        QVERIFY(available.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
