// The start-up screen is the first frame the application draws: it must
// look finished without the application's style sheet, and the root must
// leave the style sheet (and everything else heavy) until it has painted.
#include "app/splash.h"
#include "app/velira_premium_app.h"
#include "memory_session_store.h"
#include "service/worker_thread.h"
#include "service_fixture.h"
#include "ui/brand.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Notes whether the application had a style sheet at the first paint.
class FirstPaint final : public QObject
{
public:
    bool painted = false;
    bool hadStyleSheet = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            hadStyleSheet = !qApp->styleSheet().isEmpty();
        }
        return QObject::eventFilter(watched, event);
    }
};

QImage look(QSize size)
{
    Splash splash;
    splash.resize(size);
    return splash.grab().toImage();
}

// What the start-up screen showed at its first paint.
class FirstFrame final : public QObject
{
public:
    explicit FirstFrame(Splash &splash)
        : m_splash(splash)
    {
        splash.installEventFilter(this);
    }
    bool painted = false;
    bool textsVisible = false;
    QRect disc;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            textsVisible = m_splash.findChild<QLabel *>(QStringLiteral("splashName"))->isVisible()
                || m_splash.findChild<QLabel *>(QStringLiteral("splashMotto"))->isVisible();
            disc = m_splash.findChild<Brand *>()->geometry();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Splash &m_splash;
};

// The spinner turns while shown; everything else is compared.
QImage withoutSpinner(QImage image, const Splash &splash)
{
    const QRect spinner = splash.findChild<Spinner *>()->geometry();
    for (int y = spinner.top(); y <= spinner.bottom(); ++y) {
        for (int x = spinner.left(); x <= spinner.right(); ++x)
            image.setPixelColor(x, y, Qt::black);
    }
    return image;
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void sameLookWithAndWithoutTheTheme_data();
    void sameLookWithAndWithoutTheTheme();
    void firstFrameWaitsForNeitherFontsNorMark_data();
    void firstFrameWaitsForNeitherFontsNorMark();
    void themeComesAfterTheFirstPaint();
};

void TestSplash::init()
{
    qApp->setStyleSheet(QString());
}

void TestSplash::sameLookWithAndWithoutTheTheme_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(400, 700);
}

void TestSplash::sameLookWithAndWithoutTheTheme()
{
    QFETCH(QSize, size);
    const QImage bare = look(size);
    // Black ground, gold name: the screen is finished before any theme.
    QCOMPARE(bare.pixelColor(2, 2), QColor(Qt::black));

    Theme().apply(*qApp);
    const QImage themed = look(size);
    QCOMPARE(themed.size(), bare.size());
    QVERIFY(themed == bare);
}

void TestSplash::firstFrameWaitsForNeitherFontsNorMark_data()
{
    sameLookWithAndWithoutTheTheme_data();
}

void TestSplash::firstFrameWaitsForNeitherFontsNorMark()
{
    QFETCH(QSize, size);
    WorkerThread worker(QStringLiteral("testSplash"));
    Splash splash(worker);
    FirstFrame first(splash);
    splash.resize(size);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTRY_VERIFY(first.painted);
    // The texts, which need the fonts, come just after the first frame.
    QVERIFY(!first.textsVisible);
    QTRY_VERIFY(splash.textsShown());
    auto *brand = splash.findChild<Brand *>();
    QTRY_VERIFY(!brand->picture().isNull());
    QCoreApplication::sendPostedEvents(); // the layout's last turn
    // The disc stays where the first frame put it.
    QCOMPARE(brand->x(), first.disc.x());
    QVERIFY2(qAbs(brand->y() - first.disc.y()) <= 1,
             qPrintable(QStringLiteral("%1 then %2").arg(first.disc.y()).arg(brand->y())));
    // Once all is in, it looks like the splash built whole.
    const QImage whole = look(size);
    QCOMPARE(splash.grab().toImage().size(), whole.size());
    QVERIFY(withoutSpinner(splash.grab().toImage(), splash) == withoutSpinner(whole, splash));
}

void TestSplash::themeComesAfterTheFirstPaint()
{
    ServiceFixture service;
    auto store = std::make_shared<MemorySessionStore>();
    store->setBehaviour(MemorySessionStore::Kind::Read, MemorySessionStore::Behaviour::Hold);
    VeliraPremiumApp root(
        service.api, 60s,
        [](const ShellInputs &) {
            return ShellHandle { new QLabel, {} };
        },
        store);
    QVERIFY(qApp->styleSheet().isEmpty());

    FirstPaint watch;
    root.splash()->installEventFilter(&watch);
    root.show();
    QTRY_VERIFY(watch.painted);
    QVERIFY(!watch.hadStyleSheet);
    // Then the theme arrives and the restore begins, splash still up.
    QTRY_COMPARE(qApp->styleSheet(), Theme().styleSheet());
    QTRY_COMPARE(store->heldCount(), 1);
    QVERIFY(root.splash());
    QVERIFY(!root.shell());
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
