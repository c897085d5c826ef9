// Renders the start-up screen to <dir>/splash-<w>x<h>[-themed].png for a
// visual review: as it is first painted (no style sheet yet) and after the
// application's theme has been applied; and the screen the application
// shows, which leaves fonts and mark out of its first frame, as that frame
// (-first) and once all is in (-later).
#include "app/splash.h"
#include "service/worker_thread.h"
#include "ui/brand.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace velira;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots"));
    out.mkpath(QStringLiteral("."));
    const bool themedFirst = argc > 2 && qstrcmp(argv[2], "themed") == 0;
    {
        WorkerThread worker(QStringLiteral("splashShots"));
        for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
            const QString name = QStringLiteral("splash-%1x%2").arg(size.width()).arg(size.height());
            Splash splash(worker);
            splash.resize(size);
            splash.grab().save(out.filePath(name + QStringLiteral("-first.png")));
            splash.show();
            const auto allIn
                = [&] { return splash.textsShown() && !splash.findChild<Brand *>()->picture().isNull(); };
            (void)QTest::qWaitFor(allIn, 5000);
            splash.grab().save(out.filePath(name + QStringLiteral("-later.png")));
        }
    }
    if (themedFirst)
        Theme().apply(app);
    for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
        const QString name = QStringLiteral("splash-%1x%2").arg(size.width()).arg(size.height());
        Splash splash;
        splash.resize(size);
        splash.grab().save(
            out.filePath(name + (themedFirst ? QStringLiteral("-themed") : QString()) + ".png"));
    }
    if (!themedFirst) {
        Theme().apply(app);
        for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
            Splash splash;
            splash.resize(size);
            splash.grab().save(
                out.filePath(QStringLiteral("splash-%1x%2-themed.png").arg(size.width()).arg(size.height())));
        }
    }
    return 0;
}
