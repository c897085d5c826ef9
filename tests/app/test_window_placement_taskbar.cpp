// Where the main window opens on a desktop with a taskbar: an X server
// (Xvfb, 1920 x 1080, see run_on_xvfb.sh) whose free area, the screen less
// the taskbar, is set on its root window as a desktop's panel sets it. The
// window never lies under the taskbar.
#include "app/window_placement.h"

#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace velira;

namespace {

class Sized : public QWidget
{
public:
    explicit Sized(QSize hint)
        : m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Sets the desktop's free area, as a panel tells the window manager.
bool setFreeArea(const QRect &area)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                { QStringLiteral("-root"), QStringLiteral("-format"), QStringLiteral("_NET_WORKAREA"),
                  QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
                  QStringLiteral("%1, %2, %3, %4")
                      .arg(area.x())
                      .arg(area.y())
                      .arg(area.width())
                      .arg(area.height()) });
    return xprop.waitForFinished() && xprop.exitStatus() == QProcess::NormalExit && xprop.exitCode() == 0;
}

} // namespace

class TestWindowPlacementTaskbar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithinTheFreeArea_data()
    {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximised");
        const QSize comfortable(1180, 800);
        QTest::newRow("taskbar at the bottom")
            << QRect(0, 0, 1920, 1040) << comfortable << QRect(370, 120, 1180, 800) << false;
        QTest::newRow("taskbar at the top")
            << QRect(0, 40, 1920, 1040) << comfortable << QRect(370, 160, 1180, 800) << false;
        QTest::newRow("taskbar on the left")
            << QRect(60, 0, 1860, 1080) << comfortable << QRect(400, 140, 1180, 800) << false;
        QTest::newRow("fits the screen, not its free area")
            << QRect(0, 0, 1920, 1040) << QSize(1900, 1060) << QRect(0, 0, 1920, 1040) << true;
        QTest::newRow("fits the screen's width, not the free area's")
            << QRect(60, 0, 1860, 1080) << QSize(1900, 1000) << QRect(60, 0, 1860, 1080) << true;
    }

    void opensWithinTheFreeArea()
    {
        QFETCH(QRect, free);
        QFETCH(QSize, hint);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximised);
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry(), QRect(0, 0, 1920, 1080));
        QVERIFY(setFreeArea(free));
        QTRY_COMPARE(screen->availableGeometry(), free);

        Sized window(hint);
        openMainWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.isMaximized(), maximised);
        QCOMPARE(window.geometry(), geometry);
        QVERIFY2(free.contains(window.frameGeometry()), "under the taskbar");
    }
};

QTEST_MAIN(TestWindowPlacementTaskbar)
#include "test_window_placement_taskbar.moc"
