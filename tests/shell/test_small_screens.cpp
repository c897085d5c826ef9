// The application's window on screens lower than its comfortable minimum:
// the real root with the real shell, opened as main() opens it, on offscreen
// screens of those sizes and scales.
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "app/window_placement.h"
#include "memory_session_store.h"
#include "service_fixture.h"
#include "shell/premium_shell.h"
#include "shell/reader_notice.h"
#include "shell/shell_top_bar.h"
#include "ui/navigation_bar.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace velira {

namespace {

struct SmallScreen
{
    const char *name;
    QSize pixels; // the screen's own pixels
    double scale;
    QSize logical; // what the window sees: pixels / scale
};

// Side by side on one offscreen desktop, each on its own.
const SmallScreen smallScreens[] = {
    { "1180 x 800 at 150 %", { 1180, 800 }, 1.5, { 787, 533 } },
    { "1920 x 1080 at 200 %", { 1920, 1080 }, 2.0, { 960, 540 } },
    { "1280 x 720 at 150 %", { 1280, 720 }, 1.5, { 853, 480 } },
    { "787 x 533", { 787, 533 }, 1.0, { 787, 533 } },
    { "960 x 540", { 960, 540 }, 1.0, { 960, 540 } },
};

QByteArray screensConfiguration()
{
    QJsonArray screens;
    int x = 0;
    for (const SmallScreen &screen : smallScreens) {
        screens.append(QJsonObject { { QStringLiteral("name"), QString::fromLatin1(screen.name) },
                                     { QStringLiteral("x"), x },
                                     { QStringLiteral("y"), 0 },
                                     { QStringLiteral("width"), screen.pixels.width() },
                                     { QStringLiteral("height"), screen.pixels.height() },
                                     // A desktop's scaling, as Windows and X11 report
                                     // it: a larger logical DPI over the base of 96.
                                     { QStringLiteral("logicalDpi"), int(96 * screen.scale) },
                                     { QStringLiteral("logicalBaseDpi"), 96 } });
        x += 4000;
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("screens"), screens } }).toJson();
}

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Where `widget` stands in its window.
QRect inWindow(const QWidget *widget)
{
    return { widget->mapTo(widget->window(), QPoint(0, 0)), widget->size() };
}

} // namespace

class TestSmallScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowFitsAndTheBarsStayWhole_data();
    void windowFitsAndTheBarsStayWhole();
};

void TestSmallScreens::windowFitsAndTheBarsStayWhole_data()
{
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<double>("scale");
    for (const SmallScreen &screen : smallScreens)
        QTest::newRow(screen.name) << QString::fromLatin1(screen.name) << screen.logical << screen.scale;
}

void TestSmallScreens::windowFitsAndTheBarsStayWhole()
{
    QFETCH(QString, screenName);
    QFETCH(QSize, logical);
    QFETCH(double, scale);
    QScreen *screen = screenNamed(screenName);
    QVERIFY(screen);
    QCOMPARE(screen->availableGeometry().size(), logical);
    QCOMPARE(screen->devicePixelRatio(), scale);

    // A notice strip too: three bars around the page.
    ServiceFixture service;
    service.server.script(
        "GET", "/api/premium-mobile.php",
        ScriptedReply::json(200,
                            R"({"books":[{"id":"1","title":"Mar de Cartas"},{"id":"2","title":"Cidade"}],)"
                            R"("config":{"notice_enabled":true,"notice":"Novas obras toda semana."}})"));
    VeliraPremiumApp root(service.api, 3s, makePremiumShell, std::make_shared<MemorySessionStore>());
    root.setScreen(screen);
    openMainWindow(root);
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QTRY_VERIFY(root.shell());
    auto *shell = qobject_cast<PremiumShell *>(root.shell());
    QVERIFY(shell);
    QTRY_VERIFY(shell->notice()->isVisible());

    const QRect available = screen->availableGeometry();
    QCOMPARE(root.screen(), screen);
    QVERIFY(root.isMaximized());
    QVERIFY2(available.contains(root.frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3x%4")
                            .arg(root.frameGeometry().x())
                            .arg(root.frameGeometry().y())
                            .arg(root.frameGeometry().width())
                            .arg(root.frameGeometry().height())));
    QCOMPARE(root.minimumSize(), minimumWindowSizeOn(available));
    // The layout is not squeezed below what it keeps whole.
    QVERIFY(root.layout()->minimumSize().height() <= root.height());
    QVERIFY(root.layout()->minimumSize().width() <= root.width());

    for (QWidget *bar : { static_cast<QWidget *>(shell->topBar()), static_cast<QWidget *>(shell->notice()),
                          static_cast<QWidget *>(shell->navigationBar()) }) {
        QVERIFY2(bar->isVisible(), bar->metaObject()->className());
        QVERIFY2(root.rect().contains(inWindow(bar)), bar->metaObject()->className());
        QVERIFY2(bar->height() >= bar->minimumSizeHint().height(), bar->metaObject()->className());
    }
    // Bars stacked without overlap, the page between them.
    QCOMPARE(inWindow(shell->navigationBar()).bottom(), root.rect().bottom());
    QVERIFY(inWindow(shell->topBar()).bottom() < inWindow(shell->notice()).top());
    auto *home = qobject_cast<QScrollArea *>(shell->currentPage());
    QVERIFY(home);
    QVERIFY(inWindow(shell->notice()).bottom() < inWindow(home).top());
    QVERIFY(inWindow(home).bottom() < inWindow(shell->navigationBar()).top());
    // What no longer fits scrolls.
    QTRY_VERIFY(home->verticalScrollBar()->maximum() > 0);

    // For a look at it: VELIRA_SHOTS_DIR=<folder> keeps each window as a PNG.
    if (const QString shots = qEnvironmentVariable("VELIRA_SHOTS_DIR"); !shots.isEmpty()) {
        QString file = screenName;
        file.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('%'));
        QVERIFY(root.grab().save(shots + QLatin1Char('/') + file + QStringLiteral(".png")));
    }
}

} // namespace velira

int main(int argc, char *argv[])
{
    // The offscreen platform reads its screens from a file named on the
    // platform's own line, before the application exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(velira::screensConfiguration()) < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    velira::TestSmallScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_small_screens.moc"
